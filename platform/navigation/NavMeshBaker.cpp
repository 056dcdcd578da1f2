/*
 * Turns triangle geometry into a one-tile Detour navmesh with Recast, and keeps the last good tile
 * so that an unchanged level need not be baked twice. A bake is a chain of stages: settings and
 * input are checked, triangles become voxels, voxels become open floor, and floor becomes regions,
 * outlines, polygons and finally tile data. A stage that fails ends the bake with a message and no
 * navmesh. The memo wraps that chain: it compares settings and geometry with the last successful
 * bake and either bakes again or loads a copy of the stored bytes into a new mesh.
 */
#include "platform/navigation/NavMeshBaker.h"

#include "platform/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// As a fraction of the cell height. With 0.25 m cells the grid starts 0.0025 m low, so a floor at
// 1 m lies 4.01 cells up and falls in cell 4 even if rounding shifts it slightly.
constexpr float kLevelSlack = 0.01f;

// Recast reports its own failures (out of memory, over-full buffers) through its context.
class BakeLog : public rcContext {
public:
    // Logging is on, since doLog is the only way Recast's messages get out; the timers are off
    // because nothing here reads them.
    BakeLog() : rcContext(true) { enableTimer(false); }

protected:
    // Progress messages are dropped. Recast's warnings and errors both come out as warnings,
    // because the bake itself reports a failed stage through its result.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_PROGRESS) return;
        const std::string text(message, static_cast<std::size_t>(length));
        // Growing its contour buffer for a level with many walls is Recast's routine, not a fault.
        if (text.find("Expanding max contours") != std::string::npos) {
            log::info("navigation bake (Recast): " + text);
            return;
        }
        log::warning("navigation bake (Recast): " + text);
    }
};

// The free function is a template argument, not a stored pointer, so the deleter has no state. The
// owners built on it let bake return early from any stage without releasing Recast's objects by
// hand.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* object) const { Free(object); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Fills in only the failure text and leaves the navmesh empty, which is what NavMeshBakeMemo::bake
// tests to tell a failed bake from a good one.
NavMeshBaker::Result failed(std::string why) {
    NavMeshBaker::Result result;
    result.failure = "navigation bake: " + std::move(why) + "; the world has no navmesh";
    return result;
}

std::string metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(value));
    return text;
}

// A setting outside [min, max] (or not a number) falls back to its default.
void checkRange(float& value, float fallback, float min, float max, const char* name) {
    // Both comparisons are false for NaN, so it falls through to the default. Rewritten as "below
    // min or above max", the test would let NaN pass.
    if (value >= min && value <= max) return;
    log::warning(std::string("navigation bake: setting ") + name + " = " + std::to_string(value) +
                 " is outside its limits; using " + std::to_string(fallback));
    value = fallback;
}

// Tallies for the error message when nothing is walkable. Walls and slopes too steep either way
// count in neither field.
struct Counts {
    int walkable = 0;
    int facingDown = 0;
};

// Needs `areas` as rcMarkWalkableTriangles left it. A triangle not marked there counts as facing
// down when its normal lies within the slope limit of straight down, the mirror image of the
// walkable test.
Counts countFacing(const std::vector<float>& verts, const std::vector<int>& tris,
                   const std::vector<unsigned char>& areas, float maxSlopeDegrees) {
    Counts counts;
    // At a 45 degree limit this is about 0.707: a unit normal with y = -0.8 faces down, one with y
    // = -0.5 is merely steep.
    const float minUp = std::cos(maxSlopeDegrees * 3.14159265f / 180.0f);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (areas[t] == RC_WALKABLE_AREA) {
            ++counts.walkable;
            continue;
        }
        const float* a = &verts[3 * static_cast<std::size_t>(tris[3 * t])];
        const float* b = &verts[3 * static_cast<std::size_t>(tris[3 * t + 1])];
        const float* c = &verts[3 * static_cast<std::size_t>(tris[3 * t + 2])];
        const Vector3 normal =
            Vector3::cross({b[0] - a[0], b[1] - a[1], b[2] - a[2]}, {c[0] - a[0], c[1] - a[1], c[2] - a[2]});
        // Scaling by the length avoids a division, so a triangle with no area (normal 0) compares
        // 0 < 0 and is not counted.
        if (normal.y < -minUp * normal.magnitude()) ++counts.facingDown;
    }
    return counts;
}

// Tests a point against a convex four-cornered outline whose y components hold world z. At each
// edge the point must be on the same side as the next corner beyond that edge, so the outline may
// wind either way.
bool inside(const NavMeshGeometry::SolidColumn& column, float x, float z) {
    constexpr float kEdgeSlack = 1e-4f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 a = column.outline[i];
        const Vector2 b = column.outline[(i + 1) % 4];
        const float edgeX = b.x - a.x;
        const float edgeZ = b.y - a.y;
        const float cross = edgeX * (z - a.y) - edgeZ * (x - a.x);
        // A point within about 0.1 mm of the edge's line is left to the other edges. For a square
        // from 0 to 2, the point (3, 0) lies on the first edge's line and is passed over there,
        // but the edge at x = 2 rejects it. An edge of zero length is passed over as well.
        if (std::fabs(cross) <= kEdgeSlack * (std::fabs(edgeX) + std::fabs(edgeZ))) continue;
        const Vector2 c = column.outline[(i + 2) % 4];
        const float side = edgeX * (c.y - a.y) - edgeZ * (c.x - a.x);
        if ((cross > 0.0f) != (side > 0.0f)) return false;
    }
    return true;
}

// The underside of a slab on the very bottom of the level (the floor's box) is a ceiling over
// nothing, and the slab's own top and sides stand on every cell it covers, low enough that no
// agent fits between: Recast would voxelise it and throw it away again. Skipping it leaves the
// navmesh as it was, for a good tenth of the bake. `lowest` is the bottom of the geometry and
// `thinEnough` the thickest such slab, in metres.
std::vector<bool> unseenUndersides(const NavMeshGeometry& geometry, const std::vector<float>& verts,
                                   const std::vector<unsigned char>& areas, float lowest, float thinEnough) {
    std::vector<const NavMeshGeometry::SolidColumn*> slabs;
    // The exact comparison suits `lowest`, which is copied from a vertex and not computed. A slab
    // whose bottom differs by the least bit keeps its underside, which costs bake time and nothing
    // else.
    for (const NavMeshGeometry::SolidColumn& column : geometry.solids)
        if (column.bottom == lowest && column.top - column.bottom <= thinEnough) slabs.push_back(&column);
    std::vector<bool> skipped(areas.size(), false);
    if (slabs.empty()) return skipped;
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (areas[t] == RC_WALKABLE_AREA) continue;
        const int* corners = &geometry.indices[3 * t];
        bool flatOnBottom = true;
        for (int k = 0; k < 3 && flatOnBottom; ++k)
            flatOnBottom = verts[3 * static_cast<std::size_t>(corners[k]) + 1] == lowest;
        // One corner above the bottom is enough to keep the triangle, so the slab's sides are
        // still voxelised.
        if (!flatOnBottom) continue;
        for (const NavMeshGeometry::SolidColumn* slab : slabs) {
            // All three corners must be inside the same slab; its outline being convex, the whole
            // triangle is then inside too. A triangle reaching across two adjoining slabs is kept.
            bool covered = true;
            for (int k = 0; k < 3 && covered; ++k) {
                const float* v = &verts[3 * static_cast<std::size_t>(corners[k])];
                covered = inside(*slab, v[0], v[2]);
            }
            if (covered) {
                skipped[t] = true;
                break;
            }
        }
    }
    return skipped;
}

// Bit for bit, so a vertex moved by a hair (or a -0 for a 0) is a different level.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The sizes are compared first because the loops index `b` by the lengths of `a`. Order counts:
// the same triangles listed in another sequence are a different input and lead to a new bake.
bool sameInput(const NavMeshGeometry& a, const NavMeshGeometry& b) {
    if (a.vertices.size() != b.vertices.size() || a.solids.size() != b.solids.size() ||
        a.indices != b.indices)
        return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const Vector3 u = a.vertices[i];
        const Vector3 v = b.vertices[i];
        if (!sameBits(u.x, v.x) || !sameBits(u.y, v.y) || !sameBits(u.z, v.z)) return false;
    }
    for (std::size_t i = 0; i < a.solids.size(); ++i) {
        const NavMeshGeometry::SolidColumn& u = a.solids[i];
        const NavMeshGeometry::SolidColumn& v = b.solids[i];
        if (!sameBits(u.bottom, v.bottom) || !sameBits(u.top, v.top)) return false;
        for (std::size_t k = 0; k < u.outline.size(); ++k)
            if (!sameBits(u.outline[k].x, v.outline[k].x) || !sameBits(u.outline[k].y, v.outline[k].y))
                return false;
    }
    return true;
}

} // namespace

// Each field is judged alone, so one bad value does not reset the others. The lower limits on
// cellSize and cellHeight also keep bake's divisions by them finite, and the 89 degree slope limit
// keeps the cosine in countFacing above zero.
NavMeshBuildSettings NavMeshBaker::checked(const NavMeshBuildSettings& settings) {
    const NavMeshBuildSettings defaults;
    NavMeshBuildSettings s = settings;
    checkRange(s.agentRadius, defaults.agentRadius, 0.0f, 50.0f, "agentRadius");
    checkRange(s.agentHeight, defaults.agentHeight, 0.01f, 100.0f, "agentHeight");
    checkRange(s.agentMaxClimb, defaults.agentMaxClimb, 0.0f, 100.0f, "agentMaxClimb");
    checkRange(s.agentMaxSlope, defaults.agentMaxSlope, 0.0f, 89.0f, "agentMaxSlope");
    checkRange(s.cellSize, defaults.cellSize, 0.01f, 10.0f, "cellSize");
    checkRange(s.cellHeight, defaults.cellHeight, 0.01f, 10.0f, "cellHeight");
    checkRange(s.regionMinSize, defaults.regionMinSize, 0.0f, 1000.0f, "regionMinSize");
    checkRange(s.regionMergeSize, defaults.regionMergeSize, 0.0f, 1000.0f, "regionMergeSize");
    checkRange(s.edgeMaxLength, defaults.edgeMaxLength, 0.0f, 1000.0f, "edgeMaxLength");
    checkRange(s.edgeMaxError, defaults.edgeMaxError, 0.1f, 100.0f, "edgeMaxError");
    checkRange(s.detailSampleDistance, defaults.detailSampleDistance, 0.0f, 1000.0f, "detailSampleDistance");
    checkRange(s.detailSampleMaxError, defaults.detailSampleMaxError, 0.0f, 1000.0f, "detailSampleMaxError");
    // Detour's polygons have room for DT_VERTS_PER_POLYGON corners, and it refuses mesh data made
    // with more.
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) {
        log::warning("navigation bake: setting vertsPerPoly = " + std::to_string(s.vertsPerPoly) +
                     " is outside 3.." + std::to_string(DT_VERTS_PER_POLYGON) + "; using " +
                     std::to_string(defaults.vertsPerPoly));
        s.vertsPerPoly = defaults.vertsPerPoly;
    }
    return s;
}

NavMeshBaker::Result NavMeshBaker::bake(const NavMeshGeometry& geometry,
                                        const NavMeshBuildSettings& requested) {
    const NavMeshBuildSettings s = checked(requested);
    if (geometry.empty())
        return failed(
            "no geometry (0 triangles): give the level's floor, walls and obstacles a NavMeshSource");
    if (geometry.indices.size() % 3 != 0)
        return failed("the index list holds " + std::to_string(geometry.indices.size()) +
                      " entries, not whole triangles of three");

    // ---- Input in Recast's form, checked ----
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) {
        // A single infinite or NaN coordinate would spoil the bounds and with them the grid size,
        // so this comes before either is computed.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return failed("a vertex is not a finite number");
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    const std::vector<int>& tris = geometry.indices;
    // Later steps, countFacing and unseenUndersides among them, index the vertices without
    // checking and rely on this loop.
    for (const int index : tris)
        if (index < 0 || index >= vertexCount)
            return failed("triangle index " + std::to_string(index) + " is outside the " +
                          std::to_string(vertexCount) + " vertices");
    const int triangleCount = static_cast<int>(geometry.triangleCount());

    // ---- The voxel grid ----
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Metres become cells, rounded to the cautious side: height and radius up, climb down. With
    // 0.25 m cells, a 1.9 m agent needs 8 cells of headroom, and a 0.6 m climb allows only 2
    // cells. Recast requires a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Under one cell this becomes 0, which tells Recast not to split long edges at all.
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The setting is the side of a square in cells while Recast wants an area: 8 gives 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    // In cells, turned into metres: 6 cells of 0.25 m sample the height every 1.5 m. Below 0.9 the
    // distance is 0, which switches the extra height samples off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Grid levels on whole multiples of the cell height (a hair below, against rounding), so
    // floors at such heights (ours are at 0, crate tops at whole metres) voxelise exactly.
    const float lowest = cfg.bmin[1];
    // `lowest` is saved first because unseenUndersides needs the true vertex height. For example,
    // -0.3 with 0.25 m cells is floored to -0.5 and then lowered to -0.5025.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - kLevelSlack * cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the heightfield is created, so an oversized level fails with advice and does
    // not first try to allocate the grid.
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
        return failed("the level spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                      " cells, more than " + std::to_string(kMaxGridCells) +
                      " a side for one tile: raise cellSize");
    // The grid size is rounded to whole cells, so a strip 0.1 m wide on 0.25 m cells gets a width
    // of 0.
    if (cfg.width < 1 || cfg.height < 1)
        return failed("the geometry is too small (under one " + metres(cfg.cs) + " cell across)");

    BakeLog ctx;
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("out of memory for the voxel grid");

    // ---- Walkable triangles into voxels ----
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    // Recast writes only the entries of triangles that pass the slope test, so the array must
    // start out zeroed. Triangles left at 0 are still voxelised later, as walls and other
    // obstacles.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris.data(),
                            triangleCount, areas.data());
    const Counts counts = countFacing(verts, tris, areas, cfg.walkableSlopeAngle);
    if (counts.walkable == 0) {
        if (counts.facingDown > 0)
            return failed("none of the " + std::to_string(triangleCount) + " triangles faces up, " +
                          std::to_string(counts.facingDown) +
                          " face down: reversed winding? A walkable triangle needs (v1 - v0) x (v2 - v0) "
                          "pointing up (+y)");
        return failed("none of the " + std::to_string(triangleCount) + " triangles faces up within the " +
                      std::to_string(static_cast<int>(s.agentMaxSlope)) + " degree slope limit");
    }
    // A slab under which the filters would find room for a climb and a standing agent is no
    // longer invisible to them: only thinner ones lose their underside (a cell kept for rounding).
    const float thinEnough = static_cast<float>(cfg.walkableHeight - cfg.walkableClimb - 1) * cfg.ch;
    const std::vector<bool> skipped = unseenUndersides(geometry, verts, areas, lowest, thinEnough);
    std::vector<int> rasterised;
    std::vector<unsigned char> rasterisedAreas;
    rasterised.reserve(tris.size());
    rasterisedAreas.reserve(areas.size());
    // The two output lists must stay in step: one area for every three indices. The vertices are
    // passed on whole, so the indices need no renumbering.
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (skipped[t]) continue;
        rasterised.insert(rasterised.end(), tris.begin() + static_cast<std::ptrdiff_t>(3 * t),
                          tris.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        rasterisedAreas.push_back(areas[t]);
    }
    // The climb passed last is a merge limit: where two voxel spans join and their tops are within
    // that many cells, the merged span stays walkable if either was.
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, rasterised.data(), rasterisedAreas.data(),
                              static_cast<int>(rasterisedAreas.size()), *solid, cfg.walkableClimb))
        return failed("the triangles could not be voxelised");

    // Steps within the climb stay walkable; ledges and floor without headroom do not.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // These two run after the low-obstacle filter because that one makes spans walkable. Run
    // earlier, they would miss a span it adds at a ledge or under a low ceiling.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open))
        return failed("the open space above the floor could not be built");
    // The compact field holds all that later stages read, so the full voxel grid is given back
    // before they allocate their own data.
    solid.reset();
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open))
        return failed("the floor could not be shrunk by the agent radius");

    // Floor enclosed by a box (under a tall container) is inside a solid: never walkable.
    const float solidTopMargin = std::max(s.agentMaxClimb, cfg.ch);
    for (const NavMeshGeometry::SolidColumn& column : geometry.solids) {
        const float hmin = column.bottom - cfg.ch;
        const float hmax = column.top - solidTopMargin;
        // Very low boxes have nothing to clear: with a 0.5 m climb and 0.25 m cells, a box from 0
        // to 0.2 m gives hmax = -0.3 below hmin = -0.25.
        if (hmax < hmin) continue;
        // Four corners of three floats each. The middle one only fills the format, since hmin and
        // hmax set the height range.
        float outline[12];
        for (int i = 0; i < 4; ++i) {
            outline[3 * i] = column.outline[static_cast<std::size_t>(i)].x;
            outline[3 * i + 1] = column.bottom;
            outline[3 * i + 2] = column.outline[static_cast<std::size_t>(i)].y;
        }
        // Done after the erosion, so just the cells within the outline are cleared, with no
        // further agent radius around them.
        rcMarkConvexPolyArea(&ctx, outline, 4, hmin, hmax, RC_NULL_AREA, *open);
    }

    // ---- Regions, outlines, polygons ----
    if (!rcBuildDistanceField(&ctx, *open)) return failed("the distance field could not be built");
    // The 0 is the border width: a level baked as a single tile has no neighbours to overlap with.
    if (!rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the floor could not be split into regions");
    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the region outlines could not be traced");
    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return failed("the polygons could not be built");
    // Recast counts an empty mesh as success, so this case has to be caught here. Erosion,
    // headroom and the minimum region size can each remove the last of the floor.
    if (polys->npolys == 0)
        return failed(
            "no walkable polygons from " + std::to_string(counts.walkable) +
            " up-facing triangles: the walkable surfaces are likely too small for the agent radius " +
            metres(s.agentRadius) + " (a floor needs well over twice that across; patches under " +
            std::to_string(cfg.minRegionArea) + " cells are dropped) or lack " + metres(s.agentHeight) +
            " of headroom");
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("the polygons could not be fitted to the ground");

    // Detour's query filters select polygons by flag bits, and one with no bits set matches no
    // filter.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Recast puts a floor's polygons one cell height above it (the top voxel is a whole cell
    // thick) and its fitted height samples one more above that: lower both onto the floor, so
    // agents stand on it rather than 0.2 m in the air.
    for (int i = 0; i < detail->nverts; ++i)
        detail->verts[3 * i + 1] -= 2.0f * cfg.ch;

    // ---- Detour ----
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    // Polygon vertices are stored as whole cells above bmin, so moving the bounds down one cell
    // lowers them all. The detail vertices are in world coordinates and were lowered on their own
    // above.
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Lets Detour find the polygons near a point through a tree of boxes instead of testing every
    // polygon in the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return failed("Detour refused the polygons (" + std::to_string(polys->nverts) +
                      " vertices; one tile holds at most 65535)");
    detour::NavMeshPtr navMesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds and frees it with itself.
    // When init fails, or there is no mesh, the buffer still belongs to this function.
    if (!navMesh || dtStatusFailed(navMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failed("Detour could not load the baked tile");
    }

    Result result;
    result.navMesh = std::move(navMesh);
    result.polygons = polys->npolys;
    return result;
}

// Settings are compared as requested, before `checked` corrects them, so warnings about them
// appear only when a bake really runs. The caller gets a mesh of its own either way.
NavMeshBaker::Result NavMeshBakeMemo::bake(const NavMeshGeometry& geometry,
                                           const NavMeshBuildSettings& settings) {
    reused_ = !tile_.empty() && settings == settings_ && sameInput(geometry, geometry_);
    if (!reused_) {
        // Emptied before the bake, so that a failure leaves nothing to reuse. The next call then
        // bakes again even if the geometry and settings match the old ones.
        tile_.clear();
        NavMeshBaker::Result baked = NavMeshBaker::bake(geometry, settings);
        if (!baked.navMesh) return baked;
        const dtNavMesh& mesh = *baked.navMesh;
        const dtMeshTile* tile = mesh.getTile(0);
        // The bytes in the tile belong to the mesh that is about to be handed out. Copying them
        // now lets the memo outlive that mesh and keeps out any later change to it.
        tile_.assign(tile->data, tile->data + tile->dataSize);
        geometry_ = geometry;
        settings_ = settings;
        polygons_ = baked.polygons;
        return baked;
    }

    // Detour frees the tile it is given, so it gets a copy of ours.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile_.size()), DT_ALLOC_PERM));
    detour::NavMeshPtr navMesh(dtAllocNavMesh());
    NavMeshBaker::Result result;
    // Either allocation may have failed alone; dtFree accepts null, so one branch serves both.
    if (!data || !navMesh) {
        dtFree(data);
        result.failure = "navigation bake: out of memory for the navmesh; the world has no navmesh";
        return result;
    }
    std::memcpy(data, tile_.data(), tile_.size());
    // As in the bake, ownership of the buffer passes to the mesh only on success, so the failure
    // branch frees it.
    if (dtStatusFailed(navMesh->init(data, static_cast<int>(tile_.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        result.failure = "navigation bake: Detour could not load the baked tile; the world has no navmesh";
        return result;
    }
    result.navMesh = std::move(navMesh);
    // The stored count stands in for the one a bake would report, so a reused result reads the
    // same to the caller.
    result.polygons = polygons_;
    return result;
}

} // namespace platform
