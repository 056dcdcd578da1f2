/*
 * Start makes one hidden dot element, and each late update works from the player's live crosshair
 * element: it recolours that, decides from its state whether the dot shows, then moves and sizes
 * the dot to match.
 */
#include "player/CrosshairStyle.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/HudTextureElement.h"
#include "player/FPSPlayer.h"

#include <algorithm>

using namespace platform;

void CrosshairStyle::start() {
    GameObject& object = engine().createObject("Centre Dot");
    HudTextureElement& element = object.addComponent<HudTextureElement>();
    element.texture = "Circle";
    element.setEnabled(false);
    dot_ = element;
}

void CrosshairStyle::lateUpdate() {
    const FPSPlayer* player = gameObject().getComponent<FPSPlayer>();
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    HudTextureElement* dot = dot_.get();
    HudTextureElement* crosshair = player ? player->CrosshairGuiTexture.get() : nullptr;
    if (!settings || !dot || !crosshair) return;

    const CrosshairColour& colour =
        kCrosshairColours[static_cast<std::size_t>(settings->values().crosshairColour)];
    const bool aiming = crosshair->texture == player->aimingReticle;
    // Alpha is left out, since it carries the brightness the player's step has set and the dot's
    // test below reads it.
    if (aiming) {
        crosshair->color.r = colour.r;
        crosshair->color.g = colour.g;
        crosshair->color.b = colour.b;
    }
    // The dot has its own alpha, so it would stay visible over a hidden or fully faded crosshair
    // without these checks.
    const bool shown = settings->values().centreDot && aiming && crosshair->isActiveAndEnabled() &&
                       crosshair->color.a > 0.0f;
    dot->setEnabled(shown);
    if (!shown) return;
    dot->transform().setPosition(crosshair->transform().position());
    const Device* device = engine().service<Device>();
    const float screenWidth = device ? static_cast<float>(device->screenWidth()) : 1280.0f;
    // At 1280 pixels wide the default share gives 6.4; at 640 it gives 3.2, raised to 4.
    const float size = std::max(4.0f, dotSize * screenWidth);
    dot->pixelInset = Rect{-size / 2.0f, -size / 2.0f, size, size};
    dot->color = Color{colour.r, colour.g, colour.b, dotAlpha};
}
