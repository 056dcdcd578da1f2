/*
 * Computes where a HUD text sits: position plus anchor gives a y-up viewport point, which is
 * scaled to pixels, offset and flipped to y down.
 */
#include "platform/ui/HudTextElement.h"

#include "platform/core/Transform.h"

namespace platform {

Vector2 HudTextElement::viewportPosition() const {
    const Vector3 position = transform().position();
    return {position.x + viewportAnchor.x, position.y + viewportAnchor.y};
}

Vector2 HudTextElement::screenPoint(Vector2 screenSize) const {
    const Vector2 anchor = viewportPosition();
    return {anchor.x * screenSize.x + pixelOffset.x,
            screenSize.y - (anchor.y * screenSize.y + pixelOffset.y)};
}

} // namespace platform
