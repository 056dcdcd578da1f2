// What a level costs: reading its map, loading its scene (building every object and baking the
// navmesh from it), and one frame of play with the whole level running. Measured on the largest
// level ("Level 20": 22 zombies) and the first one for scale. In the frames the player cannot
// die, so the horde keeps coming and striking instead of the game-over panel stopping time.

#include "content/BuildList.h"
#include "content/EmbeddedLevelMaps.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "player/FPSPlayer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

void BM_ParseEveryMap(benchmark::State& state) {
    for (auto _ : state)
        for (const content::EmbeddedLevelMap& map : content::embeddedLevelMaps())
            benchmark::DoNotOptimize(content::parseLevelMap(map.text, std::string(map.file)));
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(content::embeddedLevelMaps().size()));
}
BENCHMARK(BM_ParseEveryMap)->Unit(benchmark::kMicrosecond);

struct Game {
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    Game() {
        log::setMinimumLevel(LogLevel::Warning);
        engine.scenes().setBuildList(content::gameBuildList());
    }
    ~Game() { engine.shutdown(); }
};

// From the splash to the level: the old scene goes, the map is read, the level built, its mesh baked.
void BM_LoadLevel(benchmark::State& state) {
    Game game;
    const std::string level = content::levelSceneName(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.engine.scenes().loadScene(content::kSplashScene);
        game.engine.scenes().loadScene(level);
    }
    state.counters["objects"] = static_cast<double>(game.engine.objectCount());
}
BENCHMARK(BM_LoadLevel)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

// One 1/60 s frame of the level a few seconds in, the zombies on their way to the player.
void BM_PlayLevelFrame(benchmark::State& state) {
    Game game;
    game.engine.scenes().loadScene(content::levelSceneName(static_cast<int>(state.range(0))));
    if (GameObject* player = game.engine.find("FPS Player"))
        player->getComponent<FPSPlayer>()->invulnerable = true;
    game.runner.runFor(2.0);
    const double before = game.engine.time().time();
    for (auto _ : state)
        game.runner.step(1);
    // Game time per frame, as a check that the level was playing, not paused.
    state.counters["played_s_per_frame"] =
        (game.engine.time().time() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayLevelFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
