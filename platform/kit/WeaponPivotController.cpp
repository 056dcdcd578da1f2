/*
 * Takes the aim direction from the first child's transform, or from the object's own when it is
 * childless.
 */
#include "platform/kit/WeaponPivotController.h"

#include "platform/core/Transform.h"

namespace platform {

Transform& WeaponPivotController::childTransform() const {
    Transform& own = transform();
    return own.childCount() > 0 ? own.child(0) : own;
}

Vector3 WeaponPivotController::childForward() const {
    return childTransform().forward();
}

} // namespace platform
