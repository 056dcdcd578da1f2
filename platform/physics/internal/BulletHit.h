#pragma once
/// A hit as Bullet's queries give it, before it becomes a RaycastHit. Internal to the physics
/// service.

#include <btBulletDynamicsCommon.h>

namespace platform::internal {

struct BulletHit {
    const btCollisionObject* object = nullptr;
    /// The child of a compound shape, -1 for a single shape.
    int childIndex = -1;
    /// Share of the query's length travelled before the touch.
    float fraction = 1.0f;
    btVector3 point{0, 0, 0};
    /// Out of the object met, towards the query.
    btVector3 normal{0, 0, 0};
    /// Overlaps only: the signed distance of the contact (negative when the shapes sink in).
    float depth = 0.0f;
};

} // namespace platform::internal
