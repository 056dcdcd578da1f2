#pragma once
/// The walking bob: a step cycle that runs while the player moves on the ground, faster when
/// sprinting, and settles when he stops. It gives the bob values the aiming and the weapon's
/// roll read (`bobX`, `bobY`, `dampOrg`) and, with `headBobAmount` above 0, bobs its own object
/// (put it on the main camera for a head bob).
///
/// Values: `bobX` and `bobY` run between -1 and 1 with the step cycle times the strength of the
/// bob (0 standing still, 1 at walking speed or more); `dampOrg` follows `bobY`, smoothed.
///
/// Limits: reads the player's MovementController (on the player object); without one it stays
/// at rest. The head bob offsets the object's local position from where it stood at start.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/RigLinks.h"

namespace platform {

class MovementController;

class BobController : public Component {
public:
    /// Sideways and vertical bob of this frame, -1 .. 1.
    float bobX = 0.0f;
    float bobY = 0.0f;
    /// The vertical bob, smoothed (the weapon rolls with it).
    float dampOrg = 0.0f;
    /// Step cycles per second while walking / sprinting.
    float walkBobSpeed = 1.8f;
    float sprintBobSpeed = 2.6f;
    /// How quickly the bob grows and settles (per second, exponential).
    float bobDamping = 8.0f;
    /// Head bob of this object, metres at full bob (0: values only).
    float headBobAmount = 0.0f;

    int executionOrder() const override { return executionOrder::kRig; }

    /// Where in the step cycle the bob is, 0 .. 1.
    float phase() const { return phase_; }
    RigLinks& links() { return links_; }

protected:
    void start() override;
    void update() override;

private:
    RigLinks links_;
    Ref<MovementController> movement_;
    Vector3 restPosition_;
    float phase_ = 0.0f;
    float strength_ = 0.0f;
};

} // namespace platform
