// The crowd's levels of detail: agents near the focus steer exactly as with none, those far off
// more cheaply but still to where they are going (the distant ones coasting every other step),
// the levels follow the focus with a margin, the nearest few stay at full detail wherever they
// are, and a NavigationFocus names the focus while it is enabled.

#include "NavigationFixture.h"
#include "platform/navigation/NavigationFocus.h"

#include <algorithm>
#include <vector>

namespace platform::testing {
namespace {

class NavigationDetailTest : public NavigationTest {
protected:
    void SetUp() override {
        bakeArena();
        // By distance alone: these few agents would otherwise all be among the nearest.
        world.setDetailLevels({3.0f, 6.0f, 0});
    }

    GameObject& focus = engine.createObject("Player");

    struct Levels {
        int reduced;
        int distant;
    };
    Levels levels() const { return {world.stats().reducedDetail, world.stats().distantDetail}; }
    /// One step of the crowd alone, at 60 a second.
    void crowdStep() { world.fixedStep(engine, kStep); }
    static constexpr float kStep = 1.0f / 60.0f;

    // The same crossing of a group in two worlds, one with the focus among the agents.
    static std::vector<Vector3> crossing(bool withFocus) {
        Engine engine;
        NavigationWorld& world = engine.provide(std::make_unique<NavigationWorld>());
        HeadlessRunner runner{engine};
        buildArena(engine);
        EXPECT_TRUE(world.bakeFromSources());
        GameObject& focus = engine.createObject("Player");
        focus.transform().setPosition({0, 0, -5});
        if (withFocus) world.setDetailFocus(&focus);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            GameObject& object = engine.createObject("Agent");
            object.transform().setPosition(
                {-5.0f + 2.0f * static_cast<float>(i % 3), 0, -7.0f + 4.0f * (i / 3)});
            agents.push_back(&object.addComponent<NavMeshAgent>());
        }
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->setDestination(agents[agents.size() - 1 - i]->transform().position() +
                                      Vector3{8, 0, 0});
        runner.runFor(3.0);
        std::vector<Vector3> positions;
        for (const NavMeshAgent* agent : agents)
            positions.push_back(agent->transform().position());
        return positions;
    }
};

TEST_F(NavigationDetailTest, LevelsCountFromTheFocusOutwardWithAMarginAndGoWithIt) {
    focus.transform().setPosition({0, 0, -5});
    for (const float x : {1.0f, 3.5f, 5.0f, 6.5f, 8.0f})
        addAgent({x, 0, -5});
    runner.step();
    EXPECT_EQ(levels().reduced, 0) << "no focus, no levels";
    EXPECT_EQ(levels().distant, 0);

    world.setDetailFocus(&focus);
    runner.step();
    // 1 and 3.5 m full (within the margin past 3), 5 and 6.5 m reduced, 8 m distant.
    EXPECT_EQ(levels().reduced, 2);
    EXPECT_EQ(levels().distant, 1);

    focus.transform().setPosition({-0.8f, 0, -5}); // everyone 0.8 m farther
    runner.step();
    // 4.3 m is past the margin now; 7.3 m too, while 5.8 m stays reduced.
    EXPECT_EQ(levels().reduced, 2);
    EXPECT_EQ(levels().distant, 2);
    focus.transform().setPosition({0.5f, 0, -5}); // and back in, 0.5 m closer than at first
    runner.step();
    EXPECT_EQ(levels().reduced, 2) << "inward at once: 4.5 and 6 m";
    EXPECT_EQ(levels().distant, 1);

    engine.destroy(focus);
    runner.step();
    EXPECT_EQ(levels().reduced, 0) << "the focus gone, every agent at full detail";
    EXPECT_EQ(levels().distant, 0);
}

TEST_F(NavigationDetailTest, AgentsNearTheFocusSteerExactlyAsWithNone) {
    // The default levels put the whole arena within the near distance.
    EXPECT_EQ(crossing(true), crossing(false));
}

TEST_F(NavigationDetailTest, DistantAgentsStillArriveAndDoNotWalkThroughEachOther) {
    focus.transform().setPosition({0, 0, 9}); // beyond the wall: everyone distant
    world.setDetailFocus(&focus);
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> targets;
    for (int i = 0; i < 4; ++i) {
        const float z = -8.0f + 1.2f * static_cast<float>(i);
        agents.push_back(&addAgent({-6, 0, z}));
        agents.push_back(&addAgent({6, 0, z}));
        targets.push_back({6, 0, z});
        targets.push_back({-6, 0, z});
    }
    for (std::size_t i = 0; i < agents.size(); ++i)
        ASSERT_TRUE(agents[i]->setDestination(targets[i]));
    float closest = 100.0f;
    const bool arrived = runUntil(20, [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, planarDistance(agents[i]->transform().position(),
                                                           agents[j]->transform().position()));
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (planarDistance(agents[i]->transform().position(), targets[i]) > 0.6f) return false;
        return true;
    });
    EXPECT_EQ(world.stats().distantDetail, 8);
    EXPECT_TRUE(arrived) << "all eight through the crowd coming the other way";
    EXPECT_GT(closest, 0.5f) << "pushed apart where they meet (radii 0.5 each)";
}

TEST_F(NavigationDetailTest, DistantAgentsSearchForPathsLessOftenAndStillCatchUp) {
    // Four agents chase a target walking across the arena, asking every frame; measured once at
    // full detail and once with the focus beyond the wall, which makes them distant.
    const auto chase = [&](bool distant) {
        world.setDetailFocus(distant ? &focus : nullptr);
        focus.transform().setPosition({0, 0, 9});
        Vector3 target{-6, 0, -3};
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 4; ++i)
            agents.push_back(&addAgent({6, 0, -8.0f + 1.5f * static_cast<float>(i)}));
        runner.setScript([&](Engine&, std::int64_t) {
            for (NavMeshAgent* agent : agents)
                agent->setDestination(target);
        });
        runner.step();
        const std::int64_t first = world.stats().pathRequests;
        for (int frame = 0; frame < 240; ++frame) {
            target.x += 3.0f / 60.0f;
            runner.step();
        }
        runFor(3.0);
        runner.setScript(nullptr);
        float farthest = 0.0f;
        for (NavMeshAgent* agent : agents) {
            farthest = std::max(farthest, planarDistance(agent->transform().position(), target));
            engine.destroy(agent->gameObject());
        }
        EXPECT_LT(farthest, 2.0f) << (distant ? "distant" : "full") << " agents reach the target";
        return world.stats().pathRequests - first;
    };
    const std::int64_t full = chase(false);
    const std::int64_t distant = chase(true);
    EXPECT_LT(distant, full);
}

TEST_F(NavigationDetailTest, TheNearestAgentsKeepFullDetailWhereverTheyStandUntilOthersComeCloser) {
    world.setDetailLevels({3.0f, 6.0f, 2}); // the two nearest, and a margin of one more
    focus.transform().setPosition({-5, 0, -5});
    world.setDetailFocus(&focus);
    std::vector<NavMeshAgent*> agents;
    for (const float distance : {4.0f, 5.0f, 6.5f, 8.0f, 9.0f})
        agents.push_back(&addAgent({-5.0f + distance, 0, -5}));
    crowdStep();
    EXPECT_EQ(levels().reduced, 0)
        << "4 and 5 m the nearest; 6.5 m, third, keeps the full detail all start with";
    EXPECT_EQ(levels().distant, 2);

    struct Move {
        std::size_t agent; // by its first distance: 0 is 4 m, 1 is 5 m...
        float distance;
        int reduced;
        int distant;
        const char* why;
    };
    const Move moves[] = {
        {1, 6.8f, 0, 2, "third now, it keeps full detail; 6.5 m is among the two nearest"},
        {1, 8.5f, 0, 3, "fourth: past the margin, and beyond the far boundary"},
        {1, 5.5f, 0, 2, "among the two nearest again at once"},
        {3, 2.0f, 1, 1, "one more in front: 6.5 m is fourth, and between the boundaries"},
    };
    for (const Move& move : moves) {
        ASSERT_TRUE(agents[move.agent]->warp({-5.0f + move.distance, 0, -5}));
        crowdStep();
        EXPECT_EQ(levels().reduced, move.reduced) << move.why;
        EXPECT_EQ(levels().distant, move.distant) << move.why;
    }
}

TEST_F(NavigationDetailTest, AGroupNearTheFocusSteersAsWithNoneWhileAGroupFarOffCoasts) {
    // Six agents swap places through each other round the focus while four walk abreast along
    // the far side of the wall, out of reach of the first group; run with and without the focus.
    // Near agents steer by the same settings either way, but share the crowd's search queue and
    // its one path shortcut a step with the far ones, whose timing the levels change: that moves
    // them by a hair, not by a stride.
    const auto run = [](bool withFocus) {
        Engine game;
        NavigationWorld& crowd = game.provide(std::make_unique<NavigationWorld>());
        HeadlessRunner clock{game};
        buildArena(game);
        EXPECT_TRUE(crowd.bakeFromSources());
        crowd.setDetailLevels({3.0f, 6.0f, 0});
        GameObject& player = game.createObject("Player");
        player.transform().setPosition({-5, 0, -5});
        if (withFocus) crowd.setDetailFocus(&player);
        const auto add = [&](Vector3 at) -> NavMeshAgent& {
            GameObject& object = game.createObject("Agent");
            object.transform().setPosition(at);
            return object.addComponent<NavMeshAgent>();
        };
        std::vector<NavMeshAgent*> near;
        for (int i = 0; i < 6; ++i)
            near.push_back(&add({-6.5f + 1.5f * static_cast<float>(i % 3), 0, i < 3 ? -6.5f : -3.5f}));
        for (std::size_t i = 0; i < near.size(); ++i)
            near[i]->setDestination(near[near.size() - 1 - i]->transform().position());
        std::vector<NavMeshAgent*> far;
        for (int i = 0; i < 4; ++i) {
            far.push_back(&add({6.0f, 0, 3.0f + 1.5f * static_cast<float>(i)}));
            far.back()->setDestination({-6.0f, 0, 3.0f + 1.5f * static_cast<float>(i)});
        }
        clock.runFor(2.0);
        EXPECT_EQ(crowd.stats().reducedDetail, 0);
        EXPECT_EQ(crowd.stats().distantDetail, withFocus ? 4 : 0);
        clock.runFor(4.0);
        std::vector<Vector3> nearPositions;
        for (const NavMeshAgent* agent : near)
            nearPositions.push_back(agent->transform().position());
        float farthestOff = 0.0f;
        for (std::size_t i = 0; i < far.size(); ++i)
            farthestOff =
                std::max(farthestOff, planarDistance(far[i]->transform().position(),
                                                     {-6.0f, 0, 3.0f + 1.5f * static_cast<float>(i)}));
        EXPECT_LT(farthestOff, 0.6f) << "the far group got there "
                                     << (withFocus ? "coasting" : "at full detail");
        return nearPositions;
    };
    const std::vector<Vector3> withFocus = run(true);
    const std::vector<Vector3> without = run(false);
    for (std::size_t i = 0; i < withFocus.size(); ++i)
        EXPECT_LT(planarDistance(withFocus[i], without[i]), 0.05f) << "near agent " << i;
}

TEST_F(NavigationDetailTest, ADistantAgentMovesEveryStepAtItsSpeedNotInJerks) {
    focus.transform().setPosition({0, 0, 9}); // beyond the wall: distant
    world.setDetailFocus(&focus);
    NavMeshAgent& agent = addAgent({-7, 0, -5});
    agent.acceleration = 100.0f;
    ASSERT_TRUE(agent.setDestination({7, 0, -5}));
    for (int step = 0; step < 30; ++step)
        crowdStep();
    ASSERT_EQ(world.stats().distantDetail, 1);
    const float perStep = agent.speed * kStep;
    Vector3 before = agent.transform().position();
    for (int step = 0; step < 60; ++step) {
        crowdStep();
        const Vector3 now = agent.transform().position();
        const float moved = planarDistance(now, before);
        EXPECT_GT(moved, 0.8f * perStep) << "step " << step;
        EXPECT_LT(moved, 1.2f * perStep) << "step " << step;
        before = now;
    }
}

TEST_F(NavigationDetailTest, AFocusComponentNamesItsObjectWhileEnabledAndGivesWayToALaterOne) {
    GameObject& first = engine.createObject("First");
    NavigationFocus& firstFocus = first.addComponent<NavigationFocus>();
    EXPECT_EQ(world.detailFocus(), &first);
    firstFocus.setEnabled(false);
    EXPECT_EQ(world.detailFocus(), nullptr) << "disabled, it gives the focus up";
    firstFocus.setEnabled(true);
    EXPECT_EQ(world.detailFocus(), &first);

    GameObject& second = engine.createObject("Second");
    second.addComponent<NavigationFocus>();
    EXPECT_EQ(world.detailFocus(), &second) << "the later one takes it";
    firstFocus.setEnabled(false);
    EXPECT_EQ(world.detailFocus(), &second) << "and keeps it when the first one goes";
    engine.destroy(second);
    runner.step();
    EXPECT_EQ(world.detailFocus(), nullptr);
}

} // namespace
} // namespace platform::testing
