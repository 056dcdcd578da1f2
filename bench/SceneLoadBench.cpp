// Loading a level from the menu: what the frame that carries a plain load costs, against each
// frame of an asynchronous load (the build, the navmesh bake, the activation), during which the
// menu keeps drawing its loading bar; and one frame of the menu itself with its settings open.
// The level: a 60 x 60 m floor, 20 crates and 8 walls with colliders and navmesh sources, and
// the player's rig with its seven weapons.

#include "content/MenuPrefab.h"
#include "content/PlayerPrefab.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/GameServices.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

using namespace platform;

void addBlock(Engine& engine, const char* name, Vector3 center, Vector3 size) {
    GameObject& block = engine.createObject(name);
    block.transform().setPosition(center);
    block.addComponent<BoxCollider>().size = size;
    block.addComponent<NavMeshSource>().size = size;
}

void buildLevel(Engine& engine) {
    addBlock(engine, "Floor", {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 20; ++i)
        addBlock(engine, "Crate", {-25.0f + (i % 5) * 12.0f, 0.5f, -20.0f + (i / 5) * 12.0f},
                 {1.5f, 1, 1.5f});
    for (int i = 0; i < 8; ++i)
        addBlock(engine, "Wall", {-28.0f + i * 8.0f, 1.5f, 6.0f}, {5, 3, 0.5f});
    content::buildPlayer(engine, {0, 0, -28});
}

struct Game {
    Engine engine{EngineOptions{1, 1.0f / 60.0f}};
    HeadlessRunner runner{engine};
    GameServices services = provideGameServices(engine);
    content::MainMenuScene menu;

    Game() {
        log::setMinimumLevel(LogLevel::Warning);
        engine.scenes().setBuildList({{"Main Menue", [this](Engine& e) { menu = content::buildMainMenu(e); }},
                                      {"Level 1", buildLevel}});
        engine.scenes().loadScene(0);
        runner.step();
    }
};

void BM_PlainLoadFrame(benchmark::State& state) {
    std::optional<Game> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.emplace();
        state.ResumeTiming();
        game->engine.scenes().loadScene(1);
        game->runner.step();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainLoadFrame)->Unit(benchmark::kMillisecond);

// Arg: the frame of the load measured: 0 the build, 1 the bake, 2 the activation.
void BM_AsyncLoadFrame(benchmark::State& state) {
    const auto measured = static_cast<int>(state.range(0));
    std::optional<Game> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.emplace();
        game->engine.scenes().loadSceneAsync(1);
        game->runner.step(measured);
        state.ResumeTiming();
        game->runner.step();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AsyncLoadFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_MenuFrameWithSettingsOpen(benchmark::State& state) {
    Game game;
    game.menu.settingPanel->setActive(true);
    for (auto _ : state)
        game.runner.step();
}
BENCHMARK(BM_MenuFrameWithSettingsOpen)->Unit(benchmark::kMicrosecond);

} // namespace
