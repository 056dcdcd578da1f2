#pragma once
/// Owning handles for the Detour objects of the navigation service, so headers that hold them
/// need no Detour include (game code includes only platform headers).

#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace platform::detour {

struct NavMeshDeleter {
    void operator()(dtNavMesh* navMesh) const;
};
struct NavMeshQueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
};

using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;
using NavMeshQueryPtr = std::unique_ptr<dtNavMeshQuery, NavMeshQueryDeleter>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

} // namespace platform::detour
