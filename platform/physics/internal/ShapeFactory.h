#pragma once
/// Bullet shapes from collider descriptions, scaled by the object's scale. Internal to the
/// physics service.

#include "platform/core/Vector.h"
#include "platform/physics/ColliderShape.h"

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace platform::internal {

struct ScaledShape {
    /// Null when the description or the scale holds NaN or infinite numbers.
    std::unique_ptr<btConvexInternalShape> shape;
    /// The shape's centre in its object's frame, scaled.
    btVector3 center{0, 0, 0};
};

/// Negative sizes and scales count by their magnitude; sizes below a millimetre are raised to it
/// (Bullet's margins misbehave on flat shapes).
ScaledShape makeShape(const ColliderShape& description, Vector3 scale);

} // namespace platform::internal
