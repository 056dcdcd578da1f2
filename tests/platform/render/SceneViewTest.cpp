// What a frame shows, read from the scene without a GPU: which pass each renderer goes to, the
// camera, the lights the shaders get, and the colours they paint with.

#include "platform/render/SceneView.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/SceneContract.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace platform;
using render::readScene;
using render::SceneView;

// Builds small scenes in an engine of its own. The helpers hand back references, so a test can
// still change an object before readScene looks at it.
class SceneViewTest : public ::testing::Test {
protected:
    Engine engine;

    // Gives every shape a material of its own, so that tinting one leaves the others as they were.
    Renderer& shape(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        GameObject& object = engine.createObject(name, parent);
        object.transform().setPosition(at);
        Renderer& renderer = object.addComponent<MeshRenderer>();
        renderer.meshName = "Box";
        renderer.materials = {std::make_shared<Material>(name)};
        return renderer;
    }
    GameObject& camera() {
        GameObject& object = engine.createObject("Main Camera");
        object.setTag(std::string(scene::kMainCameraTag));
        object.addComponent<CameraController>().fieldOfView = 50.0f;
        return object;
    }
    // The light's colour stays at its default, whose red of 1 lets the tests read the intensity
    // straight from the colour in the view.
    Light& light(LightType type, Vector3 at, float intensity, float range = 10.0f) {
        GameObject& object = engine.createObject("Light");
        object.transform().setPosition(at);
        Light& l = object.addComponent<Light>();
        l.type = type;
        l.intensity = intensity;
        l.range = range;
        return l;
    }
};

// Eight renderers go in: five land in one list each and three drop out. Besides the static flag,
// two things pick the list: whether the object hangs below the camera, and whether its material
// has a _TintColor.
TEST_F(SceneViewTest, EachShownRendererGoesToThePassThatDrawsIt) {
    GameObject& eye = camera();
    shape("Wall", {0, 0, 5}).staticGeometry = true;
    shape("Crate", {1, 0, 5});
    shape("Gun", {0, 0, 0.5f}, &eye.transform());
    Renderer& flash = shape("Flash", {0, 0, 0.9f}, &eye.transform());
    // Of the four channels only alpha is 0.45, so finding that number in the view shows the tint's
    // own alpha came through.
    flash.material()->setColor("_TintColor", {1, 0.8f, 0.5f, 0.45f});
    Renderer& tracer = shape("Tracer", {0, 0, 10});
    tracer.material()->setColor("_TintColor", Color::white());
    // This shape and the next two are left out for different reasons: a disabled component, an
    // inactive object, an empty mesh name.
    shape("Hidden", {0, 0, 5}).setEnabled(false);
    shape("Away", {0, 0, 5}).gameObject().setActive(false);
    Renderer& nameless = shape("Nameless", {0, 0, 5});
    nameless.meshName.clear();

    const SceneView view = readScene(engine);
    ASSERT_TRUE(view.hasCamera);
    EXPECT_EQ(view.camera.fieldOfView, 50.0f);
    EXPECT_EQ(view.staticGeometry.size(), 1u);
    EXPECT_EQ(view.world.size(), 1u) << "the crate; hidden, inactive and shapeless renderers draw nothing";
    EXPECT_EQ(view.worldGlows.size(), 1u) << "the tracer";
    EXPECT_EQ(view.viewModel.size(), 1u) << "the gun, under the camera";
    // An ASSERT, because element 0 is read next and an empty list has none.
    ASSERT_EQ(view.viewModelGlows.size(), 1u);
    EXPECT_FLOAT_EQ(view.viewModelGlows[0].color.a, 0.45f) << "a glow paints with its tint";
}

TEST_F(SceneViewTest, ASurfacePaintsItsBaseColourUnderItsTintAndPickupsShine) {
    camera();
    Renderer& gun = shape("Gun Part", {0, 0, 3});
    gun.material()->setColor("_BaseColor", {0.2f, 0.4f, 0.6f, 1});
    // The two colours multiply: red 0.2 * 0.5 = 0.1 and blue 0.6 * 0.5 = 0.3, the values expected
    // below.
    gun.material()->setColor("_Color", {0.5f, 0.5f, 0.5f, 1}); // shaded
    gun.material()->surface = Surface::Metal;
    gun.material()->patternScale = 0.3f;
    GameObject& pickup = engine.createObject("Pickup");
    // The tag sits on the parent while the renderer is on the child, so a glow on the child shows
    // that the tag counts for what hangs below it.
    pickup.setTag(std::string(scene::kUsableTag));
    shape("Pickup Look", {0, 0, 4}, &pickup.transform());

    const SceneView view = readScene(engine);
    ASSERT_EQ(view.world.size(), 2u);
    // No order is assumed in the list. The gun part is the one with a red below 0.5, since its
    // product is 0.1.
    const auto& part = view.world[0].color.r < 0.5f ? view.world[0] : view.world[1];
    EXPECT_FLOAT_EQ(part.color.r, 0.1f);
    EXPECT_FLOAT_EQ(part.color.b, 0.3f);
    EXPECT_EQ(part.surface, static_cast<float>(Surface::Metal));
    EXPECT_FLOAT_EQ(part.patternScale, 0.3f);
    // Comparing addresses works because `part` is a reference into view.world, not a copy.
    const auto& look = &part == &view.world[0] ? view.world[1] : view.world[0];
    EXPECT_GT(look.glow, 0.0f);
    EXPECT_EQ(part.glow, 0.0f);
}

TEST_F(SceneViewTest, TheBrightestSunAndTheEightLampsNearestTheCameraLightTheFrame) {
    camera();
    light(LightType::Directional, {}, 0.4f).transform().setEulerAngles({90, 0, 0});
    // Turned down by 30 degrees, the forward axis has y = -sin(30) = -0.5. The dimmer sun at 90
    // degrees would give -1, so the direction also tells which of the two was picked.
    light(LightType::Directional, {}, 0.9f).transform().setEulerAngles({30, 0, 0});
    // This lamp and the disabled one after it have a smaller z than the ten below. If either
    // counted, it would take one of the eight places and its red would not be 2.
    light(LightType::Point, {0, 0, 2}, 0.0f); // out, as a faded flash is
    light(LightType::Point, {0, 0, 3}, 1.0f).setEnabled(false);
    // The lamps stand at z 5, 15, 25 and so on up to 95. The eight nearest end at 75, so the limit
    // of 80 below separates them from those at 85 and 95.
    for (int i = 0; i < 10; ++i)
        light(LightType::Point, {0, 0, 5.0f + static_cast<float>(i) * 10.0f}, 2.0f, 4.0f);

    const SceneView view = readScene(engine);
    EXPECT_FLOAT_EQ(view.sunColor.r, 0.9f);
    EXPECT_NEAR(view.sunDirection.y, -0.5f, 1e-4f) << "the sun shines along its forward axis";
    ASSERT_EQ(view.pointLights.size(), 8u);
    for (const render::PointLightView& lamp : view.pointLights)
        EXPECT_LT(lamp.position.z, 80.0f) << "the two farthest are left out";
    EXPECT_FLOAT_EQ(view.pointLights[0].color.r, 2.0f) << "colour times intensity";
}

TEST_F(SceneViewTest, WithoutACameraOrAnEnvironmentTheWorldHasDefaults) {
    shape("Crate", {});
    // Nothing is tagged as the camera and no Environment exists yet, so the fog has to match a
    // default-built Environment.
    SceneView view = readScene(engine);
    EXPECT_FALSE(view.hasCamera) << "the menu draws only its widgets";
    EXPECT_EQ(view.look.fogEnd, Environment{}.fogEnd);

    Environment& look = engine.createObject("Look").addComponent<Environment>();
    look.fogEnd = 35.0f;
    GameObject& tagged = engine.createObject("Menu Camera");
    tagged.setTag(std::string(scene::kMainCameraTag));
    // Read again, because the first view was filled before these two objects existed.
    view = readScene(engine);
    EXPECT_TRUE(view.hasCamera) << "a tagged object without a controller still looks";
    EXPECT_EQ(view.look.fogEnd, 35.0f);
}

} // namespace

// The shadow has to follow the body parts, not the root: both roots stand at z 5, but the fallen
// body lies ahead of its feet.
TEST_F(SceneViewTest, EachZombiesShadowLiesUnderItsBodyStandingOrFallen) {
    camera();
    // Two zombies built alike, one standing, one fallen forward with its feet where they stood.
    const auto zombie = [&](const std::string& name, Vector3 feet, bool fallen) {
        GameObject& root = engine.createObject(name);
        root.setTag(std::string(scene::kFleshTag));
        root.transform().setPosition(feet);
        // Offset of the torso from the feet: 0.9 up when standing, 0.2 up and 0.9 forward when
        // fallen. The head goes 1.8 times as far along the same line.
        const Vector3 body = fallen ? Vector3{0, 0.2f, 0.9f} : Vector3{0, 0.9f, 0};
        // The root already stands at `feet`, yet `feet` is added again because setPosition takes a
        // world position, parent or not.
        shape(name + " Torso", feet + body, &root.transform());
        // A limb tagged as flesh too, as a shot finds it: still one shadow for the zombie.
        shape(name + " Head", feet + body * 1.8f, &root.transform())
            .gameObject()
            .setTag(std::string(scene::kFleshTag));
    };
    zombie("Standing", {2, 0, 5}, false);
    zombie("Fallen", {-2, 0, 5}, true);

    const SceneView view = readScene(engine);
    std::vector<Vector3> shadows;
    // The bodies are made of boxes, so a cylinder in the list is a shadow. Elements 12 to 14 of
    // the model matrix hold its translation.
    for (const auto& item : view.world)
        if (item.mesh == "Cylinder")
            shadows.push_back({item.model.m[12], item.model.m[13], item.model.m[14]});
    ASSERT_EQ(shadows.size(), 2u);
    for (const Vector3& at : shadows) {
        EXPECT_LT(at.y, 0.05f) << "on the floor";
        // The fallen torso is at z 5 + 0.9 = 5.9 and the head at 5 + 0.9 * 1.8 = 6.62; halfway
        // between them is 6.26. The sign of x tells the two zombies apart.
        const float expected = at.x > 0.0f ? 5.0f : 6.26f; // the standing feet; the fallen body
        EXPECT_NEAR(at.z, expected, 0.01f) << "the shadow of the zombie at x " << at.x;
    }
}
