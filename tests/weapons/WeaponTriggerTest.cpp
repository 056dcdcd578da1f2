// The trigger: single shot, bursts and automatic fire, the fire-mode switch, the refused-shot
// click, the bow's pull and release, and when sprinting lowers the weapon.

#include "tests/weapons/ShootingFixture.h"

namespace weapontest {
namespace {

// The helpers here separate presses from holding, since most tests ask what one press gives and
// what the next one gives after a release.
class TriggerTest : public ShootingTest {
public:
    /// Holds fire for `frames` frames; the rounds that left meanwhile.
    int hold(int frames) {
        // Fire stays held after this returns, so a second hold() continues the same press unless
        // letGo() comes between them.
        input->fireHold = true;
        int shots = 0;
        for (int i = 0; i < frames; ++i)
            shots += stepAndShot() ? 1 : 0;
        return shots;
    }
    /// Lets go of fire for one frame.
    void letGo() {
        // The frame stepped here is not counted for shots; a test that must count every round
        // clears fireHold itself.
        input->fireHold = false;
        step();
    }
    // One frame down and one frame up make a complete press, so calls in a row count as separate
    // presses rather than one long hold.
    void pressFireMode() {
        input->fireModePress = true;
        step();
        input->fireModePress = false;
        step();
    }
};

// ---- Trigger and fire modes ----

TEST_F(TriggerTest, SingleShotFiresOncePerPress) {
    arm([](WeaponBehavior& w) { w.semiAuto = true; });
    EXPECT_EQ(hold(60), 1);
    letGo();
    EXPECT_EQ(hold(60), 1) << "one frame without fire re-arms it";
}

TEST_F(TriggerTest, ABurstOfThreeStopsWithFireHeldAndNeedsARelease) {
    arm([](WeaponBehavior& w) {
        w.burstFire = true;
        w.burstShots = 3;
    });
    // Ninety frames are far more than three rounds need, so a burst that restarted under a held
    // trigger would show up as a count above 3.
    EXPECT_EQ(hold(90), 3);
    EXPECT_FALSE(weapon->burstState);
    letGo();
    EXPECT_EQ(hold(90), 3);
}

TEST_F(TriggerTest, ABurstRunsOutEvenWhenFireIsLetGo) {
    arm([](WeaponBehavior& w) {
        w.burstFire = true;
        w.burstShots = 3;
    });
    // The first round leaves on the very first held frame, which leaves two for the burst to
    // finish by itself.
    EXPECT_EQ(hold(1), 1);
    // The flag is cleared directly instead of through letGo(), whose uncounted frame could hide
    // one of the two remaining rounds.
    input->fireHold = false;
    int shots = 0;
    for (int i = 0; i < 60; ++i)
        shots += stepAndShot() ? 1 : 0;
    EXPECT_EQ(shots, 2);
}

TEST_F(TriggerTest, AutomaticFireGoesOnWhileFireIsHeld) {
    arm();
    // 60 frames divided by 5 frames per shot gives 12.
    EXPECT_EQ(hold(60), 12) << "a shot every fifth frame at the default rate";
}

TEST_F(TriggerTest, TheFireModeCyclesSingleBurstAutomatic) {
    arm([](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.burstAndAuto = true;
        w.semiAuto = true;
    });
    // The click count is cumulative, so the tests take it beforehand and compare differences.
    const int clicks = timesPlayed("Click");
    pressFireMode();
    EXPECT_FALSE(weapon->semiAuto);
    EXPECT_TRUE(weapon->burstFire) << "burst";
    pressFireMode();
    EXPECT_FALSE(weapon->semiAuto);
    EXPECT_FALSE(weapon->burstFire) << "automatic";
    // Automatic reached by way of burst sets 3.5 here, whereas the gun without burstAndAuto in the
    // next test gets 6.5 on leaving single shot.
    EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, 3.5f);
    pressFireMode();
    EXPECT_TRUE(weapon->semiAuto) << "single shot";
    EXPECT_FALSE(weapon->burstFire);
    EXPECT_EQ(timesPlayed("Click") - clicks, 3);
}

TEST_F(TriggerTest, HoldingTheFireModeButtonSwitchesOnce) {
    arm([](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.semiAuto = true;
    });
    input->fireModePress = true;
    // Without burst the button toggles between two modes, so switching on each of ten held frames
    // would end back at single shot and fail the next check.
    step(10);
    EXPECT_FALSE(weapon->semiAuto);
    EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, 6.5f);
    input->fireModePress = false;
    step();
    input->fireModePress = true;
    step();
    EXPECT_TRUE(weapon->semiAuto);
}

TEST_F(TriggerTest, NoFireModeSwitchDuringAReload) {
    arm([](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.semiAuto = true;
        w.bulletsLeft = 10;
    });
    // The reload is under way before the button is pressed, and the press must then leave the mode
    // as it was.
    weapon->startSequence("Reload");
    pressFireMode();
    EXPECT_TRUE(weapon->semiAuto);
}

TEST_F(TriggerTest, AnEmptyGunClicksOncePerPress) {
    // Both counts are zero, so there is nothing to shoot and nothing to reload from.
    arm([](WeaponBehavior& w) {
        w.bulletsLeft = 0;
        w.ammo = 0;
    });
    const int clicks = timesPlayed("Click");
    hold(30);
    EXPECT_EQ(timesPlayed("Click") - clicks, 1);
    letGo();
    hold(30);
    EXPECT_EQ(timesPlayed("Click") - clicks, 2);
}

TEST_F(TriggerTest, UnderWaterAGunThatCannotFireThereClicksOncePerPress) {
    arm([](WeaponBehavior& w) { w.fireableUnderwater = false; });
    movement->holdingBreath = true;
    const int clicks = timesPlayed("Click");
    EXPECT_EQ(hold(30), 0);
    EXPECT_EQ(timesPlayed("Click") - clicks, 1);
    // waterFireState remembers that this press has already clicked; one frame without fire clears
    // it, and the next press clicks again.
    EXPECT_TRUE(weapon->waterFireState);
    letGo();
    EXPECT_FALSE(weapon->waterFireState);
    hold(1);
    EXPECT_EQ(timesPlayed("Click") - clicks, 2);
}

// ---- Pull and release ----

class BowTest : public TriggerTest {
public:
    void armBow() {
        arm(
            [](WeaponBehavior& w) {
                // With doReload off the shots come straight out of ammo, so the bow tests detect a
                // shot by ammo leaving 10. Changing the 10 means changing their loops too.
                w.fireOnRelease = true;
                w.doReload = false;
                w.ammo = 10;
            },
            "Pickup_Bow");
    }
};

TEST_F(BowTest, AHeldPullReleasesOnLettingGoAndShootsHalfASecondLater) {
    armBow();
    input->fireHold = true;
    step();
    EXPECT_TRUE(weapon->fireOnReleaseState) << "the pull starts at once";
    EXPECT_TRUE(modelClips->isPlaying("Pull"));
    // The step above already held fire for one frame, so subtracting kStep makes the pull one
    // second in total.
    seconds(1.0f - kStep);
    EXPECT_NEAR(weapon->fireHoldMult, 1.0f / 3.0f, 0.01f);

    input->fireHold = false;
    step();
    const float released = now();
    EXPECT_FALSE(weapon->fireOnReleaseState);
    EXPECT_FLOAT_EQ(weapon->releaseTimer, released);
    // The time limit ends the loop if no shot comes, so a broken release fails the checks below
    // instead of hanging.
    while (weapon->ammo == 10 && now() < released + 2.0f)
        step();
    // Time advances in whole frames, so the shot may be seen about a frame away from the exact
    // half second.
    EXPECT_NEAR(now() - released, 0.5f, 1.5f * kStep);
    EXPECT_EQ(weapon->ammo, 9);
    EXPECT_NEAR(weapon->fireHoldMult, 1.0f / 3.0f, 0.01f) << "the shot knew how long the pull was";
    EXPECT_FALSE(weapon->doReleaseFire);
}

TEST_F(BowTest, APullHeldPastItsLongestHoldIsFullAndNoMore) {
    // A pull strength past 1 would cut a grenade's fuse below its 0.2 s floor.
    armBow();
    input->fireHold = true;
    // The peak over all frames is kept because the final value alone would miss a strength that
    // rose above 1 and came back.
    float strongest = 0.0f;
    for (int frame = 0; frame * kStep < 4.0f; ++frame) {
        step();
        strongest = std::max(strongest, weapon->fireHoldMult);
    }
    EXPECT_FLOAT_EQ(weapon->fireHoldMult, 1.0f);
    EXPECT_LE(strongest, 1.0f);
}

TEST_F(BowTest, ATapPullsForThePullTimeThenShootsHalfASecondLater) {
    armBow();
    input->fireHold = true;
    step();
    const float pulled = now();
    input->fireHold = false;
    // Fire is already up here, yet the pull state must last out its minimum time before the
    // release begins.
    while (weapon->fireOnReleaseState && now() < pulled + 2.0f)
        step();
    EXPECT_NEAR(now() - pulled, 0.5f, 1.5f * kStep) << "released after the pull time";
    while (weapon->ammo == 10 && now() < pulled + 3.0f)
        step();
    // Half a second of pull plus half a second of release makes 1.0 s; the tolerance is a frame
    // wider because both stages round to frames.
    EXPECT_NEAR(now() - pulled, 1.0f, 2.5f * kStep);
    EXPECT_LT(weapon->fireHoldMult, 0.01f);
}

TEST_F(BowTest, TheOffhandGrenadeIsPulledWhileItsButtonIsHeldAndThrownAfterTheRelease) {
    arm(
        [](WeaponBehavior& w) {
            w.fireOnRelease = true;
            w.doReload = false;
            w.ammo = 3;
            w.weaponNumber = 6;
        },
        "Pickup_Grenade");
    // The number matches the weaponNumber given above, and the inventory's offhand state is set by
    // hand, so the weapon is tested without going through a weapon switch.
    inventory->grenadeWeapon = 6;
    inventory->offhandThrowActive = true;
    inventory->pullGrenadeState = true;
    input->grenadeHold = true;
    step();
    EXPECT_TRUE(weapon->fireOnReleaseState) << "the grenade button pulls";
    EXPECT_FLOAT_EQ((*modelClips)["Pull"].speed, 1.25f) << "an offhand pull is quicker";
    input->grenadeHold = false;
    step();
    EXPECT_FALSE(inventory->pullGrenadeState) << "the button was let go";
    const float pulled = now();
    while (weapon->ammo == 3 && now() < pulled + 3.0f) {
        // Checked before each step, so the thrown flag may not rise while the grenade is still in
        // hand.
        EXPECT_FALSE(inventory->grenadeThrownState);
        step();
    }
    EXPECT_EQ(weapon->ammo, 2);
    EXPECT_TRUE(inventory->grenadeThrownState) << "the inventory may bring back the weapon it interrupted";
}

// ---- When sprinting lowers the weapon ----

struct LowerCase {
    std::string name;
    bool zoomed;
    float meleeSwingDelay;
    bool crouched;
    bool fireHold;
    bool lowered;
};

class SprintLowerTest : public TriggerTest, public ::testing::WithParamInterface<LowerCase> {};

TEST_P(SprintLowerTest, SprintingLowersTheWeaponUnlessSomethingHoldsItUp) {
    const LowerCase& c = GetParam();
    arm([&](WeaponBehavior& w) { w.meleeSwingDelay = c.meleeSwingDelay; });
    player->zoomed = c.zoomed;
    movement->crouched = c.crouched;
    movement->sprintActive = true;
    movement->moving = true;
    movement->inputY = 1.0f;
    input->fireHold = c.fireHold;
    step();
    EXPECT_EQ(weapon->canShoot, !c.lowered);
    // sprintState is false while the weapon is lowered and true while it stays up, so it moves
    // together with canShoot.
    EXPECT_EQ(weapon->sprintState, !c.lowered);
}

// The first row is the plain sprint. BlockingBlade differs from AimingDownTheSights only in its
// nonzero meleeSwingDelay, which is enough to turn the result round: zooming holds up a gun but
// not a blade.
INSTANTIATE_TEST_SUITE_P(Cases, SprintLowerTest,
                         ::testing::Values(LowerCase{"Sprinting", false, 0.0f, false, false, true},
                                           LowerCase{"AimingDownTheSights", true, 0.0f, false, false, false},
                                           LowerCase{"BlockingBlade", true, 0.5f, false, false, true},
                                           LowerCase{"Crouched", false, 0.0f, true, false, false},
                                           LowerCase{"Firing", false, 0.0f, false, true, false}),
                         caseName<LowerCase>);

TEST_F(TriggerTest, AfterASprintTheGunWaitsForItsRecovery) {
    arm();
    movement->sprintActive = true;
    movement->moving = true;
    movement->inputY = 1.0f;
    step();
    // An ASSERT, because the recovery timing below means nothing unless the sprint really lowered
    // the gun.
    ASSERT_FALSE(weapon->canShoot);
    movement->sprintActive = false;
    step();
    EXPECT_FLOAT_EQ(weapon->recoveryTime, now());
    const float recovered = now() + weapon->recoveryTimeAmt;
    input->fireHold = true;
    // The condition does the work: each pass steps one frame and stops at the first shot, or one
    // second after the shot was due.
    while (!stepAndShot() && now() < recovered + 1.0f) {
    }
    EXPECT_NEAR(now(), recovered, 1.5f * kStep);
}

TEST_F(TriggerTest, ClimbingLowersTheGunAndItCannotShoot) {
    arm();
    movement->hideWeapon = true;
    movement->lowerGunForClimb = true;
    // Fire is held for the whole climb, so zero shots means refusal and not a missing trigger
    // pull.
    EXPECT_EQ(hold(30), 0);
    EXPECT_FLOAT_EQ(aim->climbMove, -0.4f);
    EXPECT_FALSE(weapon->canShoot);
}

} // namespace
} // namespace weapontest
