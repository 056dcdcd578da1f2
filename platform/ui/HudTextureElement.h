#pragma once
/// A texture drawn on the HUD over the 3D view: the crosshair, the hit marker, pickup reticles.
///
/// Placement, in real screen pixels (the HUD is not scaled with the menu layout): the object's
/// world position read as a viewport point, x from 0 (left edge) to 1 (right edge) and y from 0
/// (bottom) to 1 (top), like the camera's viewport; `pixelInset` is the texture's rectangle in
/// pixels relative to that point, y up. A crosshair `crosshairSize` x the screen width wide is
/// centred on its point with inset (-w/2, -h/2, w, h). z plays no part. `color` tints the texture
/// (white shows it as it is; alpha fades it). Enable or disable the component to show or hide it.

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiElement.h"

#include <string>

namespace platform {

class HudTextureElement : public UiElement {
public:
    std::string texture;
    Rect pixelInset;
    Color color = Color::white();
    /// Stands in front of the weapon in hand (a scope's picture): while it shows, the weapon in
    /// hand is not drawn.
    bool hidesWeaponInHand = false;

    /// The object's position as a viewport point (x, y).
    Vector2 viewportPosition() const;
    /// Where it is drawn on a screen of that size: top-left origin, y down, positive size.
    Rect screenRect(Vector2 screenSize) const;
};

} // namespace platform
