#pragma once
// An engine with the game's services and a hidden game window, for tests that look at what the
// player would see. Without a display (DISPLAY unset) the tests are skipped: scripts/test runs
// them under a virtual X server.

#include "platform/core/Engine.h"
#include "platform/render/GameWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TexturePatterns.h"
#include "platform/services/GameServices.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace demo {

class WindowTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    platform::Engine engine{platform::EngineOptions{1, static_cast<float>(kFrame)}};
    platform::GameServices services = platform::provideGameServices(engine);
    std::unique_ptr<platform::render::GameWindow> window;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        window = platform::render::GameWindow::open(
            engine, {.width = 1280, .height = 720, .vsync = false, .hidden = true}, error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->renderer().ready()) << "shaders or font missing";
    }

    void TearDown() override {
        if (window) {
            EXPECT_EQ(window->renderer().glErrors(), 0) << firstGlError();
        }
    }

    std::string firstGlError() const {
        const auto& messages = window->renderer().glErrorMessages();
        return messages.empty() ? std::string() : messages.front();
    }

    /// Loads a scene built by `build` as the game loads its scenes (the navmesh is baked then).
    void loadScene(const std::string& name, std::function<void(platform::Engine&)> build) {
        engine.scenes().setBuildList({{name, std::move(build)}});
        ASSERT_TRUE(engine.scenes().loadScene(0));
    }

    /// Runs frames as the window's loop does, and returns the last one's picture.
    platform::render::Rgba8Image frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->pollEvents();
            engine.runFrame(kFrame);
            if (i + 1 < count) window->present();
        }
        platform::render::Rgba8Image picture = window->readPixels();
        window->present();
        return picture;
    }

    /// Keeps the picture beside the test program, for a person to look at when a test fails.
    void keep(const platform::render::Rgba8Image& picture, const std::string& name);
};

} // namespace demo
