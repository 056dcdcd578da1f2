#pragma once
/// A rectangle in pixels: the corner at (x, y) and a width and height. Widgets and the HUD use
/// it in screen pixels with the origin at the top-left and y growing downwards; a HUD texture's
/// `pixelInset` uses it relative to its viewport point with y growing upwards (see
/// HudTextureElement). Zero everywhere when default-constructed.

#include "platform/core/Vector.h"

namespace platform {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }

    /// Half-open: the left and top edges belong to it, the right and bottom ones to the
    /// neighbour, so two widgets side by side never both take a press on their shared edge.
    /// A rectangle with a negative size is taken as spanning the same edges.
    constexpr bool contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace platform
