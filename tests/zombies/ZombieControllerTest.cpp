/*
 * Steps a ZombieController at 50 frames a second and checks how it moves between idling, chasing,
 * patrolling, eating, striking, flinching and death. Each test places a zombie at a chosen
 * distance from the player, who stands at the origin unless moved, and sets its starting values in
 * the addZombie callback. Distance matters as much as mode: a player nearer than about 15 m draws
 * the zombie in, so the patrol tests keep the two further apart.
 */
#include "ZombieFixture.h"

#include <cmath>

namespace zombies_testing {
namespace {

class ZombieControllerTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        buildPlayer();
    }

    /// Game times at which the player lost health, over `seconds`.
    std::vector<double> hitTimes(double seconds) {
        std::vector<double> times;
        // Rounding matters because a quotient such as 5.6 / 0.02 can land just under 280 and would
        // lose a frame if cut.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            // Health is compared across a single step, so two hits in one frame would give one
            // entry, stamped with the time after that frame.
            const float before = player->hitPoints;
            step();
            if (player->hitPoints < before) times.push_back(now());
        }
        return times;
    }
};

struct NearCase {
    float distance;
    bool chases;
};

class IdleZombiePulledIn : public ZombieControllerTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(IdleZombiePulledIn, ChasesAtOnceOnlyInsideNearDistance) {
    const NearCase c = GetParam();
    Zombie zombie =
        addZombie({c.distance, 0, 0}, [](ZombieController& z, CharacterDamage&) { z.Idle = true; });
    step();
    ZombieController& z = *zombie.controller;
    if (c.chases) {
        EXPECT_FALSE(z.Idle);
        EXPECT_EQ(z.Target.get(), playerObject);
        EXPECT_EQ(z.AnimationIndex, 5);
        EXPECT_FLOAT_EQ(zombie.agent->speed, 2.0f);
        EXPECT_FALSE(zombie.agent->isStopped());
        EXPECT_LT(Vector3::distance(zombie.agent->destination(), playerObject->transform().position()), 0.3f);
        // The animator gets one more frame to take over the index chosen in the first.
        step();
        EXPECT_EQ(zombie.shown(), 5);
    } else {
        EXPECT_TRUE(z.Idle);
        EXPECT_EQ(z.AnimationIndex, 1);
        EXPECT_FLOAT_EQ(zombie.agent->speed, 0.0f);
        EXPECT_EQ(zombie.shown(), 1);
    }
}

// 14.9 and 15.1 close in on the 15 m limit from both sides, and 5.0 shows that being much nearer
// makes no difference.
INSTANTIATE_TEST_SUITE_P(Distances, IdleZombiePulledIn,
                         ::testing::Values(NearCase{14.9f, true}, NearCase{5.0f, true},
                                           NearCase{15.1f, false}));

TEST_F(ZombieControllerTest, WalkingGaitWhenNearAnimIsTwo) {
    Zombie zombie = addZombie({10, 0, 0}, [&](ZombieController& z, CharacterDamage&) {
        z.NearAnim = 2;
        z.Target = playerObject;
    });
    step(2);
    EXPECT_EQ(zombie.controller->AnimationIndex, 2);
    EXPECT_FLOAT_EQ(zombie.agent->speed, 0.6f);
    EXPECT_EQ(zombie.shown(), 2);
}

TEST_F(ZombieControllerTest, FarPlayerSendsChaserOnPatrolWithAGait) {
    GameObject& first = addObject("Waypoint 0", {-20, 0, -10});
    GameObject& second = addObject("Waypoint 1", {-20, 0, 10});
    Zombie zombie = addZombie({31, 0, 0}, [&](ZombieController& z, CharacterDamage&) {
        z.Target = playerObject;
        z.Waypoints = {&first, &second};
    });
    step();
    ZombieController& z = *zombie.controller;
    EXPECT_TRUE(z.petrolling);
    EXPECT_EQ(z.Target.get(), &first);
    // The patrol gait is drawn at random, so both indices pass, and the speed check below follows
    // whichever came up.
    ASSERT_TRUE(z.AnimationIndex == 2 || z.AnimationIndex == 5) << z.AnimationIndex;
    EXPECT_FLOAT_EQ(zombie.agent->speed, z.AnimationIndex == 2 ? 0.6f : 2.0f);
    // The delay is filled and counted down within the same frame: 15 - 0.02 = 14.98.
    EXPECT_NEAR(z.petrollingdelay, 15.0f - kFrame, 1e-4f);
    EXPECT_EQ(zombie.shown(), z.AnimationIndex);
}

TEST_F(ZombieControllerTest, BetweenNearAndFarTheZombieKeepsItsMode) {
    Zombie chaser =
        addZombie({20, 0, 0}, [&](ZombieController& z, CharacterDamage&) { z.Target = playerObject; });
    Zombie idler = addZombie({0, 0, 25}, [](ZombieController& z, CharacterDamage&) { z.Idle = true; });
    step(5);
    EXPECT_FALSE(chaser.controller->petrolling);
    EXPECT_EQ(chaser.controller->AnimationIndex, 5);
    EXPECT_FLOAT_EQ(chaser.agent->speed, 2.0f);
    EXPECT_TRUE(idler.controller->Idle);
    EXPECT_FALSE(idler.controller->petrolling);
}

struct WaypointCase {
    int current;
    int next;
};

class PatrolWaypoints : public ZombieControllerTest, public ::testing::WithParamInterface<WaypointCase> {};

TEST_P(PatrolWaypoints, ReachedWaypointHandsOverToTheNextAndWraps) {
    const WaypointCase c = GetParam();
    std::vector<GameObject*> points{&addObject("Waypoint 0", {-30, 0, -30}),
                                    &addObject("Waypoint 1", {-30, 0, 30}),
                                    &addObject("Waypoint 2", {30, 0, 30})};
    // From this corner the player is about 68 m or more from both starting points, so nearness
    // cannot break off the patrol.
    playerObject->transform().setPosition({39, 0, -39});
    const Vector3 at =
        points[static_cast<std::size_t>(c.current)]->transform().position() + Vector3{1.5f, 0, 0};
    Zombie zombie = addZombie(at, [&](ZombieController& z, CharacterDamage&) {
        z.petrolling = true;
        z.w = c.current;
        for (GameObject* point : points)
            z.Waypoints.emplace_back(point);
    });
    step();
    EXPECT_EQ(zombie.controller->w, c.next);
    // w moves on in the first frame; Target is checked after a second one, once the new index has
    // been put to use.
    step();
    EXPECT_EQ(zombie.controller->Target.get(), points[static_cast<std::size_t>(c.next)]);
}

INSTANTIATE_TEST_SUITE_P(Loop, PatrolWaypoints, ::testing::Values(WaypointCase{0, 1}, WaypointCase{2, 0}));

TEST_F(ZombieControllerTest, PatrolGaitWalksFiveTimesInNine) {
    playerObject->transform().setPosition({39, 0, 39});
    GameObject& point = addObject("Waypoint", {-20, 0, -20});
    Zombie zombie = addZombie({-20, 0, -20}, [&](ZombieController& z, CharacterDamage&) {
        z.petrolling = true;
        z.Waypoints = {&point};
        z.petrollingdelayLimit = 0.05f;
    });
    int walks = 0;
    int choices = 0;
    for (int i = 0; i < 9000; ++i) {
        step();
        const ZombieController& z = *zombie.controller;
        // A delay of 0.03, the limit of 0.05 less one frame of 0.02, marks a frame in which a gait
        // was just chosen; the others are skipped so that no choice counts twice.
        if (std::fabs(z.petrollingdelay - (0.05f - static_cast<float>(kFrame))) > 1e-5f) continue;
        ++choices;
        if (z.AnimationIndex == 2)
            ++walks;
        else
            EXPECT_EQ(z.AnimationIndex, 5);
    }
    // About three frames use up 0.05 s, so some 3000 choices are expected. With at least 2000 the
    // spread of the ratio is near 0.011, and the 0.03 allowed leaves room for chance.
    ASSERT_GT(choices, 2000);
    EXPECT_NEAR(static_cast<double>(walks) / choices, 5.0 / 9.0, 0.03);
}

TEST_F(ZombieControllerTest, EatingZombieStandsUntilToldToRun) {
    Zombie zombie = addZombie({0, 0, 20}, [&](ZombieController& z, CharacterDamage&) {
        z.ZombieEatingMode = true;
        z.Target = playerObject;
    });
    step(2);
    EXPECT_EQ(zombie.shown(), 7);
    EXPECT_FLOAT_EQ(zombie.agent->speed, 0.0f);
    zombie.controller->MoveTowards = true;
    step();
    EXPECT_EQ(zombie.shown(), 5);
    EXPECT_FLOAT_EQ(zombie.agent->speed, 2.0f);
}

TEST_F(ZombieControllerTest, PlayerComingNearWakesAnEatingZombie) {
    Zombie zombie =
        addZombie({0, 0, 10}, [](ZombieController& z, CharacterDamage&) { z.ZombieEatingMode = true; });
    step();
    EXPECT_FALSE(zombie.controller->ZombieEatingMode);
    EXPECT_EQ(zombie.controller->Target.get(), playerObject);
    step();
    EXPECT_EQ(zombie.shown(), 5);
}

TEST_F(ZombieControllerTest, FirstStrikeAfterHalfASecondThenEveryTwoAndAHalf) {
    Zombie zombie =
        addZombie({2, 0, 0}, [&](ZombieController& z, CharacterDamage&) { z.Target = playerObject; });
    // 5.6 s covers strikes at about 0.5, 3.0 and 5.5 s, and the next would fall at 8.0; at one
    // point each they take 100 down to 97.
    const std::vector<double> hits = hitTimes(5.6);
    ASSERT_EQ(hits.size(), 3u);
    // The timer counts down in float steps, so a wait may take one frame more than its length.
    EXPECT_NEAR(hits[0], 0.5, kFrame + 1e-6);
    EXPECT_NEAR(hits[1] - hits[0], 2.5, 1.5 * kFrame);
    EXPECT_NEAR(hits[2] - hits[1], 2.5, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(player->hitPoints, 97.0f);
    EXPECT_TRUE(zombie.agent->isStopped());
    EXPECT_EQ(zombie.shown(), 3);
}

TEST_F(ZombieControllerTest, LeavingReachDoesNotResetTheStrikeTimer) {
    // A zombie that cannot run after the player keeps the gap the test makes.
    Zombie zombie = addZombie({2, 0, 0}, [&](ZombieController& z, CharacterDamage&) {
        z.Target = playerObject;
        z.ZombieRunSpeed = 0.0f;
    });
    ASSERT_EQ(hitTimes(1.5).size(), 1u); // struck at 0.5 s; 1 s of the next wait gone
    playerObject->transform().setPosition({-8, 0, 0});
    EXPECT_TRUE(hitTimes(3.0).empty());
    EXPECT_NEAR(zombie.controller->DelayForPlayerHealthDecrease, 2.5f, 0.03f);
    playerObject->transform().setPosition({0, 0, 0});
    const std::vector<double> hits = hitTimes(2.0);
    ASSERT_EQ(hits.size(), 1u);
    // The player leaves at 1.5 s with 1.5 s of the 2.5 s wait still to run. The 3 s out of reach
    // do not count, so the strike comes at 4.5 + 1.5 = 6 s; a wait begun afresh would end at 7 s,
    // past the last frame watched.
    EXPECT_NEAR(hits[0], 4.5 + 1.5, 2.5 * kFrame);
}

TEST_F(ZombieControllerTest, KillingHitShowsTheFlinchThenDeathWithoutMoving) {
    Zombie zombie =
        addZombie({10, 0, 0}, [&](ZombieController& z, CharacterDamage&) { z.Target = playerObject; });
    step();
    zombie.hit(100.0f);
    step(2);
    const Vector3 lying = zombie.position();
    EXPECT_EQ(zombie.shown(), 4);
    EXPECT_TRUE(zombie.controller->Death);
    // Two frames and 0.4 s make 0.44 s since the hit, still a flinch; the next 0.2 s bring it to
    // 0.64 s, so the change to death lies between.
    runFor(0.4);
    EXPECT_EQ(zombie.shown(), 4);
    runFor(0.2);
    EXPECT_EQ(zombie.shown(), 6);
    EXPECT_FALSE(zombie.controller->HitedPlayer);
    EXPECT_FLOAT_EQ(zombie.agent->speed, 0.0f);
    runFor(1.0);
    EXPECT_EQ(zombie.shown(), 6);
    EXPECT_LT(Vector3::distance(zombie.position(), lying), 0.05f);
}

TEST_F(ZombieControllerTest, LivingZombieFlinchesThenChasesAgain) {
    // 25 m is outside the 15 m that would wake an idle zombie, so it is the hit that sets it on
    // the player.
    Zombie zombie = addZombie({0, 0, 25}, [](ZombieController& z, CharacterDamage&) { z.Idle = true; });
    step();
    zombie.hit(10.0f);
    step(2);
    EXPECT_EQ(zombie.shown(), 4);
    EXPECT_FALSE(zombie.controller->Idle);
    EXPECT_EQ(zombie.controller->Target.get(), playerObject);
    runFor(0.6);
    EXPECT_FALSE(zombie.controller->HitedPlayer);
    EXPECT_EQ(zombie.shown(), 5);
    EXPECT_FLOAT_EQ(zombie.agent->speed, 2.0f);
}

TEST_F(ZombieControllerTest, DeadZombieLiesFifteenSecondsWithItsCapsuleOff) {
    Zombie zombie =
        addZombie({10, 0, 0}, [&](ZombieController& z, CharacterDamage&) { z.Target = playerObject; });
    step();
    zombie.hit(500.0f);
    step();
    const double died = now();
    // The Ref turns empty when the engine destroys the body, whereas zombie.object is a plain
    // pointer that must not be read after that.
    const Ref<GameObject> body = zombie.object;
    EXPECT_FALSE(zombie.capsule->enabled());
    runFor(14.9 - (now() - died));
    ASSERT_TRUE(body);
    EXPECT_EQ(engine.find("Zombie"), body.get());
    runFor(0.2);
    EXPECT_FALSE(body);
    EXPECT_EQ(engine.find("Zombie"), nullptr);
}

TEST_F(ZombieControllerTest, StrikesHurtThePlayerByDamageToPlayerAsTheZombie) {
    Zombie zombie = addZombie({2, 0, 0}, [&](ZombieController& z, CharacterDamage&) {
        z.Target = playerObject;
        z.DamageToPlayer = 7.0f;
    });
    step();
    // Called directly, one frame in and before the first timed strike at 0.5 s, so exactly one
    // loss of 7 is seen: 100 - 7 = 93.
    zombie.controller->DecreasePlayerHealth();
    EXPECT_FLOAT_EQ(player->hitPoints, 93.0f);
    EXPECT_EQ(zombie.controller->ZombieType.get(), zombie.object);
}

} // namespace
} // namespace zombies_testing
