#pragma once
// A small menu scene for the UI tests: an engine with a device (1280x720 unless a test says
// otherwise) and a UiSystem, a canvas root, and a menu component whose handlers write down each
// call with its argument.

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui_test {

using namespace platform;

/// Handlers as a menu declares them; each call is noted as "Name(argument)".
class MenuRecorder : public Component {
public:
    std::vector<std::string> calls;

    void PlayFunc(const std::string& index) { calls.push_back("PlayFunc(" + index + ")"); }
    void LevelsFunc(int level) { calls.push_back("LevelsFunc(" + std::to_string(level) + ")"); }
    void PauseFunc() { calls.push_back("PauseFunc()"); }
    void MusicFunc(float value) { calls.push_back("MusicFunc(" + std::to_string(value) + ")"); }
    void ToggleValue(int on) { calls.push_back("ToggleValue(" + std::to_string(on) + ")"); }

    const HandlerTable* handlers() const override {
        static const auto table = HandlerTable::of<MenuRecorder>({
            {"PlayFunc", &MenuRecorder::PlayFunc},
            {"LevelsFunc", &MenuRecorder::LevelsFunc},
            {"PauseFunc", &MenuRecorder::PauseFunc},
            {"MusicFunc", &MenuRecorder::MusicFunc},
            {"ToggleValue", &MenuRecorder::ToggleValue},
        });
        return &table;
    }

    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class UiTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessRunner runner{engine};
    Device& device = engine.provide(std::make_unique<Device>(engine));
    UiSystem& ui = engine.provide(std::make_unique<UiSystem>(engine));
    GameObject& canvas = engine.createObject("Canvas");
    MenuRecorder& menu = engine.createObject("Menu").addComponent<MenuRecorder>();

    GameObject& panel(const std::string& name, GameObject* parent = nullptr) {
        return engine.createObject(name, &(parent ? *parent : canvas).transform());
    }

    /// A button centred at `center` (reference pixels from the screen centre), 200x80.
    Button& button(const std::string& name, GameObject& parent, Vector2 center, HandlerBinding binding) {
        Button& made = engine.createObject(name, &parent.transform()).addComponent<Button>();
        made.rect = UiRect::centered(center, {200, 80});
        made.onClick.add(std::move(binding));
        return made;
    }

    /// Screen point of a reference-pixel offset from the centre, on the current screen.
    Vector2 at(Vector2 fromCenter) const {
        const ScreenMapping mapping = ui.mapping();
        return mapping.screenSize() * 0.5f + fromCenter * mapping.scale();
    }

    /// A tap: down and up at the same point, carried out by the next frame.
    void tap(Vector2 point, PointerId pointer = 1) {
        ui.pointerDown(pointer, point);
        ui.pointerUp(pointer, point);
        runner.step();
    }
};

} // namespace ui_test
