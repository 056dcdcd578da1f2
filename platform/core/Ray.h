#pragma once
/// A half-line: where it starts and which way it goes (aim rays, shot rays).
///
/// Limits: `direction` is kept as given (not normalised); `point` assumes the caller knows its
/// length.

#include "platform/core/Vector.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction;

    /// The point `distance` along the direction (in units of its length).
    constexpr Vector3 point(float distance) const { return origin + direction * distance; }
};

} // namespace platform
