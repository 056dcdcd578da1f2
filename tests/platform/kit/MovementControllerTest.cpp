// The player's legs on the physics world: walking, walls, sprinting, crouching, jumping, falling.

#include "platform/kit/MovementController.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/platform/kit/RigFixture.h"

#include <algorithm>
#include <cmath>

namespace platform::testing {
namespace {

using MovementControllerTest = RigTest;

TEST_F(MovementControllerTest, StandsOnTheFloorAtRest) {
    standingRig();
    step(30);
    EXPECT_TRUE(movement->grounded);
    EXPECT_FALSE(movement->jumping);
    EXPECT_FALSE(movement->moving);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.03f);
    EXPECT_EQ(movement->fallingDistance, 0.0f);
}

TEST_F(MovementControllerTest, WalksWhereThePlayerFaces) {
    standingRig();
    controls->state.moveY = 1.0f;
    seconds(1.0f);
    EXPECT_EQ(movement->inputY, 1.0f);
    EXPECT_TRUE(movement->moving);
    EXPECT_TRUE(movement->grounded);
    // He starts from rest, so one second covers a little less than walkSpeed metres; the 0.4
    // allows for getting up to speed.
    EXPECT_NEAR(playerPosition().z, movement->walkSpeed, 0.4f);
    EXPECT_NEAR(playerPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.03f);

    // Turned to face +x, the same input walks along +x.
    look->setAngles(90.0f, 0.0f); // the look owns the player's turn
    // He has already walked along +z, so the next stretch is measured from here and on x alone.
    const Vector3 from = playerPosition();
    seconds(0.5f);
    EXPECT_GT(playerPosition().x - from.x, 1.5f);

    controls->state.moveY = 0.0f;
    seconds(0.5f);
    EXPECT_FALSE(movement->moving) << "stops once the input is let go";
}

TEST_F(MovementControllerTest, StopsAtAWallAndSlidesAlongIt) {
    floor();
    // The centre is at z = 3 and the depth is 1, so the near face is at 3 - 0.5 = 2.5. The
    // player's origin stays 0.4 short of it, which makes 2.1 the furthest z he may reach.
    box("Wall", {0, 1, 3}, {20, 2, 1}); // its face at z = 2.5
    buildRig();
    step(3);
    controls->state.moveY = 1.0f;
    seconds(2.0f);
    EXPECT_LE(playerPosition().z, 2.5f - 0.4f + 1e-3f) << "never inside the wall";
    EXPECT_GT(playerPosition().z, 2.5f - 0.4f - 0.1f) << "right up against it";
    // The forward input is still held at this point, so the flag cannot be taken from the input
    // alone.
    EXPECT_FALSE(movement->moving) << "pressing against a wall is not moving";
    EXPECT_TRUE(movement->grounded);

    // Walking into it at a slant slides along it.
    controls->state.moveX = 1.0f;
    // The wall is 20 m wide and he starts at its middle, so one second of sliding cannot bring him
    // to its end.
    const float x = playerPosition().x;
    seconds(1.0f);
    EXPECT_GT(playerPosition().x - x, 1.5f);
    EXPECT_LE(playerPosition().z, 2.5f - 0.4f + 1e-3f);
}

TEST_F(MovementControllerTest, SprintsFasterThanItWalksAndCrouchesSlower) {
    struct Case {
        const char* gait;
        bool sprint, crouch;
        float speed;
    };
    // Read for its default speeds alone, so the expected values follow the defaults when those are
    // tuned.
    const MovementController defaults;
    // The last case holds both inputs: crouching wins, so the speed is the crouching one and
    // neither sprint flag comes on.
    for (const Case& c :
         {Case{"walk", false, false, defaults.walkSpeed}, Case{"sprint", true, false, defaults.sprintSpeed},
          Case{"crouch", false, true, defaults.crouchSpeed},
          Case{"sprint while crouched", true, true, defaults.crouchSpeed}}) {
        SCOPED_TRACE(c.gait);
        // Each case on a rig of its own.
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.standingRig();
        one.controls->state = {};
        one.controls->state.moveY = 1.0f;
        one.controls->state.sprintHold = c.sprint;
        one.controls->state.crouchHold = c.crouch;
        // The half second of running up is left out of the measurement, so the metres covered in
        // the next second equal the speed, to within 0.1.
        one.seconds(0.5f); // up to speed
        const float from = one.playerPosition().z;
        one.seconds(1.0f);
        EXPECT_NEAR(one.playerPosition().z - from, c.speed, 0.1f);
        EXPECT_EQ(one.movement->sprintActive, c.sprint && !c.crouch);
        EXPECT_EQ(one.movement->canRun, c.sprint && !c.crouch);
    }
}

TEST_F(MovementControllerTest, SprintNeedsForwardInputAndEndsWhenCancelled) {
    standingRig();
    controls->state.sprintHold = true;
    controls->state.moveY = -1.0f;
    step(2);
    // The two flags differ: canRun goes with the sprint input, while sprintActive needs forward
    // movement as well.
    EXPECT_TRUE(movement->canRun);
    EXPECT_FALSE(movement->sprintActive) << "no sprinting backwards";

    controls->state.moveY = 1.0f;
    step(2);
    EXPECT_TRUE(movement->sprintActive);

    // cancelSprint works as a latch. Setting it ends the sprint, and it stays set until the sprint
    // input has been seen released, so a held key cannot restart the sprint on the next frame.
    movement->cancelSprint = true; // the game, on a pickup
    step(2);
    EXPECT_FALSE(movement->sprintActive);
    EXPECT_FALSE(movement->canRun);
    // Two steps have run since the cancel, so the recorded stop lies at most two steps back; the
    // extra half step absorbs rounding.
    EXPECT_NEAR(movement->sprintStopTime, engine.time().time(), 2.5 * kRigStep);
    EXPECT_TRUE(movement->cancelSprint) << "holds while the sprint input stays held";

    controls->state.sprintHold = false;
    // The release has to last through a step, because the latch is cleared while the controls are
    // being read.
    step();
    EXPECT_FALSE(movement->cancelSprint) << "clears once the sprint input is released";
    controls->state.sprintHold = true;
    step();
    EXPECT_TRUE(movement->sprintActive);
}

TEST_F(MovementControllerTest, ReloadWhileSprintingAsksTheWeaponAndAReloadEndsTheSprint) {
    standingRig();
    controls->state.sprintHold = true;
    controls->state.moveY = 1.0f;
    step(2);
    ASSERT_TRUE(movement->sprintActive);

    // The fake weapon's answer decides the outcome. The reload press stays down over both steps,
    // so the difference between them comes from reloadBegins and not from the input.
    weapon->reloadBegins = false; // a full magazine: no reload
    controls->state.reloadPress = true;
    step();
    EXPECT_TRUE(movement->sprintActive);

    weapon->reloadBegins = true;
    step();
    // The press is let go but sprintHold stays true, which is what keeps the cancelled sprint from
    // coming back in the five steps below.
    controls->releasePresses();
    EXPECT_FALSE(movement->sprintActive);
    EXPECT_TRUE(movement->cancelSprint);
    step(5);
    EXPECT_FALSE(movement->sprintActive) << "no new sprint until the sprint input is released";
}

TEST_F(MovementControllerTest, CrouchesLowersTheCameraAndStandsOnlyWithHeadRoom) {
    standingRig();
    CapsuleCollider& capsule = *movement->capsule;
    controls->state.crouchHold = true;
    step();
    EXPECT_TRUE(movement->crouched);
    EXPECT_FLOAT_EQ(capsule.height, movement->crouchingHeight);
    // The bottom of a capsule is its centre minus half its height, so the centre has to drop by
    // half of the height lost. Losing 0.8 m, for example, lowers the centre by 0.4 and the top by
    // 0.8, and leaves the bottom in place.
    EXPECT_NEAR(capsule.center.y, -(movement->standingHeight - movement->crouchingHeight) / 2, 1e-5f)
        << "the feet stay where they are";
    seconds(1.0f);
    // The camera comes down by the whole height lost, not by half of it, because it is measured
    // from the player's origin, which does not move, and the top of the capsule sinks by that
    // much.
    const float crouchedCam =
        movement->standingCamHeight - (movement->standingHeight - movement->crouchingHeight);
    EXPECT_NEAR(movement->midPos, crouchedCam, 1e-4f);
    EXPECT_NEAR(cameraParent->transform().localPosition().y, crouchedCam, 1e-4f);
    EXPECT_TRUE(movement->grounded);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.03f)
        << "the origin keeps its height; the capsule shrinks down";

    // Crawl under a low beam (its underside 1.4 m up), then let go of crouch under it.
    box("Beam", {0, 1.9f, 3}, {10, 1, 2});
    // The beam covers z = 2 to 4. The two asserts below make sure he really is beneath it before
    // crouch is let go, or the head room check would prove nothing.
    controls->state.moveY = 1.0f;
    seconds(1.5f);
    ASSERT_GT(playerPosition().z, 2.2f);
    ASSERT_LT(playerPosition().z, 3.8f);
    controls->state.moveY = 0.0f;
    controls->state.crouchHold = false;
    seconds(0.5f);
    EXPECT_TRUE(movement->crouched) << "no head room under the beam";

    // Crouch has been released for a while and is not touched again: the wish to stand is tried
    // anew as he walks, and succeeds once he has passed z = 4.
    controls->state.moveY = 1.0f;
    seconds(1.5f);
    EXPECT_FALSE(movement->crouched) << "stands up once out from under it";
    EXPECT_FLOAT_EQ(capsule.height, movement->standingHeight);
    // The camera eases up after the capsule has grown, so it gets a second to arrive.
    seconds(1.0f);
    EXPECT_NEAR(movement->midPos, movement->standingCamHeight, 1e-4f);
}

TEST_F(MovementControllerTest, JumpsToItsHeightAndLandsGrounded) {
    standingRig();
    controls->state.jumpPress = true;
    // The jump starts within the very step that sees the press. The press is released right after
    // it, so it cannot start a second jump on landing.
    step();
    controls->releasePresses();
    EXPECT_FALSE(movement->grounded);
    EXPECT_TRUE(movement->jumping);

    float highest = playerPosition().y;
    int frames = 0;
    // The limit of 300 frames turns a jump that never lands into a failed assert instead of an
    // endless loop.
    while (!movement->grounded && frames < 300) {
        step();
        ++frames;
        highest = std::max(highest, playerPosition().y);
        // On the landing frame both flags change together, so jumping is checked while he is still
        // in the air.
        if (!movement->grounded) {
            EXPECT_TRUE(movement->jumping);
        }
    }
    ASSERT_TRUE(movement->grounded) << "landed";
    EXPECT_FALSE(movement->jumping);
    EXPECT_EQ(movement->fallingDistance, 0.0f);
    EXPECT_NEAR(highest - kStandY, movement->jumpHeight, 0.05f);
    // Up and down at the jump's speed: 2 * sqrt(2 h / g) seconds.
    EXPECT_NEAR(frames * kRigStep, 2.0f * std::sqrt(2.0f * movement->jumpHeight / movement->gravity), 0.05f);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.03f);
    EXPECT_TRUE(fakePlayer->damages.empty()) << "a jump does not hurt";
}

TEST_F(MovementControllerTest, ZoomedJumpsNeedAWeaponThatAllowsThem) {
    standingRig();
    fakePlayer->zoomed = true;
    controls->state.jumpPress = true;
    step();
    EXPECT_TRUE(movement->grounded) << "zoomed: no jump";

    // The jump press is still down from the refused attempt, so the weapon's setting is the one
    // thing that has changed.
    weapon->settings.canJumpZoom = true;
    step();
    EXPECT_TRUE(movement->jumping);
}

TEST_F(MovementControllerTest, FallsAndLongFallsHurt) {
    struct Case {
        float dropHeight;
        float damage;
    };
    const MovementController defaults;
    // Damage is 10 points for each metre beyond the threshold, and none below it. A threshold of
    // 5, for example, would make the 9 m drop cost (9 - 5) * 10 = 40.
    for (const Case& c : {Case{3.0f, 0.0f}, Case{9.0f, (9.0f - defaults.fallDamageThreshold) * 10.0f}}) {
        SCOPED_TRACE(c.dropHeight);
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.floor();
        one.buildRig({0, kStandY + c.dropHeight, 0});
        one.step();
        EXPECT_FALSE(one.movement->grounded);
        EXPECT_FALSE(one.movement->jumping) << "falling is not jumping";
        // fallingDistance goes back to zero on landing, so the greatest value has to be collected
        // while he falls.
        float deepest = 0.0f;
        for (int i = 0; i < 300 && !one.movement->grounded; ++i) {
            one.step();
            deepest = std::max(deepest, one.movement->fallingDistance);
        }
        ASSERT_TRUE(one.movement->grounded);
        // The last frame's fall lands; it counts for the damage, not for the flag seen before.
        const float lastFrame = std::sqrt(2.0f * one.movement->gravity * c.dropHeight) * kRigStep;
        EXPECT_NEAR(deepest, c.dropHeight, lastFrame + 0.02f);
        EXPECT_NEAR(one.playerPosition().y, kStandY, 0.03f);
        // At 10 points a metre, the tolerance of 0.6 stands for 6 cm of fall, lost or gained by
        // moving in whole steps.
        EXPECT_NEAR(one.fakePlayer->totalDamage(), c.damage, 0.6f);
        // A fall has no attacker to blame, so the damage must come with a null one. For the short
        // drop the list may be empty and the loop checks nothing.
        for (const FakePlayer::Damage& d : one.fakePlayer->damages)
            EXPECT_EQ(d.attacker, nullptr);
    }
}

TEST_F(MovementControllerTest, StepsUpLowLedgesButNotHighOnes) {
    floor();
    // Both boxes start at z = 2 and stand on the floor, side by side at x = -2 and x = 2, so each
    // can be walked at in a lane of its own.
    box("Kerb", {-2, 0.15f, 3}, {2, 0.3f, 2}); // 0.3 m: walked up
    box("Crate", {2, 0.3f, 3}, {2, 0.6f, 2});  // 0.6 m: a wall
    buildRig({-2, kStandY, 0});
    step(3);
    controls->state.moveY = 1.0f;
    // Long enough to step up and short enough to stop before the kerb ends at z = 4; the bounds on
    // z confirm that he is still over it when his height is checked.
    seconds(0.8f);
    EXPECT_GT(playerPosition().z, 2.5f);
    EXPECT_LT(playerPosition().z, 3.6f);
    EXPECT_NEAR(playerPosition().y, kStandY + 0.3f, 0.04f) << "on the kerb";
    EXPECT_TRUE(movement->grounded);

    // He is moved straight to the crate's lane. Three steps without input let him settle there
    // before he walks again.
    player->transform().setPosition({2, kStandY, 0});
    controls->state.moveY = 0.0f;
    step(3);
    controls->state.moveY = 1.0f;
    seconds(1.5f);
    // The crate's face is at z = 2, so with 0.4 kept clear his origin ends at 1.6.
    EXPECT_LT(playerPosition().z, 2.0f - 0.4f + 1e-3f) << "stopped at the crate";
    EXPECT_NEAR(playerPosition().y, kStandY, 0.04f);
}

TEST_F(MovementControllerTest, WalksOffAnEdgeAndLandsBelow) {
    // The ledge reaches from z = -2 to 2, so he starts over its middle and leaves it on the +z
    // side.
    box("Ledge", {0, 1.5f, 0}, {4, 1, 4}); // top at 2 m
    floor();
    buildRig({0, 2.0f + kStandY, 0});
    step(3);
    ASSERT_TRUE(movement->grounded);
    controls->state.moveY = 1.0f;
    bool leftGround = false;
    for (int i = 0; i < 180; ++i) {
        step();
        // Remembers any frame off the ground, since he is grounded both before the edge and after
        // landing and the end state alone would not show the fall.
        leftGround = leftGround || !movement->grounded;
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(movement->grounded);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.03f);
    // The drop of 2 m is below the height at which falls begin to hurt.
    EXPECT_TRUE(fakePlayer->damages.empty());
}

TEST_F(MovementControllerTest, DeadOrRestartingPlayersControlsAreNotRead) {
    standingRig();
    fakePlayer->hitPoints = 0.0f;
    controls->state.moveY = 1.0f;
    controls->state.sprintHold = true;
    // Forward is held at 1, so a zero that survives the half second shows that the controls were
    // not copied into inputY.
    movement->inputY = 0.0f; // the game zeroes it on death
    movement->cancelSprint = true;
    seconds(0.5f);
    EXPECT_EQ(movement->inputY, 0.0f);
    EXPECT_FALSE(movement->canRun);
    EXPECT_NEAR(playerPosition().z, 0.0f, 1e-3f);

    // Health is restored so that the restarting flag alone has to hold him still; otherwise this
    // part would pass for the same reason as the first.
    fakePlayer->hitPoints = 100.0f;
    fakePlayer->restarting = true;
    seconds(0.5f);
    EXPECT_NEAR(playerPosition().z, 0.0f, 1e-3f);
    EXPECT_TRUE(movement->cancelSprint) << "left as the game set it";
}

TEST_F(MovementControllerTest, BulletTimeMovesFaster) {
    standingRig();
    // The multiplier applies to the ordinary walking speed, so the measured second covers twice
    // walkSpeed. The half second before it is left out, as he is still speeding up.
    movement->moveSpeedMult = 2.0f;
    controls->state.moveY = 1.0f;
    seconds(0.5f);
    const float from = playerPosition().z;
    seconds(1.0f);
    EXPECT_NEAR(playerPosition().z - from, 2.0f * movement->walkSpeed, 0.15f);
}

TEST_F(MovementControllerTest, NothingMovesWhileTimeStandsStill) {
    standingRig();
    controls->state.moveY = 1.0f;
    // He has to be walking before time stops, or a flag that keeps its value could not be told
    // from one that was never set.
    seconds(0.5f);
    const Vector3 at = playerPosition();
    ASSERT_TRUE(movement->moving);
    engine.time().setTimeScale(0.0f);
    controls->state.jumpPress = true;
    seconds(0.5f);
    // Compared exactly and without a tolerance: with no time passing, not even a small correction
    // against the floor may move him. The jump press is ignored too, as he stays grounded.
    EXPECT_EQ(playerPosition(), at);
    EXPECT_TRUE(movement->moving) << "the flags keep their values";
    EXPECT_TRUE(movement->grounded);
}

TEST_F(MovementControllerTest, HideWeaponClearsWhenTheWeaponHasAmmunitionAgainOrChanges) {
    standingRig();
    EXPECT_EQ(fakePlayer->weaponInHand, weapon) << "the player hears of the weapon in hand";
    weapon->ammo = 0;
    movement->hideWeapon = true;
    // The step with the magazine still empty comes first, to show that the flag is not simply
    // cleared each frame.
    step();
    EXPECT_TRUE(movement->hideWeapon) << "still empty";
    weapon->ammo = 2;
    step();
    EXPECT_FALSE(movement->hideWeapon);

    // The old weapon is left empty, so its own ammunition cannot be what clears the flag.
    weapon->ammo = 0;
    movement->hideWeapon = true;
    // The weapon in hand is found among the active ones under the holder, so the old one is
    // switched off before the new one is added.
    weapon->gameObject().setActive(false);
    GameObject& grenade = engine.createObject("Frag Grenade", &holder->transform());
    FakeWeapon& other = grenade.addComponent<FakeWeapon>();
    step();
    EXPECT_FALSE(movement->hideWeapon) << "a switch shows the new weapon";
    EXPECT_EQ(fakePlayer->weaponInHand, &other);
}

TEST_F(MovementControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{30.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.floor();
        // A slab 10 m long rising towards +z from z = 2, its top meeting the floor there.
        const float angle = c.degrees * math::kDegToRad;
        // Half the length of the slab, split into height and run. At 30 degrees that is 5 * 0.5 =
        // 2.5 up and 5 * 0.866 = 4.33 along. The centre is lowered by half the thickness measured
        // straight down through the tilt, 0.1 / 0.866 = 0.115, so that the top surface and not the
        // middle passes through the floor line at z = 2.
        const float halfRise = 5.0f * std::sin(angle), halfRun = 5.0f * std::cos(angle);
        BoxCollider& ramp =
            one.box("Ramp", {0, halfRise - 0.1f / std::cos(angle), 2.0f + halfRun}, {4, 0.2f, 10});
        // The negative angle about the right axis lifts the +z end. A positive one would sink that
        // end into the floor and leave nothing to climb.
        ramp.transform().setRotation(Quaternion::angleAxis(-c.degrees, Vector3::right()));
        one.buildRig();
        one.step(3);
        one.controls->state.moveY = 1.0f;
        one.seconds(2.0f);
        if (c.climbs) {
            EXPECT_GT(one.playerPosition().y, kStandY + 1.5f) << "up the slope";
            EXPECT_TRUE(one.movement->grounded);
        } else {
            // Stepping up may still lift him onto the foot of the slope by as much as a ledge
            // would, so the height limit is stepOffset and not zero.
            EXPECT_LT(one.playerPosition().y, kStandY + one.movement->stepOffset + 0.05f) << "too steep";
            EXPECT_LT(one.playerPosition().z, 2.5f);
        }
    }
}

TEST_F(MovementControllerTest, PlacedIntoTheFloorHeStandsOnItAndWalks) {
    struct Case {
        float y;
        const char* why;
    };
    // At 0.9 the capsule just touches the floor and at 0.75 it starts 15 cm inside. Both must end
    // at the same standing height within two steps.
    for (const Case& c : {Case{0.9f, "touching the floor"}, Case{0.75f, "sunk into it"}}) {
        SCOPED_TRACE(c.why);
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.floor();
        one.buildRig({0, c.y, 0});
        one.step(2);
        EXPECT_NEAR(one.playerPosition().y, kStandY, 0.01f);
        one.controls->state.moveY = 1.0f;
        one.seconds(0.5f);
        // Overlapping the floor at the start must not count as being blocked sideways, or he would
        // stand at the right height and be stuck there.
        EXPECT_GT(one.playerPosition().z, 1.5f);
        EXPECT_TRUE(one.movement->grounded);
    }
}

TEST_F(MovementControllerTest, SomethingPressedIntoHimShovesHimOutAndStopsHim) {
    standingRig();
    // His side reaches x = 0.4 and the box begins at 0.5 - 0.3 = 0.2, so they overlap by 0.2.
    // Pushed out to the left, his origin belongs at 0.2 - 0.4 = -0.2.
    box("Pressing", {0.5f, 0.9f, 0}, {0.6f, 0.6f, 0.6f}); // into his right side, its face at x = 0.2
    controls->state.moveX = 1.0f;
    seconds(0.5f);
    EXPECT_LE(playerPosition().x, 0.2f - 0.4f + 1e-3f) << "out of it, and not walking back in";
    // The lower bound keeps the push short: he ends within 5 cm of the box and is not thrown clear
    // of it.
    EXPECT_GT(playerPosition().x, 0.2f - 0.4f - 0.05f);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.01f) << "not lifted onto it";
    controls->state.moveX = -1.0f;
    seconds(0.5f);
    EXPECT_LT(playerPosition().x, -1.0f) << "free to step away";
}

TEST_F(MovementControllerTest, LayersSwitchedOffFromThePlayersDoNotStopHim) {
    struct Case {
        bool switchedOff;
        bool passes;
    };
    // The first case leaves the layers colliding and shows that the wall does stop him, so passing
    // through in the second can be put down to the switch.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.switchedOff);
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.floor();
        BoxCollider& wall = one.box("Zombie Wall", {0, 1, 3}, {20, 2, 1});
        wall.gameObject().setLayer(13);
        one.world.ignoreLayerCollision(kPlayerLayer, 13, c.switchedOff);
        one.buildRig();
        one.step(3);
        one.controls->state.moveY = 1.0f;
        one.seconds(2.0f);
        // The wall fills z = 2.5 to 3.5, so a position beyond 3.5 means he went through it; a
        // blocked player stays near 2.1.
        EXPECT_EQ(one.playerPosition().z > 3.5f, c.passes);
    }
}

} // namespace
} // namespace platform::testing
