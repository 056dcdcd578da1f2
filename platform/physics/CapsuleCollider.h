#pragma once
/// A capsule collider: the player's and the zombies' bodies.
/// The scale along `direction` scales the height; the larger of the other two scales the radius.
/// A height below twice the radius gives a sphere.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local frame.
    Vector3 center;
    float radius = 0.5f;
    /// From end to end, the caps included.
    float height = 2.0f;
    /// The long axis: 0 = X, 1 = Y, 2 = Z (other values are taken as Y, with a warning).
    int direction = 1;

    ColliderShape shape() const override;
};

} // namespace platform
