/*
 * Copies the box's local, unscaled fields into a fresh ColliderShape, whose radius and height keep
 * their defaults.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

ColliderShape BoxCollider::shape() const {
    ColliderShape described;
    described.kind = ColliderShape::Kind::Box;
    described.center = center;
    described.size = size;
    return described;
}

} // namespace platform
