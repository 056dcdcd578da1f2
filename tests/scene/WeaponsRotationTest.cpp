// The store's turntable: 20 degrees a second about the world's vertical axis, stopped with time.

#include "scene/WeaponsRotation.h"

#include "platform/core/Quaternion.h"
#include "tests/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// The heading of the model's forward axis on the ground plane, degrees (0 along +z, 90 along +x).
float heading(const Transform& model) {
    const Vector3 forward = model.forward();
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

TEST_F(SceneTest, TheTurntableTurnsTheTiltedModelAboutTheWorldsUpAxisAndStopsWithTime) {
    GameObject& model = engine.createObject("AK47");
    // Tilted on its stand: turning about its own up axis would wobble it.
    model.transform().setRotation(Quaternion::angleAxis(30.0f, Vector3::right()));
    model.addComponent<WeaponsRotation>();
    step();
    const float tiltBefore = model.transform().forward().y;
    const float start = heading(model.transform());

    runFor(1.0);
    EXPECT_NEAR(heading(model.transform()) - start, -20.0f, 0.5f);
    EXPECT_NEAR(model.transform().forward().y, tiltBefore, 1e-4f) << "the tilt is kept";

    engine.time().setTimeScale(0.0f);
    const float stopped = heading(model.transform());
    runFor(1.0);
    EXPECT_FLOAT_EQ(heading(model.transform()), stopped);

    engine.time().setTimeScale(1.0f);
    runFor(0.5);
    EXPECT_NEAR(heading(model.transform()) - stopped, -10.0f, 0.5f);
}

} // namespace
} // namespace scene_testing
