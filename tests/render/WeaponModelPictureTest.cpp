// The seven weapons side by side as a player would see them laid out in the store: each has a
// silhouette of its own (what fills its slot of the picture differs from the others').

#include "content/WeaponModels.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Light.h"
#include "platform/kit/SceneContract.h"
#include "tests/render/PictureChecks.h"
#include "tests/render/WindowFixture.h"

#include <vector>

namespace demo {
namespace {

using namespace platform;

class WeaponModelPictureTest : public WindowTest {};

TEST_F(WeaponModelPictureTest, EveryWeaponHasItsOwnSilhouette) {
    loadScene("Gun Rack", [](Engine& e) {
        Environment& look = e.createObject("Environment").addComponent<Environment>();
        look.skyTop = look.skyHorizon = {0.75f, 0.78f, 0.8f, 1};
        GameObject& sun = e.createObject("Sun");
        sun.transform().setEulerAngles({40, 30, 0});
        Light& light = sun.addComponent<Light>();
        light.type = LightType::Directional;
        GameObject& camera = e.createObject("Camera");
        camera.setTag(std::string(scene::kMainCameraTag));
        camera.transform().setPosition({0, 0, -3.5f});
        for (int slot = 0; slot < 7; ++slot) {
            GameObject& model = e.createObject("Model");
            // Each weapon turned side on, in its own column.
            model.transform().setPosition(
                {(static_cast<float>(slot) - 3.0f) * 0.55f, slot % 2 ? 0.25f : -0.25f, 0});
            model.transform().setEulerAngles({0, -90, 0});
            content::buildWeaponModel(e, model, static_cast<save::WeaponSlot>(slot));
        }
    });
    const auto picture = frames(10);
    keep(picture, "weapons");
    for (int slot = 0; slot < 7; ++slot) {
        // 623 pixels a metre at 3.5 m with a 60 degree view, 720 pixels high.
        const float x = 640.0f + (static_cast<float>(slot) - 3.0f) * 0.55f / 3.5f * 623.5f;
        const float y = 360.0f + (slot % 2 ? -0.25f : 0.25f) / 3.5f * 623.5f;
        EXPECT_GT(regionStats(picture, {x - 20, y - 20, 40, 40}).spread, 8.0f) << "slot " << slot;
    }
}

} // namespace
} // namespace demo
