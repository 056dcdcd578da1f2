#pragma once
/// The work shared by the kit's full-screen fades (PainFlash, SceneFader): a colour, optionally
/// through a texture, laid over the whole screen and faded in or out over a length of seconds.
///
/// Drawing: the fade shows itself through a HudTextureElement on its own object (added when the
/// object has none), anchored at the bottom-left viewport corner with a pixel rectangle the size
/// of the screen (the UiSystem's screen, else the Device's, else 1280 x 720), refreshed every
/// late frame step so a turned phone stays covered. The element's `color` carries the fade's
/// colour with the alpha of the moment; an empty texture is drawn as plain colour. The fade moves
/// its own object to the viewport origin, so make it on an object of its own (the game makes a
/// fresh copy of a template for each fade).
///
/// Time: fades count unscaled seconds. They are presentation, not play: a level fades in behind a
/// briefing panel that has stopped time, and the fade to black of a restart runs whatever the
/// time scale was.
///
/// A fade started on a switched-off object (a copy of a template kept switched off) switches
/// its object on.
///
/// Limits: alpha is kept within 0..1 (a stronger colour shows opaque); a length that is not
/// above 0 or not a number is logged and the fade jumps to its end at the next late frame step.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reference.h"

#include <string>

namespace platform {

class HudTextureElement;

/// In: from the colour to clear (a level appearing). Out: from clear to the colour (the screen
/// going to black).
enum class FadeDirection { In, Out };

class ScreenFade : public Component {
public:
    /// The colour of the fade; its alpha is the strongest the fade reaches.
    Color fadeColor = Color::black();
    /// Drawn tinted by `fadeColor`; empty draws plain colour.
    std::string fadeTexture;
    float fadeLength = 1.0f;
    FadeDirection direction = FadeDirection::In;

    /// True from the start of a fade until it has run its length.
    bool fading() const { return fading_; }
    /// Unscaled seconds since the fade began.
    float elapsed() const { return elapsed_; }
    /// The alpha shown now.
    float currentAlpha() const;
    /// The element the fade draws through (null before the first fade).
    HudTextureElement* element() const { return element_.get(); }

protected:
    /// Begins a fade with the fields as they are now.
    void beginFade();
    /// Called once when a fade has run its length.
    virtual void onFadeFinished() {}

    /// Until a fade begins, an element already on the object shows nothing.
    void awake() override;
    void lateUpdate() override;

private:
    void ensureElement();
    void coverScreen();
    void show();

    Ref<HudTextureElement> element_;
    double startTime_ = 0.0;
    float elapsed_ = 0.0f;
    bool fading_ = false;
    bool begun_ = false;
};

} // namespace platform
