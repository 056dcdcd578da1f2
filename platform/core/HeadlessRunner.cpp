#include "platform/core/HeadlessRunner.h"

#include <cmath>

namespace platform {

HeadlessRunner::HeadlessRunner(Engine& engine, Options options)
    : engine_(engine), options_(options), hooks_(&engine.provide(std::make_unique<ScriptHooks>())) {
    engine_.random().reseed(options_.seed);
}

void HeadlessRunner::setScript(FrameScript script) {
    hooks_->script = std::move(script);
}

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_.runFrame(options_.frameSeconds);
}

void HeadlessRunner::runFor(double seconds) {
    // Rounded so that 1 s at 60 fps is exactly 60 frames, not 59 or 61 from float error.
    step(static_cast<int>(std::llround(seconds / options_.frameSeconds)));
}

} // namespace platform
