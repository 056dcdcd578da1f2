#pragma once
/// World recentring: on the player object. When the player wanders farther than `threshold`
/// from the world's origin, moves every root object back by the player's horizontal offset, so
/// positions stay small and precise. Off while `threshold` is 0 (the levels are small).
///
/// Limits: moves root transforms only; baked navigation meshes and navigation agents are not
/// moved, so it suits only levels without navigation. Physics bodies follow their objects.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"

namespace platform {

class OriginShifter : public Component {
public:
    /// Horizontal distance from the origin that starts a shift, metres; 0: never.
    float threshold = 0.0f;
    /// The total shift so far (add it to a shifted position for the original one).
    Vector3 totalShift;

    int executionOrder() const override { return executionOrder::kRig + 1; }

    /// Moves every root object by `-offset` now.
    void Recenter(Vector3 offset);

protected:
    void lateUpdate() override;
};

} // namespace platform
