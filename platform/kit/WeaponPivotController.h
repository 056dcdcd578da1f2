#pragma once
/// The weapon pivot: the object between the camera and the weapons holder. Its child (the
/// holder) points where the weapon aims; the crosshair follows that direction.
///
/// Dead-zone aiming is not built: `deadzoneZooming`, `deadzoneLooking` and `swayLeadingMode`
/// stay false, the pivot stays straight ahead. That is where the weapon would turn inside the
/// view before the view turns.
///
/// Limits: the child is the first child of this object (this object itself when it has none).

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"

namespace platform {

class Transform;

class WeaponPivotController : public Component {
public:
    /// Dead-zone aiming stays on while zoomed (not built: false).
    bool deadzoneZooming = false;
    /// Dead-zone aiming while not zoomed (not built: false).
    bool deadzoneLooking = false;
    /// The weapon leads the view into a turn (not built: false).
    bool swayLeadingMode = false;

    int executionOrder() const override { return executionOrder::kRig; }

    /// The pivot's child, or this object's transform when it has no child.
    Transform& childTransform() const;
    /// Where the pivot's child points, world space.
    Vector3 childForward() const;
};

} // namespace platform
