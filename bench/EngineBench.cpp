// Frame cost of the engine core: how long the frame steps of many components take, and how long
// a lookup of every object with a tag takes among many objects (levels ask for every zombie
// each frame).

#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using platform::Component;
using platform::Engine;

class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void update() override { ++ticks; }
};

// One frame of 10,000 components: per-item time is the dispatch cost of one frame step each
// (the frame's fixed overhead included, spread over them).
void BM_FrameStepDispatch(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().setFixedDeltaTime(1000.0f); // frame steps only
    for (int i = 0; i < count; ++i)
        engine.createObject("Ticker").addComponent<Ticker>();
    engine.runFrame(1.0 / 60.0); // starts
    for (auto _ : state)
        engine.runFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameStepDispatch)->Arg(10000);

// Every "Flesh" object among 10,000: state.range(1) of them carry the tag, the rest a mix.
void BM_FindAllWithTag(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto tagged = static_cast<int>(state.range(1));
    Engine engine;
    const char* otherTags[] = {"Untagged", "Water", "Usable", "Wall"};
    for (int i = 0; i < count; ++i) {
        platform::GameObject& object = engine.createObject("Object");
        object.setTag(i % (count / tagged) == 0 ? "Flesh" : otherTags[i % 4]);
    }
    std::size_t found = 0;
    for (auto _ : state) {
        auto zombies = engine.findAllWithTag("Flesh");
        found = zombies.size();
        benchmark::DoNotOptimize(zombies.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllWithTag)->Args({10000, 50})->Args({10000, 1000});

} // namespace
