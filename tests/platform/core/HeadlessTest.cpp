/*
 * Runs twenty seeded random walkers through the headless runner and compares whole runs, showing
 * that equal seed and script give equal results and another seed does not. A last test checks that
 * the runner's frame count does not depend on game time.
 */
#include "CoreFixture.h"

namespace platform::testing {
namespace {

// A wanderer that walks where the seeded random source and the scripted controls send it.
class Wanderer : public Component {
public:
    float push = 0.0f;
    std::vector<int> turns;

protected:
    void update() override {
        const int turn = engine().random().range(-3, 4);
        turns.push_back(turn);
        transform().rotate({0, static_cast<float>(turn) * 10.0f, 0});
        transform().translate(Vector3::forward() * (engine().time().deltaTime() * (1.0f + push)));
        if (engine().random().value() < 0.001f) engine().destroy(gameObject(), 1.0);
    }
};

struct RunResult {
    std::vector<Vector3> positions;
    std::vector<int> turns;
    std::size_t survivors;
    // Positions compare as exact floats, so the slightest drift between two runs makes them
    // unequal.
    bool operator==(const RunResult&) const = default;
};

RunResult runWanderers(std::uint64_t seed) {
    Engine engine;
    HeadlessRunner runner(engine, {.frameSeconds = 1.0 / 60.0, .seed = seed});
    std::vector<Ref<Wanderer>> wanderers;
    for (int i = 0; i < 20; ++i)
        wanderers.emplace_back(engine.createObject("Zombie").addComponent<Wanderer>());
    runner.setScript([&](Engine&, std::int64_t frame) {
        // The push switches every 30 frames: 0.5 for frames 0 to 29, 0 for 30 to 59, and so on.
        for (auto& w : wanderers)
            if (w) w->push = (frame / 30) % 2 == 0 ? 0.5f : 0.0f;
    });
    runner.runFor(10.0);
    RunResult result{{}, {}, 0};
    for (auto& w : wanderers) {
        // A removed wanderer's Ref reads empty, so it shows in the result only by its absence.
        if (!w) continue;
        ++result.survivors;
        result.positions.push_back(w->transform().position());
        result.turns.insert(result.turns.end(), w->turns.begin(), w->turns.end());
    }
    return result;
}

TEST(HeadlessRunnerTest, SameSeedAndScriptEndInTheSameState) {
    const RunResult first = runWanderers(7);
    const RunResult second = runWanderers(7);
    EXPECT_EQ(first, second);
    EXPECT_GT(first.survivors, 0u);
    EXPECT_NE(first, runWanderers(8)) << "the seed matters";
}

TEST(HeadlessRunnerTest, RunForCountsFrameTimeEvenWhenGameTimeStands) {
    Engine engine;
    HeadlessRunner runner(engine, {.frameSeconds = 1.0 / 30.0, .seed = 1});
    engine.time().setTimeScale(0.0f);
    runner.runFor(2.0);
    // 2 s of frames at 1/30 s each make 60, though the clock stays at 0.
    EXPECT_EQ(engine.time().frameCount(), 60);
    EXPECT_EQ(engine.time().time(), 0.0);
}

} // namespace
} // namespace platform::testing
