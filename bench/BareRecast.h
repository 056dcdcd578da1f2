#pragma once
// Bare Recast: the solo-mesh pipeline with the same settings, grid and solid boxes as our bake
// (so both build the same polygons), for the benchmarks that put our navigation service beside
// the library it wraps.

#include "platform/navigation/NavMeshGeometry.h"

#include <memory>

class dtNavMesh;

namespace bench {

struct BareNavMesh {
    dtNavMesh* navMesh = nullptr;
    int polygons = 0;
    BareNavMesh() = default;
    ~BareNavMesh();
    BareNavMesh(const BareNavMesh&) = delete;
    BareNavMesh& operator=(const BareNavMesh&) = delete;
};

std::unique_ptr<BareNavMesh> bakeBare(const platform::NavMeshGeometry& geometry);

} // namespace bench
