/*
 * Converts a HUD texture's y-up inset around its viewport point into a y-down screen rectangle.
 */
#include "platform/ui/HudTextureElement.h"

#include "platform/core/Transform.h"

#include <cmath>

namespace platform {

Vector2 HudTextureElement::viewportPosition() const {
    const Vector3 position = transform().position();
    return {position.x, position.y};
}

Rect HudTextureElement::screenRect(Vector2 screenSize) const {
    const Vector2 anchor = viewportPosition();
    const float left = anchor.x * screenSize.x + pixelInset.xMin();
    // The upper edge in y-up terms: anchor 0.5 of 1080 with inset y -32 and height 64 gives 572,
    // hence a top of 508.
    const float topFromBottom = anchor.y * screenSize.y + pixelInset.yMax();
    return {left, screenSize.y - topFromBottom, std::fabs(pixelInset.width), std::fabs(pixelInset.height)};
}

} // namespace platform
