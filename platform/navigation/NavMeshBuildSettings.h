#pragma once
/// How a level's static geometry is turned into a navmesh: the size of the agents the mesh is
/// shrunk for, and the voxel grid and simplification settings of the bake.
///
/// The defaults fit the game's zombies on levels up to about 100 x 100 m, baked as one tile at a
/// 0.3 m cell (see the bake benchmarks for what that costs). Values outside their limits are
/// replaced by the default with a warning when a bake reads them.

namespace platform {

struct NavMeshBuildSettings {
    /// The mesh keeps this far from walls and edges. Rounded up to whole cells. [Limit: >= 0]
    float agentRadius = 0.4f;
    /// Floor needs at least this much headroom to be walkable. [Limit: > 0]
    float agentHeight = 1.8f;
    /// Steps up to this height are walked over; higher ones split the mesh. [Limit: >= 0]
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope, in degrees. [Limits: 0..89]
    float agentMaxSlope = 45.0f;

    /// Width of a voxel on the ground, in metres. Smaller is more exact and slower. [Limit: > 0]
    float cellSize = 0.3f;
    /// Height of a voxel, in metres. [Limit: > 0]
    float cellHeight = 0.2f;

    /// Walkable patches with fewer than this squared number of cells are dropped (small crate
    /// tops, scraps between obstacles). [Limit: >= 0]
    float regionMinSize = 8.0f;
    /// Patches with fewer than this squared number of cells are merged into a neighbour. [>= 0]
    float regionMergeSize = 20.0f;
    /// Longest mesh edge along a wall, in metres; 0 for no limit. [Limit: >= 0]
    float edgeMaxLength = 12.0f;
    /// How far a simplified outline may stray from the voxel outline, in cells. [Limit: > 0]
    float edgeMaxError = 1.3f;
    /// Corners per polygon. [Limits: 3..6]
    int vertsPerPoly = 6;
    /// Spacing of the height samples that fit the mesh to the ground, in cells; below 1 turns
    /// the fitting off (flat floors need none). [Limit: >= 0]
    float detailSampleDistance = 6.0f;
    /// How far the fitted mesh may stray from the ground, in cell heights. [Limit: >= 0]
    float detailSampleMaxError = 1.0f;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

} // namespace platform
