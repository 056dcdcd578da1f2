/*
 * Hands out its current centre and radius as a sphere description, without applying any scale.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

ColliderShape SphereCollider::shape() const {
    ColliderShape described;
    described.kind = ColliderShape::Kind::Sphere;
    described.center = center;
    described.radius = radius;
    return described;
}

} // namespace platform
