#pragma once
/// The fade at the edges of a level: from black as it begins, to black as the player dies or
/// restarts. In fades from the colour to clear and then removes its object; Out fades from clear
/// to the colour and then holds it, covering the screen until the scene is replaced (or the
/// object is removed), so a level about to reload never flashes back into view.
///
///     SceneFader& fader = engine.instantiate(*levelLoadFadeObj).getComponent<SceneFader>();
///     fader.StartFade(Color::black(), 2.0f, FadeDirection::In);
///
/// Drawing, time and limits: ScreenFade. No scene is loaded here: whoever fades out loads what
/// comes next.

#include "platform/core/Color.h"
#include "platform/kit/ScreenFade.h"

namespace platform {

class SceneFader : public ScreenFade {
public:
    /// Fades over `length` unscaled seconds in `fadeDirection`. A second call restarts the fade
    /// with the new values.
    void StartFade(Color color, float length, FadeDirection fadeDirection);
    /// True once an Out fade has reached its colour and holds it.
    bool holding() const { return holding_; }

protected:
    void onFadeFinished() override;

private:
    bool holding_ = false;
};

} // namespace platform
