#pragma once
/// Linear RGBA colour with float channels, nominally 0..1 (values outside are kept, e.g. for
/// over-bright flashes). Opaque black when default-constructed.

#include "platform/core/MathUtil.h"

#include <cmath>

namespace platform {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// Channel-wise, alpha included; t clamped to [0, 1] and exact at both ends, so a fade that
    /// runs past its end rests on the final colour.
    static constexpr Color lerp(Color from, Color to, float t) {
        t = math::clamp01(t);
        return {std::lerp(from.r, to.r, t), std::lerp(from.g, to.g, t), std::lerp(from.b, to.b, t),
                std::lerp(from.a, to.a, t)};
    }

    constexpr bool operator==(const Color&) const = default;
};

} // namespace platform
