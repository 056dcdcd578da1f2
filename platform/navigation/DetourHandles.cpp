/*
 * Frees Detour objects through the library's own dtFree functions, matching its allocator; the
 * bodies live here because the header only forward-declares those types.
 */
#include "platform/navigation/DetourHandles.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace platform::detour {

void NavMeshDeleter::operator()(dtNavMesh* navMesh) const {
    dtFreeNavMesh(navMesh);
}
void NavMeshQueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}
void CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

} // namespace platform::detour
