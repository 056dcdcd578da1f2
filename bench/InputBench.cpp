// Cost of the touch-control layer's input step with every source feeding it at once (two thumbs
// on the virtual sticks and one on the fire button, keys held, a bot's script), and of the ~50
// readings the player's input component takes by name every frame.

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/ControlNames.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/SdlControls.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"
#include "platform/input/TouchStick.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

// The scene both benchmarks measure: a HUD of two sticks and six buttons, with touches, keys and a
// script all held down. Nothing is ever released, so every iteration sees the same input. engine
// must stay declared before controls, which refers to an object made through it.
struct Level {
    Engine engine;
    TouchControls& controls;

    // The comma operator runs the three provide calls from left to right and binds controls to the
    // last, so the device and the UI system are in place before TouchControls is built.
    Level()
        : controls((engine.provide(std::make_unique<Device>(engine)),
                    engine.provide(std::make_unique<UiSystem>(engine)),
                    engine.provide(std::make_unique<TouchControls>(engine)))) {
        GameObject& hud = engine.createObject("Hud");
        engine.createObject("Move", &hud.transform()).addComponent<TouchStick>();
        TouchStick& look = engine.createObject("Look", &hud.transform()).addComponent<TouchStick>();
        look.axisX = "Joystick Look X";
        look.axisY = "Joystick Look Y";
        look.area = UiRect::stretched({0.5f, 0}, {1, 1});
        const char* buttons[] = {"Fire", "Reload", "Jump", "Crouch", "Zoom", "Use"};
        for (int i = 0; i < 6; ++i) {
            TouchButton& button =
                engine.createObject(buttons[i], &hud.transform()).addComponent<TouchButton>();
            button.control = buttons[i];
            // Three buttons to a row, 170 apart for a size of 160, counted from the corner: button
            // 4, Zoom, is offset by (-210, -210).
            button.rect = UiRect::anchored(
                {1, 1},
                {-40.0f - 170.0f * static_cast<float>(i % 3), -40.0f - 170.0f * static_cast<float>(i / 3)},
                {160, 160}, {1, 1});
        }
        TouchOverlay& overlay = controls.overlay();
        overlay.pointerDown(1, {200, 500});
        overlay.pointerMove(1, {250, 450});
        overlay.pointerDown(2, {700, 300});
        overlay.pointerMove(2, {720, 300});
        // Must land on Fire, the first button. On a 1280 by 720 surface it spans 1080 to 1240
        // across and 520 to 680 down, with this point at its centre.
        overlay.pointerDown(3, {1160, 600});

        SdlControls& desktop = controls.addSource(std::make_unique<SdlControls>(controls));
        for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT}) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.scancode = key;
            desktop.handleEvent(event);
        }
        ScriptedControls& bot = controls.addSource(std::make_unique<ScriptedControls>());
        bot.press("Sprint");
        bot.setAxis("Mouse X", 0.5f);
        // One frame before any timing, so the new components and held inputs are not met for the
        // first time inside the measured loop.
        engine.runFrame(1.0 / 60.0);
    }
};

// Calls pollInput by itself instead of running frames, so the rest of the frame stays out of the
// figure.
void BM_InputStepAllSources(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.controls.pollInput(level.engine);
    // Guards the set-up: if the third touch missed the button, the timing would be for a lighter
    // load than intended, so the run is reported as an error.
    if (!level.controls.getButton("Fire")) state.SkipWithError("the fire button is not held");
}
BENCHMARK(BM_InputStepAllSources);

// No polling between iterations, so this is the cost of lookups by name alone. The sums give the
// compiler a result it has to keep.
void BM_ReadingsOfOneFrame(benchmark::State& state) {
    Level level;
    const TouchControls& controls = level.controls;
    for (auto _ : state) {
        int held = 0;
        for (std::string_view name : controls::kButtons)
            held += controls.getButtonDown(name) + controls.getButton(name);
        float sum = 0;
        for (std::string_view name : controls::kAxes)
            sum += controls.getAxis(name);
        benchmark::DoNotOptimize(held);
        benchmark::DoNotOptimize(sum);
    }
    // Each button is read twice and each axis once: 20 buttons and 10 axes would make 50 items an
    // iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(2 * controls::kButtons.size() +
                                                                           controls::kAxes.size()));
}
BENCHMARK(BM_ReadingsOfOneFrame);

} // namespace
