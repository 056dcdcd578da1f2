/*
 * Walks navmesh agents through an arena with a wall and checks where they go, when they stop and
 * how many path searches they cost. Most tests share one pattern: add agents to the mesh baked in
 * SetUp, give them destinations, advance the runner for a fixed time or until a condition holds,
 * then read transforms, velocities and the world's counters. Paths are searched during the steps,
 * not inside setDestination, so anything about a path can be checked only after stepping. The last
 * test builds its own engine, to see an agent with no navigation world.
 */
#include "NavigationFixture.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace platform::testing {
namespace {

class NavMeshAgentTest : public NavigationTest {
protected:
    // The mesh has to exist before a test body adds agents: several tests expect isOnNavMesh() or
    // setDestination() to succeed without a step in between.
    void SetUp() override { bakeArena(); }

    // Every agent asks for `target` every frame, as the zombies do.
    void chaseEveryFrame(const std::vector<NavMeshAgent*>& agents, const Vector3* target) {
        // The agent list is copied into the script, so a temporary list is fine. The target stays
        // a pointer, so a test can move it between frames, and it must outlive the script. The
        // agents must outlive it too, or the script must be cleared first.
        runner.setScript([agents, target](Engine&, std::int64_t) {
            for (NavMeshAgent* agent : agents)
                agent->setDestination(*target);
        });
    }

    std::vector<Vector3> positionsOf(const std::vector<NavMeshAgent*>& agents) const {
        std::vector<Vector3> positions;
        for (const NavMeshAgent* agent : agents)
            positions.push_back(agent->transform().position());
        return positions;
    }

    static float largestMove(const std::vector<Vector3>& before, const std::vector<Vector3>& after) {
        float largest = 0.0f;
        // Positions are paired by index, so both lists must come from the same agents in the same
        // order. The largest move is taken rather than the average, so a single drifting agent is
        // enough to fail.
        for (std::size_t i = 0; i < before.size(); ++i)
            largest = std::max(largest, Vector3::distance(before[i], after[i]));
        return largest;
    }
};

TEST_F(NavMeshAgentTest, ReachesATargetBeyondTheWallWithoutCrossingIt) {
    NavMeshAgent& agent = addAgent({0, 0, -5});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    EXPECT_TRUE(agent.pathPending());

    // Latched with ||, so one sample inside the wall is remembered even if the agent comes out
    // again before arriving.
    bool crossed = false;
    const bool arrived = runUntil(20, [&] {
        const Vector3 p = agent.transform().position();
        crossed = crossed || insideWall(p, 0.2f);
        return planarDistance(p, {0, 0, 5}) < 0.1f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(crossed);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    runFor(0.5);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.1f);
    EXPECT_LT(agent.remainingDistance(), NavMeshAgent::kArrivalTolerance + 0.01f);
    // Exact equality is meant: an arrived agent must report a true zero, not a small leftover
    // drift. Other tests wait for this very value.
    EXPECT_EQ(agent.velocity(), Vector3{});
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsThePathNotTheStraightLine) {
    NavMeshAgent& agent = addAgent({0, 0, -5});
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    // Infinity, not zero, while the search is pending: code that tests remainingDistance() against
    // a stopping distance must not take an agent without a path for one that has arrived.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity()); // still searching
    runner.step(2);
    ASSERT_TRUE(agent.hasPath());
    // Round a wall end: at least from (0, -5) to the gap near x = 7.6 and back.
    const float aroundTheWall = 2.0f * std::hypot(kWallHalfLength + 0.6f, 5.0f);
    // With a wall end near x = 7.6 the detour is 2 * hypot(7.6, 5), about 18.2 m, so the path must
    // measure between 17.7 and 19.2 m. The straight line would be 10 m and fails clearly.
    EXPECT_GT(agent.remainingDistance(), aroundTheWall - 0.5f);
    EXPECT_LT(agent.remainingDistance(), aroundTheWall + 1.0f);
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // With no path the destination reads as the agent's own position, which agrees with a
    // remaining distance of zero.
    EXPECT_EQ(agent.destination(), agent.transform().position());
}

TEST_F(NavMeshAgentTest, TurnsTowardItsVelocityAtItsAngularSpeedUnlessToldNot) {
    NavMeshAgent& turning = addAgent({-8, 0, -3}, "Turning");
    NavMeshAgent& fixed = addAgent({-8, 0, -7}, "Fixed");
    fixed.updateRotation = false;
    ASSERT_TRUE(turning.setDestination({8, 0, -3})); // due +x; both start facing +z
    ASSERT_TRUE(fixed.setDestination({8, 0, -7}));
    runFor(0.25);
    // 120 degrees a second: no more than a third of the quarter turn yet.
    EXPECT_LE(Vector3::angle(turning.transform().forward(), Vector3::forward()), 120.0f * 0.25f + 1.0f);
    // The lower bound shows that turning has begun; without it an agent that never turned would
    // pass the check above.
    EXPECT_GT(Vector3::angle(turning.transform().forward(), Vector3::forward()), 5.0f);
    // By now 1.75 s have passed, enough for 210 degrees at this rate, so the quarter turn must be
    // finished. A dot product of 0.98 allows about 11 degrees of error.
    runFor(1.5);
    EXPECT_GT(Vector3::dot(turning.transform().forward(), Vector3::right()), 0.98f);
    EXPECT_EQ(fixed.transform().rotation(), Quaternion::identity());
    // It started at x = -8, so it has walked over 4 m sideways while its rotation stayed exactly
    // as it was: switching off rotation must not hold back movement.
    EXPECT_GT(fixed.transform().position().x, -4.0f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentHaltsAtOnceKeepsItsPathAndWalksOnWhenReleased) {
    NavMeshAgent& agent = addAgent({-8, 0, -5});
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    runFor(1.0);
    // Makes sure the agent is really walking first; otherwise the halt below would prove nothing.
    ASSERT_GT(agent.velocity().magnitude(), 3.0f);

    agent.setStopped(true);
    EXPECT_TRUE(agent.isStopped());
    // Read before any step, so setStopped itself has to clear the velocity rather than leave that
    // to the next update.
    EXPECT_EQ(agent.velocity(), Vector3{});
    const Vector3 held = agent.transform().position();
    runFor(3.0);
    EXPECT_LT(Vector3::distance(agent.transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent.hasPath());

    // No new destination is given here, so arriving shows that the path survived the stop.
    agent.setStopped(false);
    EXPECT_TRUE(runUntil(10, [&] {
        return planarDistance(agent.transform().position(), {8, 0, -5}) < 0.1f;
    }));
}

TEST_F(NavMeshAgentTest, AGroupArrivedRoundOneTargetStandsStill) {
    struct Case {
        const char* name;
        float stoppingDistance;
        float nearest; // how close to the target the group ends, at least
    };
    const Case cases[] = {
        {"stopping short of it", 1.5f, 1.0f},
        {"all heading for the very point", 0.0f, 0.0f}, // one gets there, the rest are boxed in
    };
    const Vector3 target{0, 0, -5};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<NavMeshAgent*> group;
        for (int i = 0; i < 6; ++i) {
            // Six starts 60 degrees apart on a 4 m circle. Neighbours are also 4 m apart, so the
            // agents begin well clear of each other and crowd only near the target.
            const float angle = static_cast<float>(i) * 60.0f * 3.14159265f / 180.0f;
            NavMeshAgent& agent =
                addAgent(target + Vector3{4.0f * std::cos(angle), 0, 4.0f * std::sin(angle)});
            agent.stoppingDistance = test.stoppingDistance;
            group.push_back(&agent);
        }
        chaseEveryFrame(group, &target);
        runFor(6.0);
        for (const NavMeshAgent* agent : group) {
            const float distance = planarDistance(agent->transform().position(), target);
            // The slack is for agents that cannot get closer because others stand in front: up to
            // 2.5 m from the point in the second case, 4 m in the first.
            EXPECT_LE(distance, test.stoppingDistance + 2.5f);
            EXPECT_GE(distance, test.nearest);
            EXPECT_EQ(agent->velocity(), Vector3{});
        }

        const std::vector<Vector3> before = positionsOf(group);
        // Taken once the group has settled. The script keeps asking for the same point throughout
        // the next 3 s, so an unchanged count shows that repeated requests are recognised and
        // dropped.
        const std::int64_t searches = world.stats().pathRequests;
        runFor(3.0);
        EXPECT_LT(largestMove(before, positionsOf(group)), 0.009f); // under 3 mm a second
        EXPECT_EQ(world.stats().pathRequests, searches);            // the same point every frame: no searches
        // The script holds raw pointers to these agents and must be cleared before they are
        // destroyed, or the next step would call into dead objects. The step afterwards runs
        // without them before the next case adds its own group.
        runner.setScript({});
        for (NavMeshAgent* agent : group)
            engine.destroy(agent->gameObject());
        runner.step();
    }
}

TEST_F(NavMeshAgentTest, AStoppedHuddleStandsStill) {
    std::vector<NavMeshAgent*> huddle;
    for (int i = 0; i < 6; ++i) {
        // A staggered row from x = -3 to 2.25 with centres about 1.09 m apart: just clear for
        // bodies of radius 0.5. All head for one point, so they are pressing together when they
        // are stopped.
        NavMeshAgent& agent =
            addAgent({-3.0f + 1.05f * static_cast<float>(i), 0, -5 + 0.3f * static_cast<float>(i % 2)});
        agent.setDestination({0, 0, -5});
        huddle.push_back(&agent);
    }
    runFor(0.6);
    for (NavMeshAgent* agent : huddle)
        agent->setStopped(true);
    runFor(0.5); // agents that ended up overlapping are pushed apart, once
    const std::vector<Vector3> before = positionsOf(huddle);
    runFor(3.0);
    EXPECT_LT(largestMove(before, positionsOf(huddle)), 0.003f);
}

TEST_F(NavMeshAgentTest, ChasingAMovingTargetSearchesOnlyWhenItHasMovedAMetre) {
    Vector3 target{-6, 0, -3};
    NavMeshAgent& agent = addAgent({6, 0, -7});
    chaseEveryFrame({&agent}, &target);
    // Lets the first request run its search, so the baseline below already includes it and the
    // difference counts repeat searches alone.
    runner.step();
    const std::int64_t first = world.stats().pathRequests;
    // The target walks 8 m at 2 m/s; the agent asks every frame.
    for (int frame = 0; frame < 240; ++frame) {
        target.x += 2.0f / 60.0f;
        runner.step();
    }
    // One search per metre over 8 m makes about 8, and 10 leaves a little room. A search for every
    // request would give 240.
    EXPECT_LE(world.stats().pathRequests - first, 10);
    // The target now rests at x = 2. The agent must close in on its final position, not on the
    // point of the last search up to a metre back.
    runFor(2.0);
    EXPECT_LT(planarDistance(agent.transform().position(), target), 0.3f);
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshLeadsToItsNearestPoint) {
    NavMeshAgent& agent = addAgent({0, 0, -5});
    ASSERT_TRUE(agent.setDestination({0, 0.5f, -11.5f})); // 1.5 m past the floor's edge
    EXPECT_NEAR(agent.destination().z, kSouthEdge, 0.15f);
    // Steering keeps an agent about its radius off the mesh's edge; there it stops for good.
    EXPECT_TRUE(
        runUntil(5, [&] { return agent.velocity() == Vector3{} && agent.transform().position().z < -8.0f; }));
    // The wait above also asks for z < -8 because the velocity is zero before the agent sets off
    // as well; on its own that would end the wait at the start.
    EXPECT_LT(planarDistance(agent.transform().position(), agent.destination()), agent.radius + 0.1f);
    EXPECT_TRUE(agent.hasPath());

    ScopedLogCapture capture;
    // Refused every time but logged once: a caller that repeats a bad request each frame must not
    // flood the log.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(agent.setDestination({0, 0, -30}));
    EXPECT_EQ(occurrences(capture.text(), "farther than 3 m"), 1);
    EXPECT_NEAR(agent.destination().z, kSouthEdge, 0.15f); // the old destination stands
    // NaN has to be refused explicitly, since comparisons with it are false and a plain "too far"
    // test would let it through.
    EXPECT_FALSE(agent.setDestination({0, std::numeric_limits<float>::quiet_NaN(), 0}));
    // An accepted destination re-arms the warning, so the refusal on the next line brings the
    // count to 2.
    ASSERT_TRUE(agent.setDestination({3, 0, -5}));
    EXPECT_FALSE(agent.setDestination({0, 0, -30}));
    EXPECT_EQ(occurrences(capture.text(), "farther than 3 m"), 2); // warns again after a success
}

TEST_F(NavMeshAgentTest, AnAgentPlacedOffTheMeshIsSnappedOntoItOrStaysPut) {
    struct Case {
        const char* name;
        Vector3 start;
        bool onMesh;
        Vector3 standsAt;
    };
    const Case cases[] = {
        {"above the floor", {2, 1.5f, -5}, true, {2, 0, -5}},
        {"just past the edge", {0, 0, -11}, true, {0, 0, kSouthEdge}},
        {"far away", {40, 0, 0}, false, {40, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh capture for each case, opened before the agent is added, so a warning logged
        // during placement is caught and none carries over from the case before.
        ScopedLogCapture capture;
        NavMeshAgent& agent = addAgent(test.start);
        runner.step(3);
        EXPECT_EQ(agent.isOnNavMesh(), test.onMesh);
        EXPECT_LT(planarDistance(agent.transform().position(), test.standsAt), 0.25f);
        EXPECT_NEAR(agent.transform().position().y, test.standsAt.y, 0.15f);
        // An agent that is not on the mesh refuses even a destination that is itself on it.
        EXPECT_EQ(agent.setDestination({0, 0, -5}), test.onMesh);
        EXPECT_EQ(capture.contains("no navmesh within reach", LogLevel::Warning), !test.onMesh);
        engine.destroy(agent.gameObject());
    }
}

TEST_F(NavMeshAgentTest, AnAgentFarFromTheMeshIsPlacedByALaterBake) {
    NavMeshAgent& agent = addAgent({40, 0, 0});
    runner.step(3);
    ASSERT_FALSE(agent.isOnNavMesh());
    addBoxSource(engine, "Far floor", {40, -0.1f, 0}, {10, 0.2f, 10});
    ASSERT_TRUE(world.bakeFromSources());
    // No step between the bake and this check: the bake itself must pick up agents that found no
    // mesh earlier.
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination({43, 0, 2}));
    EXPECT_TRUE(runUntil(5, [&] { return planarDistance(agent.transform().position(), {43, 0, 2}) < 0.1f; }));
}

TEST_F(NavMeshAgentTest, ASpeedChangeTakesEffectAtOnceAndRepeatingItChangesNothing) {
    NavMeshAgent& agent = addAgent({-9, 0, -5});
    ASSERT_TRUE(agent.setDestination({9, 0, -5}));
    float wanted = 1.0f;
    // Captured by reference, so changing wanted below takes effect the next time the script runs.
    runner.setScript([&](Engine&, std::int64_t) { agent.speed = wanted; }); // every frame, as zombies do
    const auto distanceOverOneSecond = [&] {
        const float from = agent.transform().position().x;
        runFor(1.0);
        return agent.transform().position().x - from;
    };
    // Half a second to reach the new speed before measuring; otherwise the acceleration would
    // shorten the measured distance. The whole test covers roughly 9 m of the 18 m path, so
    // slowing down for arrival never enters the figures.
    runFor(0.5);
    EXPECT_NEAR(distanceOverOneSecond(), 1.0f, 0.08f);
    wanted = 3.0f;
    runFor(0.5);
    EXPECT_NEAR(distanceOverOneSecond(), 3.0f, 0.15f);
    wanted = 0.0f;
    runner.step(2); // read at the next fixed step
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_NEAR(distanceOverOneSecond(), 0.0f, 1e-3f);
    wanted = 2.0f;
    runFor(0.5);
    EXPECT_NEAR(distanceOverOneSecond(), 2.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, StopsAtItsStoppingDistanceAndWithoutBrakingArrivesSooner) {
    struct Case {
        const char* name;
        bool autoBraking;
        float stoppingDistance;
    };
    const Case cases[] = {
        {"braking", true, 0.0f}, {"not braking", false, 0.0f}, {"braking short of it", true, 2.0f}};
    float seconds[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.name);
        NavMeshAgent& agent = addAgent({-8, 0, -5});
        agent.autoBraking = test.autoBraking;
        agent.stoppingDistance = test.stoppingDistance;
        ASSERT_TRUE(agent.setDestination({0, 0, -5}));
        const double start = engine.time().time();
        // A zero velocity alone would also match the moment before the agent starts, hence the
        // extra half second.
        ASSERT_TRUE(runUntil(
            10, [&] { return agent.velocity() == Vector3{} && engine.time().time() > start + 0.5; }));
        seconds[i] = static_cast<float>(engine.time().time() - start);
        EXPECT_NEAR(planarDistance(agent.transform().position(), {0, 0, -5}), test.stoppingDistance, 0.1f);
        engine.destroy(agent.gameObject());
        runner.step();
    }
    // Compares the two runs over the same 8 m. The third stops 2 m early, so its time says nothing
    // about braking and is left out.
    EXPECT_LT(seconds[1], seconds[0] - 0.2f);
}

TEST_F(NavMeshAgentTest, ReBakingKeepsAgentsWalking) {
    NavMeshAgent& agent = addAgent({0, 0, -5});
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    runFor(1.0);
    engine.destroy(*engine.find("Wall"));
    // Replaces the mesh under an agent that is halfway along a path planned round the wall. No
    // destination is given again, so arriving shows that it was carried over to the new mesh.
    ASSERT_TRUE(world.bakeFromSources());
    EXPECT_EQ(world.stats().agentsOnMesh, 1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(runUntil(6, [&] { return planarDistance(agent.transform().position(), {0, 0, 5}) < 0.1f; }));
}

TEST_F(NavMeshAgentTest, DisablingLeavesTheCrowdAndReEnablingJoinsWhereTheObjectIs) {
    NavMeshAgent& agent = addAgent({-8, 0, -5});
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    runFor(1.0);

    agent.setEnabled(false);
    // The counters are read without a step: disabling must take the agent out of the crowd at
    // once.
    EXPECT_EQ(world.stats().agents, 0);
    EXPECT_EQ(world.stats().agentsOnMesh, 0);
    EXPECT_FALSE(agent.isOnNavMesh());
    const Vector3 left = agent.transform().position();
    runFor(1.0);
    EXPECT_EQ(agent.transform().position(), left);

    agent.transform().setPosition({5, 0, -3});
    // The object was moved while the agent was out of the crowd, so joining must start from the
    // transform and not from the last simulated position. The old destination is gone and has to
    // be set again.
    agent.setEnabled(true);
    EXPECT_EQ(world.stats().agentsOnMesh, 1);
    EXPECT_LT(planarDistance(agent.nextPosition(), {5, 0, -3}), 0.01f);
    EXPECT_FALSE(agent.hasPath());
    ASSERT_TRUE(agent.setDestination({-5, 0, -3}));
    EXPECT_TRUE(runUntil(6, [&] {
        return planarDistance(agent.transform().position(), {-5, 0, -3}) < 0.1f;
    }));

    // Deactivating the object does the same.
    agent.gameObject().setActive(false);
    EXPECT_EQ(world.stats().agentsOnMesh, 0);
    agent.gameObject().setActive(true);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, RemovingAWalkingAgentLeavesTheOthersWalking) {
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 3; ++i) {
        // Parallel lanes at z = -8, -6 and -4, so the walkers do not get in each other's way.
        NavMeshAgent& agent = addAgent({-8, 0, -8 + 2.0f * static_cast<float>(i)});
        ASSERT_TRUE(agent.setDestination({8, 0, -8 + 2.0f * static_cast<float>(i)}));
        walkers.push_back(&agent);
    }
    runFor(1.0);
    engine.destroy(walkers[1]->gameObject());
    // Both ways of removal must free the agent's place in the crowd. After this walkers[1] and
    // walkers[2] must not be used; only walkers[0] is read below.
    engine.destroy(*walkers[2]); // the component alone
    runFor(0.2);
    EXPECT_EQ(world.stats().agents, 1);
    EXPECT_EQ(world.stats().agentsOnMesh, 1);
    EXPECT_TRUE(runUntil(6, [&] {
        return planarDistance(walkers[0]->transform().position(), {8, 0, -8}) < 0.1f;
    }));
}

TEST_F(NavMeshAgentTest, AgentsMeetingHeadOnStepAroundEachOther) {
    NavMeshAgent& east = addAgent({-6, 0, -5}, "East");
    NavMeshAgent& west = addAgent({6, 0, -5}, "West");
    ASSERT_TRUE(east.setDestination({6, 0, -5}));
    ASSERT_TRUE(west.setDestination({-6, 0, -5}));
    float closest = 100.0f;
    const bool passed = runUntil(10, [&] {
        // Updated before the arrival test, so the smallest gap over the whole walk is kept. Each
        // agent's goal is the other's start, so they cannot both arrive without passing.
        closest = std::min(closest, planarDistance(east.transform().position(), west.transform().position()));
        return planarDistance(east.transform().position(), {6, 0, -5}) < 0.1f &&
               planarDistance(west.transform().position(), {-6, 0, -5}) < 0.1f;
    });
    EXPECT_TRUE(passed);
    // Centres 1.0 m apart would just touch, so this allows 0.1 m of overlap while they squeeze by.
    EXPECT_GT(closest, 0.9f); // radii 0.5 each
}

TEST_F(NavMeshAgentTest, WarpingOrMovingTheObjectMovesTheAgentAndKeepsItsDestination) {
    NavMeshAgent& agent = addAgent({-8, 0, -5});
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    runFor(0.5);
    // A shove (a rigid body, say) slides it along the mesh, keeping its path.
    const std::int64_t searches = world.stats().pathRequests;
    const Vector3 shoved = agent.transform().position() + Vector3{0, 0, 0.4f};
    agent.transform().setPosition(shoved);
    runner.step(2);
    EXPECT_LT(planarDistance(agent.transform().position(), shoved), 0.3f);
    // A small sideways push must be absorbed without a new search, or bodies jostling agents would
    // cost one for every push.
    EXPECT_EQ(world.stats().pathRequests, searches);
    EXPECT_TRUE(agent.hasPath());

    ASSERT_TRUE(agent.warp({-3, 0.4f, 5}));
    EXPECT_LT(planarDistance(agent.transform().position(), {-3, 0, 5}), 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.1f);
    // A refused warp must leave the agent where it was, not at the nearest edge or half moved.
    EXPECT_FALSE(agent.warp({40, 0, 0}));
    EXPECT_LT(planarDistance(agent.transform().position(), {-3, 0, 5}), 0.01f);
    runFor(0.5);
    EXPECT_GT(agent.transform().position().z, 0.0f); // on its way round the wall

    // Too far for a slide along the mesh: the agent has to be placed anew at the transform. It
    // still walks to the destination set at the very start of the test.
    agent.transform().setPosition({8, 0, 3});
    runner.step(2);
    EXPECT_LT(planarDistance(agent.nextPosition(), {8, 0, 3}), 0.2f);
    EXPECT_TRUE(runUntil(8, [&] { return planarDistance(agent.transform().position(), {8, 0, -5}) < 0.1f; }));
}

TEST_F(NavMeshAgentTest, TheCrowdGrowsPastItsFirstSize) {
    NavMeshGeometry floor;
    floor.addBox({0, -0.1f, 0}, {25, 0.1f, 25});
    // Replaces the arena with an open floor 50 m square, since 600 agents would not fit round the
    // wall.
    ASSERT_TRUE(world.bake(floor));
    // 25 columns by 24 rows, 1.5 m apart. Integer division gives the row: i = 599 lands in column
    // 24, row 23, at (18, 0, 16.5), still well inside the floor.
    for (int i = 0; i < 600; ++i)
        addAgent({-18.0f + 1.5f * static_cast<float>(i % 25), 0, -18.0f + 1.5f * static_cast<float>(i / 25)});
    runner.step(3);
    EXPECT_EQ(world.stats().agentsOnMesh, 600);
    EXPECT_GE(world.stats().crowdCapacity, 600);
}

TEST(NavMeshAgentWithoutWorldTest, AnAgentWithNoNavigationServiceStaysPutAndSaysSo) {
    // Must be opened before addComponent, because the warning is logged while the component is
    // being added.
    ScopedLogCapture capture;
    Engine engine;
    HeadlessRunner runner(engine);
    GameObject& object = engine.createObject("Lonely");
    NavMeshAgent& agent = object.addComponent<NavMeshAgent>();
    EXPECT_TRUE(capture.contains("no NavigationWorld", LogLevel::Warning));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({1, 0, 1}));
    runner.step(3);
    EXPECT_EQ(object.transform().position(), Vector3{});
}

} // namespace
} // namespace platform::testing
