#include "platform/navigation/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <string>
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

} // namespace
} // namespace platform::testing
