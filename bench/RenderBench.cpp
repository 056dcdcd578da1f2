// Drawing a frame in the game's window under Mesa's software renderer (scripts/bench starts a
// virtual X server when there is no display): the menu, a street with 14 zombies and three of the
// game's levels at 1280 x 720, each frame stepped, drawn and presented. Reported per frame: time,
// draw calls, GL state changes. A scene the build list lacks is stood in for by the window tests'
// street.

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/render/GameWindow.h"
#include "platform/render/SceneRenderer.h"
#include "tests/render/DemoScene.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kZombies = 14;
constexpr int kWarmUpFrames = 90;

struct Window {
    platform::Engine engine{platform::EngineOptions{1, static_cast<float>(kFrame)}};
    std::unique_ptr<platform::render::GameWindow> window;
    std::string error;

    // Loads `scene` of the game's build list, or builds the demo's stand-in for it.
    bool open(const std::string& scene, bool level) {
        app::setUpGame(engine, app::LaunchOptions{});
        if (engine.scenes().buildIndexOf(scene) < 0) {
            engine.scenes().setBuildList({{scene, [level](platform::Engine& e) {
                                               if (level)
                                                   demo::buildDemoLevel(e, kZombies);
                                               else
                                                   demo::buildDemoMenu(e);
                                           }}});
        }
        window = platform::render::GameWindow::open(engine, {.vsync = false, .hidden = true}, error);
        if (!window || !engine.scenes().loadScene(scene)) return false;
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        return true;
    }
    void frame() {
        window->pollEvents();
        engine.runFrame(kFrame);
        window->present();
    }
};

void drawScene(benchmark::State& state, const std::string& scene, bool level) {
    Window w;
    if (!w.open(scene, level)) {
        state.SkipWithError(("no window or scene: " + w.error).c_str());
        return;
    }
    for (auto _ : state) {
        w.frame();
        glFinish();
    }
    const auto& counts = w.window->renderer().lastFrame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = counts.drawCalls;
    state.counters["state_changes"] = counts.stateChanges;
    state.counters["instances"] = counts.instances;
}

void BM_Menu(benchmark::State& state) {
    drawScene(state, "Main Menue", false);
}
// The window tests' street with 14 zombies on their way: a busy level whatever the build list holds.
void BM_Street14Zombies(benchmark::State& state) {
    drawScene(state, "Demo Street", true);
}
void BM_Level1(benchmark::State& state) {
    drawScene(state, "Level 1", true);
}
void BM_Level5(benchmark::State& state) {
    drawScene(state, "Level 5", true);
}
void BM_Level10(benchmark::State& state) {
    drawScene(state, "Level 10", true);
}

} // namespace

BENCHMARK(BM_Menu)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Street14Zombies)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Level1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Level5)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Level10)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
