/*
 * Bakes level geometry into a single-tile Detour mesh by calling Recast directly. Triangles become
 * a heightfield, then a compact one whose floors are trimmed and split into regions, then
 * contours, polygons and a detail mesh, which Detour packs into one data block. Each stage reads
 * the one before it, so the order is fixed and an intermediate is freed only after its last
 * reader. The caller gets a BareNavMesh that owns the result.
 */
#include "bench/BareRecast.h"

#include "platform/navigation/NavMeshBuildSettings.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

using platform::NavMeshBuildSettings;
using platform::NavMeshGeometry;
using platform::Vector3;

BareNavMesh::~BareNavMesh() {
    dtFreeNavMesh(navMesh);
}

// Needs at least one vertex, because rcCalcBounds starts from the first. Sizes in the settings are
// world units, while most rcConfig fields count cells.
std::unique_ptr<BareNavMesh> bakeBare(const NavMeshGeometry& geometry) {
    const NavMeshBuildSettings s;
    std::vector<float> verts;
    for (const Vector3& v : geometry.vertices)
        verts.insert(verts.end(), {v.x, v.y, v.z});
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(geometry.triangleCount());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent is never taken for smaller or
    // more able than it is: a height of 2.0 over cells of 0.3 is 6.67, stored as 7.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Regions are measured by area in cells, hence the square: a size of 8 means 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.detailSampleDist = cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // The grid on whole cell heights as ours, so the floors voxelise into the same cells.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - 0.01f * cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is RC_NULL_AREA. The marking call only raises triangles that are flat enough, so steep
    // ones stay unwalkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, geometry.indices.data(),
                            ntris, areas.data());
    rcRasterizeTriangles(&ctx, verts.data(), nverts, geometry.indices.data(), areas.data(), ntris, *solid,
                         cfg.walkableClimb);
    // This filter makes low obstacles walkable and the next two take spans away, so it goes first;
    // run later, it could bring back ledges already removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Runs before the boxes are closed off, so a box takes away only the cells inside its outline,
    // with no agent radius added around it.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The floor inside the boxes closed off as ours does: left open, Recast would build polygons
    // under every tall container, and the comparison would be of two different meshes.
    const float solidTopMargin = std::max(s.agentMaxClimb, cfg.ch);
    for (const NavMeshGeometry::SolidColumn& column : geometry.solids) {
        float outline[12];
        for (int i = 0; i < 4; ++i) {
            outline[3 * i] = column.outline[static_cast<std::size_t>(i)].x;
            outline[3 * i + 1] = column.bottom;
            // The outline is flat, so its y is the world's z.
            outline[3 * i + 2] = column.outline[static_cast<std::size_t>(i)].y;
        }
        // The margin keeps the box's top surface out of the marked range. With bottom 0, top 2,
        // margin 0.4 and ch 0.2, heights -0.2 to 1.6 are closed; with top 0.1 the range would be
        // upside down (-0.3 under -0.2) and the box is skipped.
        if (column.top - solidTopMargin >= column.bottom - cfg.ch)
            rcMarkConvexPolyArea(&ctx, outline, 4, column.bottom - cfg.ch, column.top - solidTopMargin,
                                 RC_NULL_AREA, *chf);
    }
    // rcBuildRegions grows its regions from this distance field, so it must exist first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // Recast leaves the flags at 0, and Detour's default query filter passes over polygons without
    // a flag.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units again here, not the cell counts held in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Packs copies of the arrays into a new block, so both meshes can be freed below once the
    // polygon count is saved.
    dtCreateNavMeshData(&params, &data, &size);
    const int polygons = pmesh->npolys;
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    auto baked = std::make_unique<BareNavMesh>();
    baked->polygons = polygons;
    baked->navMesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh, which frees it when BareNavMesh's destructor
    // frees the mesh.
    baked->navMesh->init(data, size, DT_TILE_FREE_DATA);
    return baked;
}

} // namespace bench
