#pragma once
// When the game leaves the screen (the window loses focus or is minimised, the phone sends the
// app to the background), a level in play pauses through the player's own pause button, so the
// pause panel is up when the player comes back; a level that was stopped already (paused, a
// panel open, the briefing) is left alone. On return the pause that this started is undone, at
// the pace the level had (bullet time included); one the player made himself stays.

#include "platform/core/Component.h"

class FPSPlayer;

class PauseOnFocusLoss : public platform::Component {
public:
    /// This component paused the level and will resume it on return.
    bool pausedByFocusLoss() const { return pausedByFocusLoss_; }

protected:
    void onApplicationPause(bool paused) override;

private:
    FPSPlayer* player();

    bool pausedByFocusLoss_ = false;
    float timeScaleToRestore_ = 1.0f;
};
