#pragma once
/// A sphere collider: grenades, pickups' trigger zones, heads.
/// A non-uniform scale uses its largest axis for the radius.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    /// Centre in the object's local frame.
    Vector3 center;
    float radius = 0.5f;

    ColliderShape shape() const override;
};

} // namespace platform
