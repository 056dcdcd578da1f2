/*
 * Tests the game clock and the work that runs on it: scaled and unscaled time, calls delayed by
 * name, coroutine sequences, and the memory blocks sequences live in. Most tests share a fixture
 * with one component whose handlers log their name and the scaled time; a test starts them by
 * name, advances frames through the runner and compares the log. A sequence runs up to its first
 * wait inside the call that starts it, so anything it reads there must be set before the start.
 */
#include "CoreFixture.h"
#include "platform/core/Log.h"

#include <cstring>

namespace platform::testing {
namespace {

// A component whose handlers note the game time at which they ran.
class Timed : public Component {
public:
    std::vector<std::pair<std::string, double>> calls;
    float reloadTime = 0.5f;

    const HandlerTable* handlers() const override {
        // A function-local static is built on the first call and shared by all instances, so the
        // returned pointer stays valid. Inner is not listed: it runs only when Outer awaits it.
        static const auto table = HandlerTable::of<Timed>({
            {"GameOverFunc", &Timed::GameOverFunc},
            {"Reload", &Timed::Reload},
            {"Burst", &Timed::Burst},
            {"Outer", &Timed::Outer},
            {"StopsItself", &Timed::StopsItself},
        });
        return &table;
    }

    void GameOverFunc() { mark("GameOverFunc"); }

    Sequence Reload() {
        mark("reload begins");
        co_await wait(reloadTime);
        mark("reload ends");
    }

    Sequence Burst() {
        // The wait follows the last shot too, so the sequence outlives its third mark by two
        // frames.
        for (int shot = 0; shot < 3; ++shot) {
            mark("shot");
            co_await waitFrames(2);
        }
    }

    Sequence Inner() {
        mark("inner begins");
        co_await wait(1.0);
        mark("inner ends");
    }

    Sequence Outer() {
        mark("outer begins");
        // Inner begins within the same call, without a frame in between, and Outer goes on only
        // once Inner has finished.
        co_await Inner();
        mark("outer ends");
    }

    Sequence StopsItself() {
        mark("before stop");
        // The stop arrives while this very coroutine is executing, so the body still runs on to
        // the next co_await; it is simply not resumed from there.
        stopSequence("StopsItself");
        co_await waitFrames(1);
        mark("after stop");
    }

    // Drops the times so that order and count can be compared exactly; the times themselves need a
    // tolerance.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, at] : calls)
            out.push_back(name);
        return out;
    }

private:
    // Logs scaled time, so a handler that waited 2 s at half speed is noted at about 2, not 4.
    void mark(const std::string& name) { calls.emplace_back(name, engine().time().time()); }
};

class TimingTest : public EngineTest {
protected:
    // The base fixture is constructed first, so engine already exists here. The reference dangles
    // once the object is destroyed; tests that destroy it ask only the engine afterwards.
    Timed& timed = engine.createObject("Timed").addComponent<Timed>();
    double frame() const { return runner.frameSeconds(); }
};

TEST_F(TimingTest, TimeScaleZeroFreezesScaledTimeButNotTheUnscaledClock) {
    runner.runFor(1.0);
    engine.time().setTimeScale(0.0f);
    const double frozenAt = engine.time().time();
    runner.runFor(2.0);
    // Exact equality holds because a frozen frame adds a delta of zero, leaving no rounding to
    // allow for.
    EXPECT_EQ(engine.time().time(), frozenAt);
    EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime(), 3.0, 1e-6);
    EXPECT_NEAR(engine.time().audioTime(), 3.0, 1e-6) << "the null audio clock follows unscaled time";
    // The smoothed delta trails the real one, so it is only required to have sunk close to zero
    // after 120 frozen frames.
    EXPECT_LT(engine.time().smoothDeltaTime(), 1e-3f);
    // Frames are counted while time is frozen: 3 s at 60 frames a second make 180.
    EXPECT_EQ(engine.time().frameCount(), 180);
}

TEST_F(TimingTest, ALongStallIsCutToTheMaximumFrameTime) {
    engine.runFrame(5.0);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 3.0f);
    // The clock advances by the cut delta, not by the 5 s passed in, so the two stay consistent.
    EXPECT_NEAR(engine.time().time(), 1.0 / 3.0, 1e-6);
}

TEST_F(TimingTest, TimeSinceLevelLoadRestartsWithEachScene) {
    engine.scenes().setBuildList({{"Level 1", nullptr}});
    runner.runFor(1.0);
    engine.scenes().loadScene("Level 1");
    runner.runFor(0.5);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.5, 1e-6);
    EXPECT_NEAR(engine.time().time(), 1.5, 1e-6);
}

TEST_F(TimingTest, EverySceneStartsFromTheConfiguredFixedStep) {
    // Bullet time shortens the step; whatever the scene before left, the next one starts afresh,
    // and its builder (where the level's components are made) already sees the engine's step.
    Engine configured(EngineOptions{1, 0.025f});
    HeadlessRunner frames(configured);
    float stepSeenByBuilder = 0.0f;
    configured.scenes().setBuildList(
        {{"Level 1", [&](Engine& e) { stepSeenByBuilder = e.time().fixedDeltaTime(); }}});
    struct Load {
        const char* what;
        bool async;
    };
    for (const Load& load : {Load{"plain", false}, Load{"asynchronous", true}}) {
        SCOPED_TRACE(load.what);
        for (int restart = 0; restart < 3; ++restart) {
            // Shortens whatever step is current, here 0.025 to 0.00875. If a load failed to
            // restore it, the next pass would shrink it further, to about 0.0031, which is why the
            // load is repeated three times.
            configured.time().setFixedDeltaTime(configured.time().fixedDeltaTime() * 0.35f);
            // Cleared on each pass, so a load that never calls the builder fails instead of
            // passing on the old value.
            stepSeenByBuilder = 0.0f;
            if (load.async) {
                ASSERT_NE(configured.scenes().loadSceneAsync("Level 1"), nullptr);
                frames.step(3); // built, baked, activated
            } else {
                // The plain load has called the builder by the time it returns, so no frame is
                // stepped before the checks.
                ASSERT_TRUE(configured.scenes().loadScene("Level 1"));
            }
            EXPECT_FLOAT_EQ(stepSeenByBuilder, 0.025f);
            EXPECT_FLOAT_EQ(configured.time().fixedDeltaTime(), 0.025f);
        }
    }
}

struct DelayCase {
    const char* what;
    double delay;
    float timeScale;
    // Equals delay / timeScale: 2 s at half speed take 4 s of frames, 3 s at double speed take 1.5
    // s.
    double frameSecondsUntilCall; // unscaled time that passes before the call
};

class DelayedCallTest : public TimingTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCallTest, RunsAfterItsDelayInScaledSeconds) {
    const DelayCase& c = GetParam();
    engine.time().setTimeScale(c.timeScale);
    timed.invoke("GameOverFunc", c.delay);
    EXPECT_TRUE(timed.isInvoking("GameOverFunc"));
    // Stops two frames short of the due moment, then runs three, ending one frame past it. The
    // window absorbs rounding in the frame sum and still catches a call that is early or late.
    runner.runFor(c.frameSecondsUntilCall - 2 * frame());
    EXPECT_TRUE(timed.calls.empty()) << c.what;
    runner.runFor(3 * frame());
    ASSERT_EQ(timed.names(), (std::vector<std::string>{"GameOverFunc"})) << c.what;
    // The call can only land on a frame, so it may be off by one frame of scaled time, which at
    // double speed is 2/60 s.
    EXPECT_NEAR(timed.calls[0].second, c.delay, frame() * c.timeScale + 1e-9) << c.what;
    EXPECT_FALSE(timed.isInvoking("GameOverFunc"));
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTest,
                         ::testing::Values(DelayCase{"game over after 2 s", 2.0, 1.0f, 2.0},
                                           DelayCase{"half speed doubles the wait", 2.0, 0.5f, 4.0},
                                           DelayCase{"bullet time", 1.0, 0.35f, 1.0 / 0.35},
                                           DelayCase{"double speed", 3.0, 2.0f, 1.5}));

TEST_F(TimingTest, DelayedCallsWaitOutAPauseAndCanBeCancelled) {
    timed.invoke("GameOverFunc", 1.0);
    runner.runFor(0.5);
    engine.time().setTimeScale(0.0f); // a panel stops time
    runner.runFor(10.0);
    EXPECT_TRUE(timed.calls.empty());
    engine.time().setTimeScale(1.0f);
    // 0.5 s before the pause plus 0.6 s after it make 1.1 s of scaled time, past the 1 s delay;
    // the 10 paused seconds count for nothing.
    runner.runFor(0.6);
    EXPECT_EQ(timed.names().size(), 1u);

    timed.invoke("GameOverFunc", 1.0);
    timed.cancelInvoke("GameOverFunc");
    runner.runFor(2.0);
    EXPECT_EQ(timed.names().size(), 1u);

    ScopedLogCapture log;
    timed.invoke("NoSuchHandler", 0.1);
    // An unknown name is reported by invoke itself, before a frame has run.
    EXPECT_TRUE(log.contains("NoSuchHandler", LogLevel::Warning));
}

TEST_F(TimingTest, DelayedCallsDieWithTheirComponent) {
    timed.invoke("GameOverFunc", 0.5);
    engine.destroy(timed.gameObject());
    runner.runFor(1.0); // must not call into freed memory (the sanitizer run watches)
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(TimingTest, StartingASequenceRunsItAtOnceUpToItsFirstWait) {
    timed.startSequence("Reload");
    EXPECT_EQ(timed.names(), (std::vector<std::string>{"reload begins"}));
    EXPECT_TRUE(timed.isSequenceRunning("Reload"));
    runner.runFor(0.5 - 2 * frame());
    EXPECT_EQ(timed.names().size(), 1u);
    runner.runFor(3 * frame());
    EXPECT_EQ(timed.names(), (std::vector<std::string>{"reload begins", "reload ends"}));
    EXPECT_FALSE(timed.isSequenceRunning("Reload"));
}

TEST_F(TimingTest, SequenceWaitsStretchWithTheTimeScale) {
    // Must precede the start, because Reload reads it on reaching its wait, inside startSequence.
    timed.reloadTime = 1.0f;
    timed.startSequence("Reload");
    engine.time().setTimeScale(0.0f);
    runner.runFor(5.0);
    EXPECT_EQ(timed.names().size(), 1u);
    engine.time().setTimeScale(0.5f);
    // 1.9 s at half speed are 0.95 s of the 1 s wait; the next 0.2 s bring it to 1.05 s.
    runner.runFor(1.9);
    EXPECT_EQ(timed.names().size(), 1u);
    runner.runFor(0.2);
    EXPECT_EQ(timed.names().size(), 2u);
}

TEST_F(TimingTest, FrameWaitsCountFrames) {
    timed.startSequence("Burst");
    step(1);
    EXPECT_EQ(timed.names().size(), 1u);
    step(1);
    EXPECT_EQ(timed.names().size(), 2u);
    // The third shot falls on frame 4 and the wait after it ends on frame 6, so these four steps
    // also let the sequence finish.
    step(4);
    EXPECT_EQ(timed.names().size(), 3u);
    EXPECT_FALSE(timed.isSequenceRunning("Burst"));
}

TEST_F(TimingTest, StoppingANameEndsEveryRunningInstanceOfItOnly) {
    timed.startSequence("Reload");
    timed.startSequence("Reload");
    timed.startSequence("Burst");
    timed.stopSequence("Reload");
    EXPECT_FALSE(timed.isSequenceRunning("Reload"));
    EXPECT_TRUE(timed.isSequenceRunning("Burst"));
    runner.runFor(1.0);
    const auto names = timed.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "reload ends"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "shot"), 3);
}

TEST_F(TimingTest, ASequenceMayStopItselfAndEndsAtItsNextWait) {
    timed.startSequence("StopsItself");
    step(3);
    // One mark only: the stop took effect at the wait, and three frames were enough to show that
    // nothing resumed.
    EXPECT_EQ(timed.names(), (std::vector<std::string>{"before stop"}));
}

TEST_F(TimingTest, AnAwaitedSequenceRunsAsPartOfTheAwaitingOne) {
    timed.startSequence("Outer");
    EXPECT_EQ(timed.names(), (std::vector<std::string>{"outer begins", "inner begins"}));
    runner.runFor(1.0 + 2 * frame());
    EXPECT_EQ(timed.names(),
              (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
    timed.calls.clear();
    timed.startSequence("Outer");
    timed.stopSequence("Outer"); // stopping the outer ends the inner with it
    runner.runFor(2.0);
    EXPECT_EQ(timed.names(), (std::vector<std::string>{"outer begins", "inner begins"}));
}

TEST_F(TimingTest, DeactivatingOrRemovingTheObjectEndsItsSequences) {
    timed.startSequence("Reload");
    timed.gameObject().setActive(false);
    EXPECT_FALSE(timed.isSequenceRunning("Reload"));
    timed.gameObject().setActive(true);
    // Activating the object again does not revive the stopped sequence, so "reload begins" stays
    // the only mark.
    runner.runFor(1.0);
    EXPECT_EQ(timed.names().size(), 1u);

    // Started afresh so that the object is destroyed while a sequence is suspended in its wait.
    timed.startSequence("Reload");
    engine.destroy(timed.gameObject());
    runner.runFor(1.0); // the coroutine frame died with its component
    EXPECT_EQ(engine.objectCount(), 0u);
}

// A finished sequence's memory goes to the next one of about its size, never to one it is too
// small for; what is too large to keep comes and goes from the heap.
TEST(SequenceMemoryTest, BlocksComeBackForSequencesOfTheirSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block comes from the heap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Sits in an #if of its own because a preprocessor without __has_feature could not parse the
    // call.
    GTEST_SKIP() << "under AddressSanitizer every block comes from the heap";
#endif
#endif
    void* shot = takeSequenceMemory(200);
    giveSequenceMemory(shot, 200);
    // The block was first taken for 200 bytes, so it must have been allocated at the size of its
    // class for 240 to fit.
    void* again = takeSequenceMemory(240);
    EXPECT_EQ(again, shot); // the same size class
    void* bigger = takeSequenceMemory(400);
    EXPECT_NE(bigger, shot);
    // Returned before the 90-byte request, so a free larger block is at hand and must still not be
    // used for it.
    giveSequenceMemory(again, 240);
    void* smaller = takeSequenceMemory(90);
    EXPECT_NE(smaller, shot);       // a smaller class keeps its own blocks
    std::memset(bigger, 0xab, 400); // every byte asked for is there
    giveSequenceMemory(bigger, 400);
    giveSequenceMemory(smaller, 90);

    void* huge = takeSequenceMemory(1 << 20);
    std::memset(huge, 0, 1 << 20);
    giveSequenceMemory(huge, 1 << 20);
    giveSequenceMemory(nullptr, 64); // nothing to give back
}

TEST_F(TimingTest, AnInactiveObjectStartsNoSequence) {
    timed.gameObject().setActive(false);
    ScopedLogCapture log;
    timed.startSequence("Reload");
    // Not even the part before the first wait runs.
    EXPECT_TRUE(timed.calls.empty());
    EXPECT_TRUE(log.contains("inactive", LogLevel::Warning));
}

} // namespace
} // namespace platform::testing
