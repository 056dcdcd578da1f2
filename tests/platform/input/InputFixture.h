#pragma once
// An engine stepped at 60 frames a second with a device (1280x720 screen), a UI and the touch
// controls, and a scripted source. The controls are provided after the runner, so what a test
// scripts before a step is read in that step.

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <memory>

namespace input_test {

using namespace platform;

class InputTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessRunner runner{engine};
    Device& device = engine.provide(std::make_unique<Device>(engine));
    UiSystem& ui = engine.provide(std::make_unique<UiSystem>(engine));
    TouchControls& controls = engine.provide(std::make_unique<TouchControls>(engine));
    ScriptedControls& script = controls.addSource(std::make_unique<ScriptedControls>());

    void step(int frames = 1) { runner.step(frames); }

    /// "d" went down, "h" held, "u" went up: the button's three readings of this frame.
    std::string edges(std::string_view button) const {
        std::string reading;
        if (controls.getButtonDown(button)) reading += "d";
        if (controls.getButton(button)) reading += "h";
        if (controls.getButtonUp(button)) reading += "u";
        return reading.empty() ? "-" : reading;
    }
};

} // namespace input_test
