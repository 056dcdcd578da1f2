#include "platform/navigation/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {
namespace {

// The bytes of the one tile a bake gives: polygons, their vertices, the fitted ground and the
// search tree, all of it.
std::vector<unsigned char> tileBytes(const NavMeshBaker::Result& baked) {
    const dtNavMesh& mesh = *baked.navMesh;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->data) return {};
    return {tile->data, tile->data + tile->dataSize};
}

struct Slab {
    const char* name;
    float thickness;
    float yawDegrees;
};

// A floor slab on the level's bottom with what stands on and hangs over it: a crate, a turned
// container, a step within the climb and a shelf too low to walk under.
NavMeshGeometry yard(const Slab& slab) {
    NavMeshGeometry geometry;
    geometry.addBox({0, -slab.thickness / 2, 0}, {12, slab.thickness / 2, 10},
                    Quaternion::euler(0, slab.yawDegrees, 0));
    geometry.addBox({3, 0.5f, 2}, {0.5f, 0.5f, 0.5f}, Quaternion::identity());
    geometry.addBox({-4, 1.3f, -3}, {1.2f, 1.3f, 3}, Quaternion::euler(0, 30, 0));
    geometry.addBox({6, 0.15f, -5}, {1.5f, 0.15f, 1.5f}, Quaternion::identity());
    geometry.addBox({-6, 1.1f, 6}, {2, 0.1f, 1.5f}, Quaternion::identity());
    return geometry;
}

// Recast throws the floor slab's underside away after voxelising it; the bake skips it up front.
// The slab's inside recorded as solid is what lets it: without it every face is voxelised, and
// the navmesh must come out the same to the byte.
TEST(NavMeshBakerTest, SkippingTheFloorsUndersideLeavesTheNavmeshAsItWas) {
    const Slab slabs[] = {
        {"thin floor", 0.2f, 0},      {"metre-thick floor", 1.0f, 0},
        {"turned floor", 1.0f, 17},   {"floor as thick as an agent is tall", 1.8f, 0},
        {"deep foundation", 3.0f, 0},
    };
    for (const Slab& slab : slabs) {
        SCOPED_TRACE(slab.name);
        const NavMeshGeometry skipping = yard(slab);
        NavMeshGeometry voxelisingAll = skipping;
        voxelisingAll.solids.erase(voxelisingAll.solids.begin());

        const NavMeshBaker::Result skipped = NavMeshBaker::bake(skipping, {});
        const NavMeshBaker::Result full = NavMeshBaker::bake(voxelisingAll, {});
        ASSERT_TRUE(skipped.navMesh) << skipped.failure;
        ASSERT_TRUE(full.navMesh) << full.failure;
        EXPECT_GT(skipped.polygons, 0);
        EXPECT_EQ(skipped.polygons, full.polygons);
        EXPECT_TRUE(tileBytes(skipped) == tileBytes(full));
    }
}

struct Retry {
    const char* name;
    void (*change)(NavMeshGeometry& geometry, NavMeshBuildSettings& settings);
    bool sameLevel;
};

// A retry of the level gets its navmesh back without a bake; the least change to what is baked
// must bake afresh, never hand back the old level's mesh.
TEST(NavMeshBakerTest, TheMemoReusesTheLastTileOnlyForTheSameLevel) {
    const Retry retries[] = {
        {"the same level again", [](NavMeshGeometry&, NavMeshBuildSettings&) {}, true},
        {"a crate moved a hair", [](NavMeshGeometry& g, NavMeshBuildSettings&) { g.vertices[30].x += 1e-4f; },
         false},
        {"a triangle wound the other way",
         [](NavMeshGeometry& g, NavMeshBuildSettings&) { std::swap(g.indices[40], g.indices[41]); }, false},
        {"a solid column lower",
         [](NavMeshGeometry& g, NavMeshBuildSettings&) { g.solids.back().top -= 0.5f; }, false},
        {"one more box",
         [](NavMeshGeometry& g, NavMeshBuildSettings&) {
             g.addBox({8, 0.5f, 6}, {0.5f, 0.5f, 0.5f}, Quaternion::identity());
         },
         false},
        {"wider agents", [](NavMeshGeometry&, NavMeshBuildSettings& s) { s.agentRadius = 0.6f; }, false},
    };
    const NavMeshGeometry level = yard({"metre-thick floor", 1.0f, 0});
    for (const Retry& retry : retries) {
        SCOPED_TRACE(retry.name);
        NavMeshBakeMemo memo;
        const NavMeshBaker::Result first = memo.bake(level, {});
        ASSERT_TRUE(first.navMesh) << first.failure;
        EXPECT_FALSE(memo.reused());

        NavMeshGeometry geometry = level;
        NavMeshBuildSettings settings;
        retry.change(geometry, settings);
        const NavMeshBaker::Result again = memo.bake(geometry, settings);
        const NavMeshBaker::Result direct = NavMeshBaker::bake(geometry, settings);
        ASSERT_TRUE(again.navMesh) << again.failure;
        EXPECT_EQ(memo.reused(), retry.sameLevel);
        EXPECT_EQ(again.polygons, direct.polygons);
        EXPECT_TRUE(tileBytes(again) == tileBytes(direct));
        EXPECT_NE(again.navMesh.get(), first.navMesh.get());
    }
}

// A bake that fails remembers nothing: the level before it is not handed back afterwards.
TEST(NavMeshBakerTest, AFailedBakeLeavesNothingToReuse) {
    const NavMeshGeometry level = yard({"metre-thick floor", 1.0f, 0});
    NavMeshBakeMemo memo;
    ASSERT_TRUE(memo.bake(level, {}).navMesh);
    EXPECT_FALSE(memo.bake(NavMeshGeometry{}, {}).navMesh);
    EXPECT_FALSE(memo.reused());
    ASSERT_TRUE(memo.bake(level, {}).navMesh);
    EXPECT_FALSE(memo.reused());
}

} // namespace
} // namespace platform::testing
