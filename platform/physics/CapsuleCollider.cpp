/*
 * Copies the capsule's local, unscaled fields into a fresh ColliderShape, with direction passed on
 * as set and size left at its default.
 */
#include "platform/physics/CapsuleCollider.h"

namespace platform {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape described;
    described.kind = ColliderShape::Kind::Capsule;
    described.center = center;
    described.radius = radius;
    described.height = height;
    described.direction = direction;
    return described;
}

} // namespace platform
