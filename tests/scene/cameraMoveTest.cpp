// The preview camera: turned by the pointer, flown by the movement axes, still without input.

#include "scene/cameraMove.h"

#include "platform/core/Quaternion.h"
#include "tests/scene/SceneFixture.h"

namespace scene_testing {
namespace {

class CameraMoveTest : public SceneTest {
protected:
    // Initialised through makeCamera, which may use the engine because the base class is built
    // first.
    cameraMove& camera = makeCamera();

    cameraMove& makeCamera() {
        GameObject& object = engine.createObject("Preview Camera");
        object.transform().setPosition({1, 2, 3});
        return object.addComponent<cameraMove>();
    }
    Transform& view() { return camera.transform(); }
};

TEST_F(CameraMoveTest, WithoutInputItKeepsItsPlaceAndItsLastTurn) {
    // Three degrees for each unit of pointer movement in a frame: 2 gives X = 6 and -1 gives Y =
    // -3.
    script.setAxis("Mouse X", 2.0f);
    script.setAxis("Mouse Y", -1.0f);
    step();
    script.clear();
    EXPECT_FLOAT_EQ(camera.X, 6.0f);
    EXPECT_FLOAT_EQ(camera.Y, -3.0f);
    const Vector3 place = view().position();
    const Quaternion turn = view().localRotation();

    // A second of frames without input: the angles have to hold their values, and the rotation
    // must not drift or spring back.
    step(50);
    EXPECT_FLOAT_EQ(camera.X, 6.0f);
    EXPECT_FLOAT_EQ(camera.Y, -3.0f);
    EXPECT_EQ(view().position(), place);
    EXPECT_NEAR(Quaternion::angle(view().localRotation(), turn), 0.0f, 1e-3f);
}

TEST_F(CameraMoveTest, YawAboutUpThenPitchAboutLeftWithNoLimitToThePitch) {
    script.setAxis("Mouse X", 10.0f); // 30 degrees a frame
    step(3);
    script.setAxis("Mouse X", 0.0f);
    script.setAxis("Mouse Y", 10.0f);
    step(5); // 150 degrees: past straight up, over onto its back
    script.clear();
    // A further frame after the input is cleared must not add to either angle.
    step();
    EXPECT_FLOAT_EQ(camera.X, 90.0f);
    EXPECT_FLOAT_EQ(camera.Y, 150.0f);
    // The order matters: the pitch is applied in the camera's own frame and the yaw about the
    // vertical. Swapped, the camera would roll.
    const Quaternion expected =
        Quaternion::angleAxis(90.0f, {0, 1, 0}) * Quaternion::angleAxis(150.0f, {-1, 0, 0});
    EXPECT_NEAR(Quaternion::angle(view().localRotation(), expected), 0.0f, 1e-2f);
}

TEST_F(CameraMoveTest, TheMovementAxesFlyItWhereItFacesAtItsSpeed) {
    // Sets the yaw directly; the step then turns the transform before any movement is measured.
    camera.X = 90.0f; // facing +x, its right towards -z
    step();
    script.setAxis("Vertical", 1.0f);
    runFor(0.5); // past the axis' ramp-up
    Vector3 before = view().position();
    step();
    Vector3 moved = view().position() - before;
    // One frame's way is the speed times 0.02 s, all of it along +x because the camera faces
    // there.
    EXPECT_NEAR(moved.x, camera.mSpeed * kFrame, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);

    script.setAxis("Vertical", 0.0f);
    script.setAxis("Horizontal", -1.0f);
    // Half a second also lets the released Vertical axis run out; any rest of it would show up in
    // x.
    runFor(0.5);
    before = view().position();
    step();
    moved = view().position() - before;
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    // Facing +x, right is -z, so a Horizontal of -1 moves the camera towards +z.
    EXPECT_NEAR(moved.z, camera.mSpeed * kFrame, 1e-3f) << "to its left";
}

} // namespace
} // namespace scene_testing
