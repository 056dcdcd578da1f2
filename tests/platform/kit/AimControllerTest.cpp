// Aiming: the weapon's poses for zoom, sprint and backstab, the climbing drop, the sideways sway
// of a turn, the zoom modes the player reads, and the weapon in hand the player is told of.

#include "platform/kit/AimController.h"

#include "tests/platform/kit/RigFixture.h"

#include <algorithm>

namespace platform::testing {
namespace {

using AimControllerTest = RigTest;

// Where the rig puts the weapon holder. Poses, climb and bob are offsets from this place, so the
// expected positions are sums with it.
const Vector3 kHolderRest{0.2f, -0.2f, 0.4f};

TEST_F(AimControllerTest, ZoomModesKeepTheirNumbers) {
    // Scenes and the player's zoom delay go by these numbers.
    EXPECT_EQ(static_cast<int>(ZoomMode::Hold), 0);
    EXPECT_EQ(static_cast<int>(ZoomMode::Toggle), 1);
    EXPECT_EQ(static_cast<int>(ZoomMode::Both), 2);
    EXPECT_EQ(AimController{}.zoomMode, ZoomMode::Hold);
}

// Reloading outranks both zoom and sprint and brings the weapon back to the unzoomed pose.
TEST_F(AimControllerTest, TheWeaponTakesThePoseOfThePlayersState) {
    struct Case {
        const char* state;
        bool zoomed, sprint, reloading, backstab;
        Vector3 pose;
    };
    const Vector3 unzoom{-0.02f, 0, 0}, zoom{0, 0.05f, -0.1f}, sprint{0.1f, -0.1f, 0}, backstab{0, -0.3f, 0};
    for (const Case& c : {Case{"at rest", false, false, false, false, unzoom},
                          Case{"zoomed", true, false, false, false, zoom},
                          Case{"zoomed while reloading", true, false, true, false, unzoom},
                          Case{"sprinting", false, true, false, false, sprint},
                          Case{"sprinting while reloading", false, true, true, false, unzoom},
                          Case{"behind a zombie with a knife", false, false, false, true, backstab}}) {
        SCOPED_TRACE(c.state);
        // Each case gets a rig of its own, so no easing or player state carries over from the one
        // before. RigTest leaves TestBody pure virtual, so an empty one is needed to create it by
        // hand.
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.standingRig();
        WeaponHandling& w = one.weapon->settings;
        w.unzoomPosition = unzoom;
        w.zoomPosition = zoom;
        w.sprintPosition = sprint;
        w.backstabPosition = backstab;
        // The backstab case also gets a swing delay, which makes its weapon a melee one; the
        // others have none.
        w.meleeSwingDelay = c.backstab ? 0.3f : 0.0f;
        one.fakePlayer->zoomed = c.zoomed;
        one.fakePlayer->canBackstab = c.backstab;
        one.aim->reloading = c.reloading;
        one.controls->state.sprintHold = c.sprint;
        one.controls->state.moveY = c.sprint ? 1.0f : 0.0f;
        // Poses are eased in, so the weapon needs time to arrive before it is compared.
        one.seconds(1.0f);
        EXPECT_TRUE(approxEqual(one.aim->posePosition(), c.pose, 1e-3f));
        // For the zoomed case this is (0.2, -0.2, 0.4) + (0, 0.05, -0.1) = (0.2, -0.15, 0.3).
        EXPECT_TRUE(approxEqual(one.holder->transform().localPosition(), kHolderRest + c.pose, 2e-3f))
            << "the holder keeps its place plus the pose";
    }
}

TEST_F(AimControllerTest, PosesEaseAndTheClimbLowersTheWeapon) {
    standingRig();
    weapon->settings.zoomPosition = {0, 0, -0.2f};
    fakePlayer->zoomed = true;
    // Two frames are enough to leave the start but not to arrive, so a pose that jumped to its
    // target would fail here.
    step(2);
    EXPECT_LT(aim->posePosition().z, 0.0f);
    EXPECT_GT(aim->posePosition().z, -0.2f) << "on its way";
    // The zoom pose has no y part, so the drop from -0.2 to -0.6 comes from the climb alone.
    aim->climbMove = -0.4f;
    seconds(1.0f);
    EXPECT_NEAR(holder->transform().localPosition().y, kHolderRest.y - 0.4f, 2e-3f);
}

TEST_F(AimControllerTest, TurningSwaysSidewaysAndSettles) {
    standingRig();
    controls->state.lookX = 2.0f;
    step(10);
    EXPECT_GT(aim->side, 0.3f) << "turning right";
    controls->state.lookX = -2.0f;
    // Twice the frames of the first turn, because the sway has to come back through zero before it
    // can build up on the other side.
    step(20);
    EXPECT_LT(aim->side, -0.3f);
    controls->state.lookX = 0.0f;
    // With no turning input the sway must die out by itself and not hold its last value.
    seconds(1.5f);
    EXPECT_NEAR(aim->side, 0.0f, 1e-3f);
}

TEST_F(AimControllerTest, WalkingBobsTheWeaponByItsBobAmounts) {
    standingRig();
    // Checked first because the bob is read through this reference; without it the weapon would
    // hang still and the later checks would say little about why.
    ASSERT_EQ(aim->BobComponent.get(), bob) << "found on the rig";
    weapon->settings.walkBobAmountX = 1.0f;
    weapon->settings.walkBobAmountY = 1.0f;
    controls->state.moveY = 1.0f;
    // The start values lie beyond the holder's height on either side, about -0.2, so the first
    // sample replaces both.
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 60; ++i) {
        step();
        lowest = std::min(lowest, holder->transform().localPosition().y);
        highest = std::max(highest, holder->transform().localPosition().y);
    }
    // Measured from lowest to highest. With a bob amount of 1, a bob that swings to both sides of
    // rest covers more than one bobScale.
    EXPECT_GT(highest - lowest, aim->bobScale) << "it bobs";
    controls->state.moveY = 0.0f;
    seconds(1.5f);
    EXPECT_NEAR(holder->transform().localPosition().y, kHolderRest.y, 1e-3f) << "and comes to rest";
}

TEST_F(AimControllerTest, TheWeaponDrawnThisFrameReachesThePlayerTheSameFrame) {
    standingRig();
    EXPECT_EQ(fakePlayer->weaponInHand, weapon);
    // A switch during the rig's step (the inventory runs there): simulated by switching before it.
    weapon->gameObject().setActive(false);
    // Parented to the holder like the first weapon. With that one inactive, this is the only
    // active weapon there.
    GameObject& other = engine.createObject("Shotgun", &holder->transform());
    FakeWeapon& shotgun = other.addComponent<FakeWeapon>();
    step();
    EXPECT_EQ(fakePlayer->weaponInHand, &shotgun);
    // With no active weapon left the player must be told so, and not keep a pointer to the last
    // one.
    other.setActive(false);
    step();
    EXPECT_EQ(fakePlayer->weaponInHand, nullptr) << "empty hands";
}

} // namespace
} // namespace platform::testing
