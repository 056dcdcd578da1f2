/*
 * Runs a scene load as a sequence that looks at the load once a frame and passes its progress to
 * the bar and text, either of which may be missing.
 */
#include "frontend/LoadingProgress.h"

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

using namespace platform;

namespace frontend {

Sequence LoadWithProgress(Engine& engine, int buildIndex, Ref<Slider> bar, Ref<Text> text) {
    co_await WaitFrames{1};
    const std::shared_ptr<AsyncSceneLoad> load = engine.scenes().loadSceneAsync(buildIndex);
    if (!load) co_return;
    while (!load->isDone()) {
        ShowLoadProgress(load->progress(), bar.get(), text.get());
        co_await WaitFrames{1};
    }
}

void ShowLoadProgress(float progress, Slider* bar, Text* text) {
    // Progress 0.45 gives 0.5 and so "50 %"; anything above 0.9 is held at 1.
    const float shown = math::clamp01(progress / kLoadReadyProgress);
    if (text) text->text = std::to_string(math::roundHalfToEven(shown * 100.0)) + " %";
    if (bar) bar->setValue(shown);
}

} // namespace frontend
