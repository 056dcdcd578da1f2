// The first-person camera: field of view eased to the zoom of the weapon in hand, kicks easing
// back, the objects it names for the weapons.

#include "platform/kit/CameraController.h"

#include "tests/platform/kit/RigFixture.h"

#include <cmath>

namespace platform::testing {
namespace {

using CameraControllerTest = RigTest;

// Apart from the rig's own set-up nothing is moved here, so these are the values a scene starts
// from.
TEST_F(CameraControllerTest, NamesThePlayerAndTheWeaponsAndIsTheMainCamera) {
    standingRig();
    EXPECT_EQ(cameraController->playerObj.get(), player) << "filled in from the rig";
    EXPECT_EQ(cameraController->weaponObj.get(), holder);
    EXPECT_EQ(CameraController::main(engine), cameraController);
    EXPECT_FALSE(cameraController->thirdPersonActive);
    EXPECT_FALSE(cameraController->rotating);
    EXPECT_EQ(cameraController->zoomDistance, 0.0f);
    EXPECT_EQ(cameraController->currentDistance, 0.0f);
}

TEST_F(CameraControllerTest, FieldOfViewEasesToTheWeaponsZoomAndBack) {
    standingRig();
    const float normal = cameraController->defaultFov;
    EXPECT_FLOAT_EQ(cameraController->fieldOfView, normal);

    fakePlayer->zoomed = true;
    // Three frames are enough for the view to have started narrowing and too few for it to arrive,
    // so both bounds below are strict.
    step(3);
    EXPECT_LT(cameraController->fieldOfView, normal);
    EXPECT_GT(cameraController->fieldOfView, weapon->settings.zoomFOV) << "eases, does not jump";
    // The comparison after this second is for equality, so the easing has to end on the zoom value
    // itself and not merely creep towards it.
    seconds(1.0f);
    EXPECT_FLOAT_EQ(cameraController->fieldOfView, weapon->settings.zoomFOV);

    fakePlayer->zoomed = false;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(cameraController->fieldOfView, normal);
}

TEST_F(CameraControllerTest, TheZoomIsThatOfTheWeaponInHand) {
    standingRig();
    // With the rig's own weapon switched off, the rifle is the active weapon under the holder, so
    // its zoom of 15 has to be the one followed.
    weapon->gameObject().setActive(false);
    GameObject& sniper = engine.createObject("Sniper", &holder->transform());
    FakeWeapon& rifle = sniper.addComponent<FakeWeapon>();
    rifle.settings.zoomFOV = 15.0f;
    fakePlayer->zoomed = true;
    seconds(1.5f);
    EXPECT_FLOAT_EQ(cameraController->fieldOfView, 15.0f);

    struct Case {
        float zoomFOV;
        const char* why;
    };
    // The player stays zoomed through all three cases, so a return to the default view can only
    // come from refusing the value. The first case eases back from 15; the other two start at the
    // default and must not leave it.
    for (const Case& c :
         {Case{0.0f, "no zoom set"}, Case{std::nanf(""), "not a number"}, Case{500.0f, "past 180"}}) {
        rifle.settings.zoomFOV = c.zoomFOV;
        seconds(1.5f);
        EXPECT_FLOAT_EQ(cameraController->fieldOfView, cameraController->defaultFov) << c.why;
    }

    // Both weapons under the holder are now off while the player still asks for zoom.
    sniper.setActive(false); // empty hands
    seconds(1.5f);
    EXPECT_FLOAT_EQ(cameraController->fieldOfView, cameraController->defaultFov);
}

TEST_F(CameraControllerTest, AKickEasesBackToLevel) {
    standingRig();
    camera->transform().setLocalEulerAngles({-8.0f, 5.0f, 0.0f}); // a hit jolts the camera
    step();
    // The jolt turns the view about 9.4 degrees off level, and one frame may take back only part
    // of that. The angle is measured between forward directions, so roll would not show in it.
    EXPECT_GT(Vector3::angle(camera->transform().localRotation() * Vector3::forward(), Vector3::forward()),
              3.0f);
    seconds(1.5f);
    EXPECT_LT(Vector3::angle(camera->transform().localRotation() * Vector3::forward(), Vector3::forward()),
              0.05f);
}

TEST_F(CameraControllerTest, PausedTheViewHolds) {
    standingRig();
    fakePlayer->zoomed = true;
    // The zoom is asked for before the clock stops, and no frame runs in between, so the easing
    // must not have begun at all.
    engine.time().setTimeScale(0.0f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(cameraController->fieldOfView, cameraController->defaultFov);
}

TEST_F(CameraControllerTest, WorldPointsLandOnTheScreenThroughTheFieldOfView) {
    standingRig();
    // Set by hand with no step before the projections, so the easing has no frame in which to pull
    // it back to the default.
    cameraController->fieldOfView = 90.0f;
    const Transform& view = camera->transform();
    const Vector3 ahead = view.position() + view.forward() * 10.0f;
    const Vector2 screen{200.0f, 100.0f};
    struct Case {
        const char* name;
        Vector3 point;
        Vector3 expected;
    };
    // At 90 degrees the view is as tall as it is far; a 2:1 screen is twice as wide.
    const Case cases[] = {
        {"centre", ahead, {100.0f, 50.0f, 10.0f}},
        {"top edge", ahead + view.up() * 10.0f, {100.0f, 100.0f, 10.0f}},
        {"right edge", ahead + view.right() * 20.0f, {200.0f, 50.0f, 10.0f}},
        {"lower left quarter", ahead - view.right() * 10.0f - view.up() * 5.0f, {50.0f, 25.0f, 10.0f}},
        {"behind", view.position() - view.forward() * 3.0f, {100.0f, 50.0f, -3.0f}},
    };
    // For the lower left quarter, 10 units ahead the view reaches 10 up and 20 sideways from its
    // centre. Ten to the left gives x = 100 - 100 * 10 / 20 = 50, and five down gives y = 50 - 50
    // * 5 / 10 = 25.
    for (const Case& c : cases) {
        const Vector3 onScreen = cameraController->worldToScreenPoint(c.point, screen);
        EXPECT_NEAR(onScreen.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(onScreen.y, c.expected.y, 1e-3f) << c.name;
        // The z result is the signed distance along the view, which is how a caller tells a point
        // behind the camera from one ahead: both can land on the same x and y.
        EXPECT_NEAR(onScreen.z, c.expected.z, 1e-3f) << c.name;
    }
}

} // namespace
} // namespace platform::testing
