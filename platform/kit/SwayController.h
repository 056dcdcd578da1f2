#pragma once
/// Weapon sway: turns its object (the weapons holder, or an object between it and the camera)
/// a little against the look, so the weapon lags behind a turn and swings back. The amount is
/// the weapon's `swayAmountUnzoomed` (`swayAmountZoomed` while the player is zoomed); while the
/// weapon is shooting the sway settles so shots leave straight.
///
/// Limits: the sway is an extra local rotation on top of the one the object had at start. On the
/// weapons holder it turns the weapon's aim too (a few degrees at most, none while shooting).

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/RigLinks.h"

namespace platform {

class SwayController : public Component {
public:
    /// Degrees of sway per unit of look axis at sway amount 1.
    float swayScale = 0.5f;
    /// Largest sway, degrees.
    float maxSway = 3.0f;
    /// How quickly the sway follows (per second, exponential).
    float swaySmooth = 8.0f;

    int executionOrder() const override { return executionOrder::kRig; }

    /// The sway of this frame, degrees (x: pitch, y: yaw).
    float swayPitch() const { return pitch_; }
    float swayYaw() const { return yaw_; }
    RigLinks& links() { return links_; }

protected:
    void start() override;
    void update() override;

private:
    RigLinks links_;
    Quaternion restRotation_ = Quaternion::identity();
    float pitch_ = 0.0f;
    float yaw_ = 0.0f;
};

} // namespace platform
