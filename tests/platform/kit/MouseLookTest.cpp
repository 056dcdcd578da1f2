// The player's look: turning and pitching with the look axes, limits, zoom, recoil easing back.

#include "platform/kit/MouseLook.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "tests/platform/kit/RigFixture.h"

#include <cmath>

namespace platform::testing {
namespace {

using MouseLookTest = RigTest;

// Heading in degrees with +z as 0 and +x as +90. atan2 folds it into -180 to 180, so it can be
// compared directly with inputX only while the expected turn stays inside that range.
float yawOf(const Transform& t) {
    return std::atan2(t.forward().x, t.forward().z) * math::kRadToDeg;
}
// Elevation in degrees, positive when looking up. Dividing by the horizontal length of the forward
// vector keeps it independent of the heading, so turn and pitch can be checked apart.
float pitchUpOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * math::kRadToDeg;
}

TEST_F(MouseLookTest, LookAxesTimesSensitivityTurnThePlayerAndPitchTheView) {
    struct Case {
        float sensitivity, lookX, lookY;
    };
    // Three frames of input add up: the first case gives 3 * 1 * 4 = 12 degrees of turn and 3 *
    // 0.5 * 4 = 6 of pitch, the second -6 and -3, the third 15 and 30.
    for (const Case& c : {Case{4.0f, 1.0f, 0.5f}, Case{1.0f, -2.0f, -1.0f}, Case{10.0f, 0.5f, 1.0f}}) {
        SCOPED_TRACE(c.sensitivity);
        // A rig of its own for each case, so that angles do not add up across cases. TestBody is
        // pure virtual in the gtest base class and needs a body before the fixture can be made as
        // a local.
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.standingRig();
        one.look->sensitivity = c.sensitivity;
        one.controls->state.lookX = c.lookX;
        one.controls->state.lookY = c.lookY;
        one.step(3);
        // With the axes at zero the fourth step adds nothing, so the sums still hold exactly three
        // frames of input when the transforms are compared with them.
        one.controls->state.lookX = one.controls->state.lookY = 0.0f;
        one.step();
        EXPECT_NEAR(one.look->inputX, 3 * c.lookX * c.sensitivity, 1e-3f);
        EXPECT_NEAR(one.look->inputY, 3 * c.lookY * c.sensitivity, 1e-3f);
        EXPECT_NEAR(yawOf(one.player->transform()), one.look->inputX, 1e-2f) << "the player turns";
        EXPECT_NEAR(pitchUpOf(one.camera->transform()), one.look->inputY, 1e-2f) << "the view pitches";
        EXPECT_NEAR(pitchUpOf(one.player->transform()), 0.0f, 1e-3f) << "the body stays upright";
    }
}

TEST_F(MouseLookTest, PitchStopsAtItsLimits) {
    standingRig();
    controls->state.lookY = -100.0f;
    step(2);
    EXPECT_FLOAT_EQ(look->inputY, look->minimumY);
    controls->state.lookY = 100.0f;
    step(2);
    EXPECT_FLOAT_EQ(look->inputY, look->maximumY);
    EXPECT_NEAR(pitchUpOf(camera->transform()), look->maximumY, 0.05f);
}

TEST_F(MouseLookTest, ZoomedTheWeaponsZoomSensitivityApplies) {
    standingRig();
    weapon->settings.zoomSensitivity = 0.25f;
    look->sensitivity = 4.0f;
    fakePlayer->zoomed = true;
    controls->state.lookX = 1.0f;
    step();
    // The two sensitivities multiply: 1 * 4 * 0.25 = 1 degree for the frame, where the unzoomed
    // look would turn by 4.
    EXPECT_NEAR(look->inputX, 1.0f, 1e-4f);
}

TEST_F(MouseLookTest, RecoilKicksTheViewAndEasesBackToTheAim) {
    standingRig();
    // The aim is 10 degrees up and the recoil adds 5, so the view starts near 15. The bounds of 14
    // and 1.5 below leave room for the easing that one frame may already have done.
    look->setAngles(0.0f, 10.0f);
    look->recoilY = 5.0f;
    look->recoilX = 2.0f;
    step();
    EXPECT_GT(pitchUpOf(camera->transform()), 14.0f) << "the kick raises the view";
    EXPECT_GT(yawOf(player->transform()), 1.5f);
    const float early = look->recoilY;
    // Part of the recoil must be left after a quarter of a second: it eases out over time and does
    // not snap back.
    seconds(0.25f);
    EXPECT_LT(look->recoilY, early);
    EXPECT_GT(look->recoilY, 0.0f);
    seconds(1.0f);
    EXPECT_NEAR(look->recoilY, 0.0f, 1e-3f);
    EXPECT_NEAR(look->recoilX, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(look->inputY, 10.0f) << "recoil is not part of the aim";
    EXPECT_NEAR(pitchUpOf(camera->transform()), 10.0f, 0.01f);
    EXPECT_NEAR(yawOf(player->transform()), 0.0f, 0.01f);
}

TEST_F(MouseLookTest, DeadPlayersAndPausedGamesDoNotLook) {
    standingRig();
    controls->state.lookX = 1.0f;
    fakePlayer->hitPoints = 0.0f;
    step(3);
    EXPECT_FLOAT_EQ(look->inputX, 0.0f);

    fakePlayer->hitPoints = 100.0f;
    // lookX has been held at 1 since the start, so the frozen clock alone keeps the angle at zero
    // here, and the same input turns the player as soon as the scale is 1 again.
    engine.time().setTimeScale(0.0f);
    step(3);
    EXPECT_FLOAT_EQ(look->inputX, 0.0f);
    engine.time().setTimeScale(1.0f);
    step();
    EXPECT_GT(look->inputX, 0.0f);
}

TEST_F(MouseLookTest, BadLookInputIsIgnoredAndDeadZoneAimingStaysOff) {
    standingRig();
    fakePlayer->deadzoneAiming = true;
    ScopedLogCapture log;
    // Any sum with a NaN is NaN, so a single bad frame let into inputX would spoil the angle for
    // good. It has to be dropped before it is added.
    controls->state.lookX = std::nanf("");
    step();
    EXPECT_FLOAT_EQ(look->inputX, 0.0f);
    EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
    EXPECT_FALSE(look->dzAiming);
    EXPECT_FALSE(fakePlayer->deadzoneAiming) << "the player mirrors the look's dead-zone aiming";
}

} // namespace
} // namespace platform::testing
