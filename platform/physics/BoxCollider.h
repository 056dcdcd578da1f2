#pragma once
/// A box collider: walls, floors, crates, barrels' bounds.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    /// Centre in the object's local frame.
    Vector3 center;
    /// Edge lengths before the object's scale.
    Vector3 size{1.0f, 1.0f, 1.0f};

    ColliderShape shape() const override;
};

} // namespace platform
