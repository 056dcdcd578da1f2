/*
 * Builds navmeshes from scene sources or raw triangles, then asks the world where agents may
 * stand, how paths run and what a failed bake leaves behind. Scene tests never bake by hand:
 * loading a scene must do it, so they look at the mesh right after the load call. The remaining
 * tests call bake or bakeFromSources themselves, and do so again after changing a source. The
 * asynchronous tests rely on an exact count of runner steps, because building the objects, baking
 * and activating each fall in a step of their own.
 */
#include "NavigationFixture.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <limits>

namespace platform::testing {
namespace {

using NavigationWorldTest = NavigationTest;

// Whether the segment a-b passes through the wall's footprint (sampled finely).
bool segmentCrossesWall(Vector3 a, Vector3 b) {
    // Both ends are sampled, 201 points in all. A 10 m segment is tested every 5 cm, far finer
    // than the wall's 0.5 m thickness, though a corner clipped by less than one interval can go
    // unnoticed.
    for (int i = 0; i <= 200; ++i)
        if (insideWall(Vector3::lerp(a, b, static_cast<float>(i) / 200.0f), 0.0f)) return true;
    return false;
}

TEST_F(NavigationWorldTest, LoadingASceneBakesItsSourcesAndPathsGoRoundTheWall) {
    const auto farField = [](Engine& e) {
        addBoxSource(e, "Far floor", {40, -0.1f, 0}, {10, 0.2f, 10});
        GameObject& zombie = e.createObject("Far zombie");
        zombie.transform().setPosition({40, 0, 0});
        zombie.addComponent<NavMeshAgent>();
    };
    // Each scene is a name with a function that creates its objects; none of them bakes, so any
    // mesh found afterwards came from the load itself.
    engine.scenes().setBuildList(
        {{"Arena", [](Engine& e) { buildArena(e); }}, {"Far", farField}, {"Menu", [](Engine&) {}}});
    ASSERT_TRUE(engine.scenes().loadScene("Arena"));
    ASSERT_TRUE(world.hasNavMesh());
    EXPECT_EQ(world.stats().sources, 2);
    EXPECT_GT(world.stats().polygons, 0);

    EXPECT_TRUE(world.isOnNavMesh({0, 0, -5}));
    EXPECT_TRUE(world.isOnNavMesh({0, 0.3f, 5}));
    EXPECT_FALSE(world.isOnNavMesh({0, 0, 0}));      // under the wall
    EXPECT_FALSE(world.isOnNavMesh({0, 2, 0}));      // the wall's top is too thin to stand on
    EXPECT_FALSE(world.isOnNavMesh({0, 0, -10.5f})); // past the floor's edge
    EXPECT_FALSE(world.isOnNavMesh({0, 3, -5}));     // high above the floor

    // The point is 5 cm clear of the wall's face at z = -0.25, yet too close for an agent's
    // centre, so sampling has to move it outward, past z = -0.55.
    const auto sampled = world.samplePosition({0, 0, -0.3f}, 2.0f);
    ASSERT_TRUE(sampled.has_value());
    EXPECT_LT(sampled->z, -kWallHalfThickness - 0.3f); // kept off the wall by the agent radius
    EXPECT_NEAR(sampled->y, 0.0f, 0.15f);
    // The floor ends at z = -10, 4 m away, which is beyond the 2 m search distance.
    EXPECT_FALSE(world.samplePosition({0, 0, -14}, 2.0f).has_value());

    const std::vector<Vector3> path = world.findPath({0, 0, -5}, {0, 0, 5});
    // The straight line at x = 0 hits the wall, so a valid path has at least one corner between
    // its start and end.
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(planarDistance(path.front(), {0, 0, -5}), 0.01f);
    EXPECT_LT(planarDistance(path.back(), {0, 0, 5}), 0.01f);
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_FALSE(segmentCrossesWall(path[i - 1], path[i])) << "segment " << i;

    // The next level's agents are placed on its own mesh, never on the old one.
    {
        // Opened before the load, because an agent placed too early would be 30 m from the arena's
        // edge at x = 10 and would warn during the load.
        ScopedLogCapture capture;
        ASSERT_TRUE(engine.scenes().loadScene("Far"));
        EXPECT_FALSE(capture.contains("no navmesh within reach", LogLevel::Warning)) << capture.text();
        EXPECT_TRUE(engine.find("Far zombie")->getComponent<NavMeshAgent>()->isOnNavMesh());
        EXPECT_FALSE(world.isOnNavMesh({0, 0, -5}));
    }

    // A scene with no sources leaves no mesh of the old level behind.
    ASSERT_TRUE(engine.scenes().loadScene("Menu"));
    EXPECT_FALSE(world.hasNavMesh());
    EXPECT_TRUE(world.findPath({0, 0, -5}, {0, 0, 5}).empty());
}

// Scenes loaded behind a loading bar: the arena and, 40 m east, a small field with a zombie on it.
class AsyncLoadTest : public NavigationTest {
protected:
    // The field covers x from 35 to 45 and the arena ends at x = 10. With no overlap, one point on
    // each is enough to tell which mesh is in use.
    static void buildFarField(Engine& e) {
        addBoxSource(e, "Far floor", {40, -0.1f, 0}, {10, 0.2f, 10});
        GameObject& zombie = e.createObject("Far zombie");
        zombie.transform().setPosition({40, 0, 0});
        zombie.addComponent<NavMeshAgent>();
    }
};

// Follows the load one step at a time: the first builds, the second bakes beside the live mesh,
// the third activates. Each capture opens just before the step it judges, so a bake in the wrong
// step shows up.
TEST_F(AsyncLoadTest, AnAsynchronousLoadBakesAheadWhileTheOldMeshStaysInUse) {
    engine.scenes().setBuildList({{"Arena", [](Engine& e) { buildArena(e); }}, {"Far", buildFarField}});
    ASSERT_TRUE(engine.scenes().loadScene("Arena"));
    auto load = engine.scenes().loadSceneAsync("Far");

    ScopedLogCapture building;
    runner.step();
    EXPECT_FALSE(building.contains("navigation: baked")) << "the first step builds the objects only";
    ScopedLogCapture baking;
    runner.step();
    EXPECT_TRUE(baking.contains("ahead of the loading scene")) << baking.text();
    EXPECT_TRUE(world.isOnNavMesh({0, 0, -5})) << "the arena still walks on its own mesh";
    EXPECT_FALSE(world.isOnNavMesh({40, 0, 0}));

    ScopedLogCapture activating;
    runner.step();
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(activating.contains("navigation: baked")) << "the mesh baked ahead is taken as it is";
    EXPECT_TRUE(engine.find("Far zombie")->getComponent<NavMeshAgent>()->isOnNavMesh());
    EXPECT_TRUE(world.isOnNavMesh({40, 0, 0}));
    EXPECT_FALSE(world.isOnNavMesh({0, 0, -5}));
}

TEST_F(AsyncLoadTest, AMeshBakedAheadIsDroppedWhenAnotherSceneLoadsFirst) {
    engine.scenes().setBuildList(
        {{"Arena", [](Engine& e) { buildArena(e); }}, {"Far", buildFarField}, {"Menu", [](Engine&) {}}});
    ASSERT_TRUE(engine.scenes().loadScene("Menu"));
    auto load = engine.scenes().loadSceneAsync("Far");
    // Two steps reach the bake ahead but not the activation, so the finished far mesh is waiting
    // when the arena is loaded in between.
    runner.step(2);
    ASSERT_TRUE(engine.scenes().loadScene("Arena"));
    EXPECT_TRUE(world.isOnNavMesh({0, 0, -5})) << "the arena gets its own mesh, not the far field's";
    EXPECT_FALSE(world.isOnNavMesh({40, 0, 0}));
    // The pending load survives the other scene and needs just its activation step.
    runner.step();
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(world.isOnNavMesh({40, 0, 0})) << "baked afresh when the far field activates";
    EXPECT_FALSE(world.isOnNavMesh({0, 0, -5}));
}

TEST_F(NavigationWorldTest, TheInsideOfATallBoxIsSolidButItsTopIsFloor) {
    addBoxSource(engine, "Floor", {0, -0.1f, 0}, {30, 0.2f, 30});
    // The box fills y from 0 to 3 over x and z from 2 to 8. The two checks at its centre differ in
    // height alone: the floor enclosed by the box must go, while its top stays walkable.
    addBoxSource(engine, "Container", {5, 1.5f, 5}, {6, 3, 6}); // 3 m tall: room for an agent inside
    ASSERT_TRUE(world.bakeFromSources());
    EXPECT_FALSE(world.isOnNavMesh({5, 0, 5}));
    EXPECT_TRUE(world.isOnNavMesh({5, 3, 5}));
    EXPECT_TRUE(world.isOnNavMesh({-5, 0, -5}));
}

TEST_F(NavigationWorldTest, UnusableGeometryWarnsWithTheLikelyCauseAndLeavesNoMesh) {
    struct Case {
        const char* name;
        NavMeshGeometry geometry;
        const char* cause;
    };
    // The arrays are filled directly so that the winding is exactly this: the first triangle's
    // edges (20, 0, 0) and (20, 0, 20) have the cross product (0, -400, 0), which points down.
    NavMeshGeometry reversed; // a floor wound clockwise seen from above: it faces down
    reversed.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    reversed.indices = {0, 1, 2, 0, 2, 3};
    NavMeshGeometry tiny;
    // No point of this half-metre square is more than 0.25 m from an edge, so keeping the agent
    // radius clear leaves nothing.
    tiny.addQuad({0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0.5f}, {0, 0, 0.5f});
    NavMeshGeometry nan;
    nan.addQuad({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, std::numeric_limits<float>::quiet_NaN(), 10});
    NavMeshGeometry badIndex;
    badIndex.addQuad({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10});
    // Index 4 belongs to the second triangle, so the check has to go past the first one.
    badIndex.indices[4] = 99;
    NavMeshGeometry walls; // only vertical faces
    // Their normals are horizontal, for example (0, 0, 30) for the first, so both are steeper than
    // any walkable slope.
    walls.addTriangle({0, 0, 0}, {10, 0, 0}, {10, 3, 0});
    walls.addTriangle({0, 0, 0}, {0, 0, 10}, {0, 3, 10});

    Case cases[] = {
        {"reversed winding", reversed, "reversed winding"},
        {"empty", NavMeshGeometry{}, "no geometry"},
        {"too small", tiny, "too small for the agent radius"},
        {"not a number", nan, "not a finite number"},
        {"index out of range", badIndex, "outside the 6 vertices"},
        {"nothing faces up", walls, "slope limit"},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case starts from a good mesh with an agent standing on it. Otherwise the previous
        // case's failure would already have left no mesh, and the checks below would pass without
        // proving that this bake removed one.
        NavMeshGeometry floor;
        floor.addBox({0, -0.1f, 0}, {10, 0.1f, 10});
        ASSERT_TRUE(world.bake(floor));
        NavMeshAgent& agent = addAgent({1, 0, 1});
        runner.step(2);
        ASSERT_TRUE(agent.isOnNavMesh());

        ScopedLogCapture capture;
        EXPECT_FALSE(world.bake(test.geometry));
        EXPECT_TRUE(capture.contains(test.cause, LogLevel::Warning)) << capture.text();
        EXPECT_FALSE(world.hasNavMesh());
        EXPECT_FALSE(agent.isOnNavMesh());
        EXPECT_FALSE(agent.setDestination({3, 0, 3}));
        runner.step(5); // steps with no mesh do nothing, and do not crash
        EXPECT_TRUE(approxEqual(agent.transform().position(), Vector3{1, 0, 1}, 0.05f));
        // The next case puts its own agent on the same spot, so this one must not stay there.
        engine.destroy(agent.gameObject());
    }
}

TEST_F(NavigationWorldTest, BadSettingsFallBackToTheirDefaultsWithAWarning) {
    NavMeshGeometry floor;
    floor.addBox({0, -0.1f, 0}, {10, 0.1f, 10});
    NavMeshBuildSettings settings;
    // Three kinds of bad value: zero, not a number and out of range. Each must be named in its own
    // warning while the bake still succeeds.
    settings.cellSize = 0.0f;
    settings.agentMaxSlope = std::numeric_limits<float>::quiet_NaN();
    settings.vertsPerPoly = 12;
    ScopedLogCapture capture;
    EXPECT_TRUE(world.bake(floor, settings));
    EXPECT_TRUE(capture.contains("cellSize", LogLevel::Warning));
    EXPECT_TRUE(capture.contains("agentMaxSlope", LogLevel::Warning));
    EXPECT_TRUE(capture.contains("vertsPerPoly", LogLevel::Warning));
    EXPECT_TRUE(world.isOnNavMesh({0, 0, 0}));
}

TEST_F(NavigationWorldTest, SourcesFollowTheirObjectsTransformAndEnabledState) {
    addBoxSource(engine, "Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    // A wall turned a quarter round and scaled: it now runs along z at x = 0.
    GameObject& wall = addBoxSource(engine, "Wall", {0, 1, 0}, {7, 2, 0.25f});
    wall.transform().setRotation(Quaternion::angleAxis(90, Vector3::up()));
    // Scaling makes the wall 14 m long and 0.5 m thick, and the turn lays it along z from -7 to 7.
    // Without the scale it would end at z = 3.5 and leave (0, 0, 6) free; without the turn it
    // would cover (6, 0, 0).
    wall.transform().setLocalScale({2, 1, 2});
    ASSERT_TRUE(world.bakeFromSources());
    EXPECT_FALSE(world.isOnNavMesh({0, 0, 6}));
    EXPECT_TRUE(world.isOnNavMesh({6, 0, 0}));

    // The source count drops at once, but the mesh is looked at only after another bake.
    wall.getComponent<NavMeshSource>()->setEnabled(false);
    EXPECT_EQ(world.stats().sources, 1);
    ASSERT_TRUE(world.bakeFromSources());
    EXPECT_TRUE(world.isOnNavMesh({0, 0, 6}));
}

} // namespace
} // namespace platform::testing
