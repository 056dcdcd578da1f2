/*
 * Leaving and returning arrive as two calls of one handler, linked by a flag and a saved time
 * scale.
 */
#include "player/PauseOnFocusLoss.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "player/FPSPlayer.h"

FPSPlayer* PauseOnFocusLoss::player() {
    return gameObject().getComponent<FPSPlayer>();
}

void PauseOnFocusLoss::onApplicationPause(bool paused) {
    FPSPlayer* p = player();
    if (!p) return;
    platform::Time& time = engine().time();
    if (paused) {
        const bool pauseShown = p->PausePanel && p->PausePanel->activeInHierarchy();
        if (time.timeScale() <= 0.0f || pauseShown) return;
        // Saved before PauseFunc runs, so a level at 0.5 gets 0.5 back whatever the pause sets.
        timeScaleToRestore_ = time.timeScale();
        p->PauseFunc();
        pausedByFocusLoss_ = true;
        return;
    }
    if (!pausedByFocusLoss_) return;
    pausedByFocusLoss_ = false;
    // The player may have resumed or left the pause some other way meanwhile.
    if (!p->PausePanel || !p->PausePanel->activeInHierarchy()) return;
    p->ResumeFunc();
    // Comes after ResumeFunc so that the saved pace has the last word.
    time.setTimeScale(timeScaleToRestore_);
}
