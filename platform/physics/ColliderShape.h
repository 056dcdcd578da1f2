#pragma once
/// The shape of a collider as its component describes it, in its object's local frame before
/// the object's scale: the physics world builds the Bullet shape from this.

#include "platform/core/Vector.h"

namespace platform {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    /// Centre of the shape in the object's local frame.
    Vector3 center;
    /// Box: edge lengths.
    Vector3 size{1.0f, 1.0f, 1.0f};
    /// Sphere and capsule.
    float radius = 0.5f;
    /// Capsule: length from end to end, the caps included.
    float height = 2.0f;
    /// Capsule: its long axis, 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

    bool operator==(const ColliderShape&) const = default;
};

} // namespace platform
