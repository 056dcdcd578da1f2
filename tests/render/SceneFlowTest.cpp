// The game in its window from the first scene through the menu into the first level, set up as
// the game sets itself up: every scene draws, with no GL error. The game's own build list is
// used when it has its scenes; until then the demo's stand-ins.

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GameWindow.h"
#include "platform/render/PngFile.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "tests/render/DemoScene.h"
#include "tests/render/PictureChecks.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace demo {
namespace {

using platform::render::Rgba8Image;
constexpr double kFrame = 1.0 / 60.0;

TEST(SceneFlowTest, FromTheFirstSceneThroughTheMenuIntoTheFirstLevel) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    platform::Engine engine{platform::EngineOptions{1, static_cast<float>(kFrame)}};
    app::LaunchOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "zs-scene-flow";
    options.ads.fillRate = 0.0f; // no ad covers the menu we look at
    ASSERT_TRUE(app::setUpGame(engine, options, std::filesystem::path(ZS_LEVEL_MAPS)));
    const bool gameScenes = engine.scenes().buildIndexOf("Main Menue") >= 0;
    if (!gameScenes) {
        engine.scenes().setBuildList({{"Splash", [](platform::Engine&) {}},
                                      {"Level 1", [](platform::Engine& e) { buildDemoLevel(e, 14); }},
                                      {"Main Menue", [](platform::Engine& e) { buildDemoMenu(e); }}});
        ASSERT_TRUE(engine.scenes().loadScene(0));
    }
    std::string error;
    auto window = platform::render::GameWindow::open(engine, {.vsync = false, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            window->pollEvents();
            engine.runFrame(kFrame);
            if (i + 1 < count) window->present();
        }
        Rgba8Image picture = window->readPixels();
        window->present();
        return picture;
    };
    const auto keep = [](const Rgba8Image& picture, const std::string& name) {
        std::filesystem::create_directories("pictures");
        std::string ignored;
        platform::render::writePng(std::filesystem::path("pictures") / (name + ".png"), picture, ignored);
    };

    // The splash hands over to the menu by itself in the game; the stand-in is loaded by hand.
    frames(gameScenes ? 150 : 10);
    if (!gameScenes) {
        ASSERT_TRUE(engine.scenes().loadScene("Main Menue"));
    }
    const Rgba8Image menu = frames(30);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    keep(menu, "menu");
    auto& ui = *engine.service<platform::UiSystem>();
    for (platform::Widget* widget : ui.widgetsInDrawOrder()) {
        if (auto* button = dynamic_cast<platform::Button*>(widget)) {
            EXPECT_GT(regionStats(menu, ui.screenRect(*button)).spread, 5.0f)
                << button->gameObject().name() << " is drawn";
        }
    }

    ASSERT_TRUE(engine.scenes().loadScene(1));
    const Rgba8Image level = frames(150);
    keep(level, "level-1");
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_GT(regionStats(level, {0, 0, 1280, 720}).spread, 10.0f);
    EXPECT_EQ(window->renderer().glErrors(), 0);
    window.reset();
    engine.shutdown();
    std::error_code ec;
    std::filesystem::remove_all(*options.dataDir, ec);
}

} // namespace
} // namespace demo
