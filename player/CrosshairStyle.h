#pragma once
// The crosshair in the player's own colour, with a small solid dot at its centre when he asks for
// one (his device settings). The player's frame step sets the crosshair's brightness as the game
// wants it (faint while walking, stronger when zoomed); this only repaints it afterwards, and only
// the aiming reticle, not the pickup and use reticles.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/ExecutionOrder.h"

namespace platform {
class HudTextureElement;
}

class FPSPlayer;

class CrosshairStyle : public platform::Component {
public:
    /// The centre dot's width as a share of the screen's width (at least 4 pixels).
    float dotSize = 0.005f;
    /// How solid the dot is drawn.
    float dotAlpha = 0.9f;

    /// The dot, made at start.
    platform::HudTextureElement* dot() const { return dot_.get(); }

    // After the player's own late step, which places the crosshair.
    int executionOrder() const override { return platform::executionOrder::kPlayer + 1; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    platform::Ref<platform::HudTextureElement> dot_;
};
