#pragma once
/// Runs an engine with no window and no audio device, frame after frame as fast as the machine
/// allows, each frame lasting the same fixed time. With the same seed and the same script two
/// runs end in the same state, which tests, bots and input replay stand on.

#include "platform/core/Engine.h"
#include "platform/core/EngineHooks.h"

#include <cstdint>
#include <functional>

namespace platform {

/// Scripted controls: called at the input step of every frame with the frame's number.
using FrameScript = std::function<void(Engine&, std::int64_t frame)>;

class HeadlessRunner {
public:
    struct Options {
        double frameSeconds = 1.0 / 60.0;
        std::uint64_t seed = 1;
    };

    /// Reseeds the engine's random source with the run's seed.
    explicit HeadlessRunner(Engine& engine, Options options);
    explicit HeadlessRunner(Engine& engine) : HeadlessRunner(engine, Options{}) {}

    void setScript(FrameScript script);

    void step(int frames = 1);
    /// Runs frames until `seconds` of frame time have passed. Frame time, not scaled game time,
    /// so a run over a paused game still ends.
    void runFor(double seconds);

    Engine& engine() { return engine_; }
    double frameSeconds() const { return options_.frameSeconds; }

private:
    class ScriptHooks : public EngineHooks {
    public:
        void pollInput(Engine& engine) override {
            if (script) script(engine, engine.time().frameCount());
        }
        FrameScript script;
    };

    Engine& engine_;
    Options options_;
    ScriptHooks* hooks_;
};

} // namespace platform
