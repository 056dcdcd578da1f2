#pragma once
/// Where a widget sits on the screen, in the reference resolution's pixels (see ScreenMapping).
///
/// Per axis: `anchorMin` and `anchorMax` are fractions of the screen (0 = left or top edge, 1 =
/// right or bottom edge; y grows downwards). When they are equal the widget is `size` big and its
/// `pivot` (a fraction of its own size, from its top-left) sits at the anchor point moved by
/// `position`: a button anchored at (1, 0) with pivot (1, 0) hugs the top-right corner on every
/// screen. When they differ the widget stretches between the two anchor points, `size` is added
/// to that span (0 to span it exactly, negative to inset it) and `position` moves it; a panel
/// background with anchors (0, 0) and (1, 1) and size 0 covers any screen.
///
/// Limits: rectangles are relative to the screen, never to a parent widget; nesting a panel
/// moves nothing. No rotation.

#include "platform/core/Vector.h"

namespace platform {

struct UiRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{160.0f, 40.0f};

    /// `size` big, its pivot at `anchor` (fractions of the screen) + `position`.
    static constexpr UiRect anchored(Vector2 anchor, Vector2 position, Vector2 size,
                                     Vector2 pivot = {0.5f, 0.5f}) {
        return {anchor, anchor, pivot, position, size};
    }
    /// Centred on the screen's centre + `position`.
    static constexpr UiRect centered(Vector2 position, Vector2 size) {
        return anchored({0.5f, 0.5f}, position, size);
    }
    /// Spanning the screen between two anchor points, grown by `inset` (negative shrinks).
    static constexpr UiRect stretched(Vector2 anchorMin, Vector2 anchorMax, Vector2 inset = {}) {
        return {anchorMin, anchorMax, {0.5f, 0.5f}, {}, inset};
    }
    /// The whole screen.
    static constexpr UiRect fullScreen() { return stretched({0, 0}, {1, 1}); }

    /// The same place seen in a mirror down the screen's middle (the left-handed layout).
    constexpr UiRect mirroredX() const {
        return {{1.0f - anchorMax.x, anchorMin.y},
                {1.0f - anchorMin.x, anchorMax.y},
                {1.0f - pivot.x, pivot.y},
                {-position.x, position.y},
                size};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace platform
