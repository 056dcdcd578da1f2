#pragma once
// A fresh engine stepped at 60 frames a second, with the UI and the device the kit's fades and
// menus draw on, for the kit's tests.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace platform::testing {

class KitTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    Device& device = engine.provide(std::make_unique<Device>(engine));
    UiSystem& ui = engine.provide(std::make_unique<UiSystem>(engine));
    HeadlessRunner runner{engine};

    void step(int frames = 1) { runner.step(frames); }
    /// Frames until `seconds` of unscaled time have passed.
    void runFor(double seconds) { runner.runFor(seconds); }
    double now() const { return engine.time().unscaledTime(); }
};

} // namespace platform::testing
