/*
 * Switches on copies of one explosion template and follows their glow, light and size over time.
 * Each copy has to fade its own material, because one shared with the template would dim the
 * template and every later blast.
 */
#include "platform/kit/FlareFade.h"

#include "platform/core/GameObject.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "tests/platform/kit/KitTestScene.h"

#include <memory>

namespace platform::testing {
namespace {

using FlareFadeTest = KitTest;

TEST_F(FlareFadeTest, EachCopySwellsAndFadesItsOwnGlowAndLightThenGoesOut) {
    GameObject& blast = engine.createObject("Explosion");
    Renderer& ball = blast.addComponent<MeshRenderer>();
    ball.meshName = "Sphere";
    ball.materials = {std::make_shared<Material>("Fire Ball")};
    ball.material()->setColor("_TintColor", {1, 0.5f, 0.2f, 1});
    Light& light = blast.addComponent<Light>();
    light.intensity = 8.0f;
    FlareFade& fade = blast.addComponent<FlareFade>();
    fade.lifetime = 0.5f;
    fade.growth = 3.0f;
    // The template is switched off before it is copied, so each copy starts its life only when it
    // is switched on.
    blast.setActive(false);

    GameObject& first = engine.instantiate(blast);
    first.setActive(true);
    runFor(0.25);
    // Half way through, the scale is 1 + (3 - 1) * 0.5 = 2 and the tint's alpha is 0.5, while the
    // light falls with the square: 8 * 0.5 * 0.5 = 2.
    EXPECT_NEAR(first.getComponent<Light>()->intensity, 2.0f, 0.5f) << "a quarter at half time";
    EXPECT_NEAR(first.getComponent<Renderer>()->material()->getColor("_TintColor").a, 0.5f, 0.06f);
    EXPECT_NEAR(first.transform().localScale().x, 2.0f, 0.15f);
    EXPECT_EQ(ball.material()->getColor("_TintColor").a, 1.0f) << "the template keeps its glow";

    GameObject& second = engine.instantiate(blast);
    second.setActive(true);
    step();
    EXPECT_GT(second.getComponent<Renderer>()->material()->getColor("_TintColor").a, 0.9f)
        << "a second blast starts bright";
    // The first copy is now past its lifetime of 0.5.
    runFor(0.5);
    EXPECT_FALSE(first.getComponent<Renderer>()->enabled());
    EXPECT_FALSE(first.getComponent<Light>()->enabled());
}

} // namespace
} // namespace platform::testing
