// Weapon sway: the weapon lags behind a turn by its sway amount and settles while shooting.

#include "platform/kit/SwayController.h"

#include "tests/platform/kit/RigFixture.h"

namespace platform::testing {
namespace {

using SwayControllerTest = RigTest;

TEST_F(SwayControllerTest, TheWeaponLagsBehindTheLookByItsSwayAmount) {
    struct Case {
        bool zoomed;
        float unzoomed, zoomedAmount, expectedScale;
    };
    for (const Case& c :
         {Case{false, 1.0f, 0.2f, 1.0f}, Case{false, 2.0f, 0.2f, 2.0f}, Case{true, 1.0f, 0.2f, 0.2f}}) {
        SCOPED_TRACE(c.expectedScale);
        // Each case gets a rig of its own, so no sway carries over from the one before. The empty
        // TestBody makes the fixture a class that can be created by hand.
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.standingRig();
        one.weapon->settings.swayAmountUnzoomed = c.unzoomed;
        one.weapon->settings.swayAmountZoomed = c.zoomedAmount;
        one.fakePlayer->zoomed = c.zoomed;
        one.controls->state.lookX = 1.0f;
        one.controls->state.lookY = -0.5f;
        one.seconds(1.0f);
        // With the unzoomed amount 2 the yaw settles at -2 times swayScale, and half the look
        // input gives a pitch of -1 times swayScale.
        const float scale = one.sway->swayScale * c.expectedScale;
        EXPECT_NEAR(one.sway->swayYaw(), -1.0f * scale, 0.01f) << "turning right, the weapon lags left";
        EXPECT_NEAR(one.sway->swayPitch(), -0.5f * scale, 0.01f);
    }
}

TEST_F(SwayControllerTest, SwayIsCappedAndSettlesWhileShooting) {
    standingRig();
    controls->state.lookX = 100.0f;
    seconds(1.0f);
    EXPECT_NEAR(sway->swayYaw(), -sway->maxSway, 0.01f);
    // The look input stays at 100, so the weapon comes back to centre because of the shooting and
    // not because the turning stopped.
    weapon->settings.shooting = true;
    seconds(1.5f);
    EXPECT_NEAR(sway->swayYaw(), 0.0f, 1e-3f);
    EXPECT_LT(Vector3::angle(holder->transform().localRotation() * Vector3::forward(), Vector3::forward()),
              0.01f);
}

} // namespace
} // namespace platform::testing
