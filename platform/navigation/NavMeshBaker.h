#pragma once
/// Turns static geometry into a Detour navmesh with Recast: voxelise, keep the floor an agent
/// can stand on, shrink it by the agent radius, cut it into convex polygons. One tile, so it
/// suits levels up to about 100 x 100 m at the default 0.3 m cell; bigger grids than
/// `kMaxGridCells` a side are refused.
///
/// Every polygon gets the walkable flag (`kWalkableFlag`): Detour's default query filter never
/// passes a polygon whose flags are 0.

#include "platform/navigation/DetourHandles.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"

#include <string>
#include <vector>

namespace platform {

class NavMeshBaker {
public:
    static constexpr unsigned short kWalkableFlag = 0x01;
    static constexpr int kMaxGridCells = 2048;

    struct Result {
        /// Null when nothing could be baked.
        detour::NavMeshPtr navMesh;
        int polygons = 0;
        /// Why nothing was baked, naming the likely cause; empty on success.
        std::string failure;
    };

    /// Never throws; bad geometry or settings give a failure (settings outside their limits are
    /// replaced by their defaults, with a warning).
    static Result bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

    /// The settings with every value outside its limits replaced by its default, each logged.
    static NavMeshBuildSettings checked(const NavMeshBuildSettings& settings);
};

/// The last bake's input and tile: loading the same level again (a retry) gets the navmesh it
/// had, byte for byte, without voxelising it all again. Anything else in the geometry or the
/// settings, however small, bakes afresh.
class NavMeshBakeMemo {
public:
    NavMeshBaker::Result bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    /// Whether the last `bake` reused the tile before it.
    bool reused() const { return reused_; }

private:
    NavMeshGeometry geometry_;
    NavMeshBuildSettings settings_;
    std::vector<unsigned char> tile_;
    int polygons_ = 0;
    bool reused_ = false;
};

} // namespace platform
