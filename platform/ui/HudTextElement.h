#pragma once
/// A text drawn on the HUD (health, hunger and thirst numbers, help text), placed like a
/// HudTextureElement: the object's position as a viewport point (y up), moved by `pixelOffset`
/// real screen pixels (y up); `alignment` says which point of the text sits there. `fontSize` is
/// in screen pixels. Enable or disable the component to show or hide it.
///
/// The first-person kit's own HudText components (the number shown and its normal colour) sit
/// beside this element and write into it.

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/UiElement.h"

#include <string>

namespace platform {

class HudTextElement : public UiElement {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 24;
    Vector2 pixelOffset;
    /// Added to the object's position: a display that the game copies to the viewport origin
    /// still sits in its corner ((1, 0) the bottom-right, (0, 1) the top-left).
    Vector2 viewportAnchor;
    TextAlignment alignment = TextAlignment::UpperLeft;

    Vector2 viewportPosition() const;
    /// The aligned point on a screen of that size: top-left origin, y down.
    Vector2 screenPoint(Vector2 screenSize) const;
};

} // namespace platform
