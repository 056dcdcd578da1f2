/*
 * Draws a timed fade as a screen-sized HUD element whose alpha follows unscaled time, so slowed
 * game time does not stretch it. A derived class sets the colour, length and direction and calls
 * beginFade; lateUpdate then advances the fade and calls onFadeFinished once when it ends. Until
 * beginFade has run, nothing is drawn by this class.
 */
#include "platform/kit/ScreenFade.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string>

namespace platform {

float ScreenFade::currentAlpha() const {
    if (!begun_) return 0.0f;
    const float strongest = std::isfinite(fadeColor.a) ? math::clamp01(fadeColor.a) : 0.0f;
    // A finished fade counts as progress 1, leaving In clear and Out at full strength. At 0.5 s of
    // a 2 s fade progress is 0.25; a colour alpha of 2 is clamped to 1, so In shows 0.75 and Out
    // 0.25.
    const float progress = fading_ && fadeLength > 0.0f ? math::clamp01(elapsed_ / fadeLength) : 1.0f;
    // In clears from the colour; Out gathers towards it.
    const float covered = direction == FadeDirection::In ? 1.0f - progress : progress;
    return strongest * covered;
}

void ScreenFade::beginFade() {
    begun_ = true;
    startTime_ = engine().time().unscaledTime();
    elapsed_ = 0.0f;
    fading_ = true;
    // A template kept switched off in the scene gives switched-off copies.
    gameObject().setActive(true);
    // The negated test also catches a NaN length, and the second one an infinite length, which
    // would never end.
    if (!(fadeLength > 0.0f) || !std::isfinite(fadeLength)) {
        log::warning("Screen fade on '" + gameObject().name() + "' has length " + std::to_string(fadeLength) +
                     "; it ends at once");
        fadeLength = 0.0f; // ends at this frame's late step, so the caller may still use it
    }
    ensureElement();
    // Draws the starting alpha now, without waiting for the late step.
    show();
}

void ScreenFade::awake() {
    // Waking can come after beginFade, for instance when that call switches the object on; the
    // alpha it has set must then stay.
    if (begun_) return;
    if (auto* own = gameObject().getComponent<HudTextureElement>()) own->color.a = 0.0f;
}

void ScreenFade::lateUpdate() {
    if (!begun_) return;
    if (fading_) {
        // Measured from the start time rather than summed per frame, so rounding does not build
        // up.
        elapsed_ = static_cast<float>(engine().time().unscaledTime() - startTime_);
        if (elapsed_ >= fadeLength) fading_ = false;
        show();
        // Called last, after the final alpha is shown, because a derived class may remove the
        // object here.
        if (!fading_) onFadeFinished();
        return;
    }
    // Runs on after the end, so a held fade still covers the screen if its size changes.
    show();
}

void ScreenFade::ensureElement() {
    if (element_ && &element_->gameObject() == &gameObject()) return;
    // A copy of a template holds a Ref to the template's element: look on this object again.
    HudTextureElement* own = gameObject().getComponent<HudTextureElement>();
    if (!own) own = &gameObject().addComponent<HudTextureElement>();
    element_ = Ref<HudTextureElement>(own);
}

void ScreenFade::coverScreen() {
    // The default size serves only when neither the UI system nor the device is available.
    Vector2 screen{static_cast<float>(Device::kDefaultScreenWidth),
                   static_cast<float>(Device::kDefaultScreenHeight)};
    if (const UiSystem* ui = engine().service<UiSystem>())
        screen = ui->screenSize();
    else if (const Device* device = engine().service<Device>())
        screen = {static_cast<float>(device->screenWidth()), static_cast<float>(device->screenHeight())};
    transform().setPosition({0.0f, 0.0f, 0.0f});
    element_->pixelInset = {0.0f, 0.0f, screen.x, screen.y};
}

void ScreenFade::show() {
    ensureElement();
    coverScreen();
    element_->texture = fadeTexture;
    element_->color = {fadeColor.r, fadeColor.g, fadeColor.b, currentAlpha()};
}

} // namespace platform
