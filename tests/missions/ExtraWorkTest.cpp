/*
 * Checks what each level number makes ExtraWork do: which rule costs the player health, whether
 * the clock stops with it, and when the rules switch themselves off. Each test builds the player,
 * countdown and rules together before anything wakes, then steps frames and reads the damage as
 * hit points lost. Levels 7, 8 and 10 open behind a briefing that holds game time at zero, so
 * tests that need their clock step once and then call MissionPlayFunc. The release tests also fill
 * the list of zombies during the build, as the rules take their reserves from it.
 */
#include "MissionFixture.h"
#include "platform/core/Log.h"

#include <cmath>

namespace missions_testing {
namespace {

using ExtraWorkTest = MissionTest;

// ---- Briefing ----

struct BriefingCase {
    int levelNo;
    bool briefed;
};

class Briefing : public MissionTest, public ::testing::WithParamInterface<BriefingCase> {};

TEST_P(Briefing, ProtectLevelsOpenOnTheBriefingWithTimeStopped) {
    build(GetParam().levelNo, 120.0f);
    // Frames go on being stepped while the time scale is 0, so two seconds are enough to show that
    // a briefed level's clock stays at 120.
    runFor(2.0);
    EXPECT_EQ(briefing->activeSelf(), GetParam().briefed);
    if (GetParam().briefed) {
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        EXPECT_FLOAT_EQ(countdown->totalTime, 120.0f);
    } else {
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        EXPECT_LT(countdown->totalTime, 120.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Briefing,
                         ::testing::Values(BriefingCase{7, true}, BriefingCase{8, true},
                                           BriefingCase{10, true}, BriefingCase{0, false},
                                           BriefingCase{5, false}, BriefingCase{6, false},
                                           BriefingCase{9, false}));

TEST_F(ExtraWorkTest, PlayButtonClosesTheBriefingAndStartsTheClock) {
    build(7, 120.0f);
    // The first frame opens the briefing, so it has to run before Play can close it.
    step();
    rules->MissionPlayFunc();
    EXPECT_FALSE(briefing->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    runFor(1.0);
    EXPECT_NEAR(countdown->totalTime, 119.0f, 1e-3f);
}

// ---- Time rule ----

class TimeRule : public MissionTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimeRule, RunningOutCostsThePlayerTwoHundredOnce) {
    // Less than one 0.02 second frame, so the first frame on a running clock takes it to about
    // -0.01, which is drawn as "-1:00". The rule then sets the time to 0 without drawing it again.
    build(GetParam(), 0.01f);
    step();
    rules->MissionPlayFunc(); // the protect levels wait behind their briefing
    step();
    EXPECT_FLOAT_EQ(damageTaken(), 200.0f);
    EXPECT_EQ(timerText->text, "-1:00"); // drawn before the rule stopped the clock
    EXPECT_FLOAT_EQ(countdown->totalTime, 0.0f);
    EXPECT_FALSE(countdown->enabled());
    EXPECT_FALSE(rules->enabled());
    // The rules are switched off by now, so three more seconds must not charge another 200.
    runFor(3.0);
    EXPECT_FLOAT_EQ(damageTaken(), 200.0f);
    EXPECT_EQ(timerText->text, "-1:00");
}

INSTANTIATE_TEST_SUITE_P(Levels, TimeRule, ::testing::Values(0, 5, 9, 7, 8));

TEST_F(ExtraWorkTest, LevelTenHasNoTimeLimit) {
    build(10, 0.5f);
    step();
    rules->MissionPlayFunc();
    // The clock passes zero after half a second and runs on to about -1.5, with no damage and
    // nothing switched off.
    runFor(2.0);
    EXPECT_FLOAT_EQ(damageTaken(), 0.0f);
    EXPECT_LT(countdown->totalTime, 0.0f);
    EXPECT_TRUE(countdown->enabled());
    EXPECT_TRUE(rules->enabled());
}

TEST_F(ExtraWorkTest, OtherLevelNumbersHaveNoRule) {
    build(3, 0.5f);
    // Level 3 gets both triggers at once, a zombie one unit away and a clock that runs out, and
    // neither costs anything.
    addZombie({1, 0, 0});
    runFor(2.0);
    EXPECT_FLOAT_EQ(damageTaken(), 0.0f);
    EXPECT_TRUE(rules->enabled());
    EXPECT_FALSE(briefing->activeSelf());
}

// ---- Protect rule ----

struct ProtectCase {
    int levelNo;
    // Measured from the mission-rules object, not from the player.
    float distance;
    bool loses;
};

class ProtectRule : public MissionTest, public ::testing::WithParamInterface<ProtectCase> {};

TEST_P(ProtectRule, ZombieInsideTheRadiusLosesTheLevel) {
    const ProtectCase c = GetParam();
    build(c.levelNo, 120.0f);
    // Moved off the origin so that a distance taken from the world's centre or from the player
    // would give a wrong result.
    rulesObject->transform().setPosition({5, 0, 5});
    // An angle of 0.5 radians keeps the distance but spreads it over both axes: 9.0 becomes about
    // 7.9 along x and 4.3 along z. A check of each axis alone would wrongly count that as inside.
    addZombie({5 + c.distance * std::cos(0.5f), 0, 5 + c.distance * std::sin(0.5f)});
    step();
    rules->MissionPlayFunc();
    step();
    EXPECT_FLOAT_EQ(damageTaken(), c.loses ? 200.0f : 0.0f);
    EXPECT_EQ(rules->enabled(), !c.loses);
    // Only the rule of level 8 also stops the clock.
    EXPECT_EQ(countdown->enabled(), !(c.loses && c.levelNo == 8));
}

// The radius itself is outside: 9 for levels 7 and 8, and 4 for level 10, where 8.9 is therefore
// harmless.
INSTANTIATE_TEST_SUITE_P(Radii, ProtectRule,
                         ::testing::Values(ProtectCase{7, 8.9f, true}, ProtectCase{7, 9.0f, false},
                                           ProtectCase{8, 8.9f, true}, ProtectCase{8, 9.0f, false},
                                           ProtectCase{10, 3.9f, true}, ProtectCase{10, 4.0f, false},
                                           ProtectCase{10, 8.9f, false}));

TEST_F(ExtraWorkTest, EveryZombieInReachHitsInTheSameFrame) {
    build(7, 120.0f);
    addZombie({2, 0, 0});
    addZombie({0, 0, -3});
    addZombie({20, 0, 0});
    // Play is not pressed: the distance check runs even behind the briefing. The zombies at 2 and
    // 3 units cost 200 each, the one at 20 nothing, and the rules switch off only after both have
    // counted.
    step();
    EXPECT_FLOAT_EQ(damageTaken(), 400.0f);
    EXPECT_FALSE(rules->enabled());
}

TEST_F(ExtraWorkTest, InactiveZombiesDoNotCount) {
    build(8, 120.0f);
    // Two units away is well inside level 8's radius, so only being inactive keeps this zombie
    // from counting.
    addZombie({2, 0, 0}, false);
    step();
    EXPECT_FLOAT_EQ(damageTaken(), 0.0f);
}

// ---- Release rule ----

class ReleaseRule : public MissionTest {
protected:
    // The zombies start inactive, so being active later means having been released. The list is
    // filled in the configure step, before the rules wake.
    void buildRelease(int zombies) {
        build(6, 120.0f, [&](ExtraWork& work) {
            for (int n = 0; n < zombies; ++n) {
                reserve.push_back(&addZombie({0, 0, 50.0f + static_cast<float>(n)}, false));
                work.ZombiesArray.emplace_back(reserve.back());
            }
        });
    }
    /// Game times of the releases over `seconds`, by array index.
    std::vector<double> releaseTimes(double seconds) {
        // -1 marks a zombie not yet released, so only the first frame that finds it active is
        // recorded.
        std::vector<double> times(reserve.size(), -1.0);
        // Rounded, because a quotient just under a whole number would lose a frame if cut off; 40
        // seconds give 2000 frames.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int f = 0; f < frames; ++f) {
            step();
            for (std::size_t n = 0; n < reserve.size(); ++n)
                if (times[n] < 0 && reserve[n]->activeSelf()) times[n] = now();
        }
        return times;
    }
    // Runs in the same order as ZombiesArray, so one index means the same zombie in both.
    std::vector<GameObject*> reserve;
};

TEST_F(ReleaseRule, ReleasesExactlyFourteenOneByOneThenStops) {
    // Two more than are released, so that stopping at fourteen can be told from running out of
    // zombies.
    buildRelease(16);
    // At worst the first release takes 0.5 seconds and the 13 gaps about 2 each, some 27 in all,
    // so 40 leaves room to see that no more follow.
    const std::vector<double> times = releaseTimes(40.0);
    EXPECT_NEAR(times[0], 0.5, kFrame + 1e-6);
    for (std::size_t n = 1; n < 14; ++n) {
        SCOPED_TRACE(n);
        ASSERT_GT(times[n], 0.0);
        EXPECT_GE(times[n] - times[n - 1], 0.5 - kFrame - 1e-6);
        EXPECT_LE(times[n] - times[n - 1], 2.0 + kFrame + 1e-6);
    }
    EXPECT_LT(times[14], 0.0);
    EXPECT_LT(times[15], 0.0);
    EXPECT_EQ(rules->i, 14);
    EXPECT_FALSE(rules->enabled());
}

TEST_F(ReleaseRule, ShortListReleasesWhatItHasWithAWarning) {
    ScopedLogCapture log;
    buildRelease(5);
    const std::vector<double> times = releaseTimes(20.0);
    for (double time : times)
        EXPECT_GT(time, 0.0);
    EXPECT_FALSE(rules->enabled());
    EXPECT_TRUE(log.contains("list only 5", LogLevel::Warning));
}

TEST_F(ReleaseRule, ZombiesActivationWakesOneByIndex) {
    buildRelease(16);
    // With the rules off and no frame stepped, only the direct call can wake a zombie.
    rules->setEnabled(false);
    rules->ZombiesActivation(3);
    EXPECT_TRUE(reserve[3]->activeSelf());
    EXPECT_FALSE(reserve[2]->activeSelf());
    ScopedLogCapture log;
    // The list holds 0 to 15, so 16 is the first index past its end; it is answered with a
    // warning.
    rules->ZombiesActivation(16);
    EXPECT_TRUE(log.contains("no zombie 16", LogLevel::Warning));
}

} // namespace
} // namespace missions_testing
