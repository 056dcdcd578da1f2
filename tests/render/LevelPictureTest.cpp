// A level as the player sees it in the window: the world, the weapon in hand, the HUD.

#include "platform/core/GameObject.h"
#include "platform/ui/UiSystem.h"
#include "tests/render/DemoScene.h"
#include "tests/render/PictureChecks.h"
#include "tests/render/WindowFixture.h"

namespace demo {
namespace {

class LevelPictureTest : public WindowTest {};

TEST_F(LevelPictureTest, DrawsTheLevel) {
    loadScene("Demo Level", [](platform::Engine& e) { buildDemoLevel(e, 6); });
    const auto picture = frames(150);
    keep(picture, "level");
    EXPECT_GT(regionStats(picture, {0, 0, 1280, 720}).spread, 10.0f);
    services.ui.click("Pause Button");
    keep(frames(2), "pause");
}

} // namespace
} // namespace demo
