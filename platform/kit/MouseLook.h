#pragma once
/// The player's look: on the camera's parent (a child of the player object). Each frame step
/// turns the player object about the vertical (yaw) and this object about its sideways axis
/// (pitch) by the look axes of the controls times `sensitivity` (times the weapon's
/// `zoomSensitivity` while the player is zoomed). Weapon recoil adds to `recoilX` / `recoilY`;
/// they are applied on top of the look and ease back to 0, so the view returns where the
/// player aimed.
///
/// The look axes are already per-frame amounts; one unit of axis times sensitivity is one
/// degree. The controls are not read while the player is dead or the time scale is 0.
///
/// Dead-zone aiming is not built: `dzAiming` stays false.
///
/// Limits: pitch is kept within `minimumY` .. `maximumY`; yaw is free. The player object must not
/// be turned by anything else while the look runs (it owns the yaw).

#include "platform/core/Component.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/RigLinks.h"

namespace platform {

class MouseLook : public Component {
public:
    /// Look sensitivity (the game writes the saved "GameSensitivityFinal").
    float sensitivity = 4.0f;
    /// Dead-zone aiming: the weapon turns inside the view before the view turns (not built).
    bool dzAiming = false;
    /// Horizontal look angle (yaw of the player object), degrees.
    float inputX = 0.0f;
    /// Vertical look angle, degrees; negative is down. Recoil is not included.
    float inputY = 0.0f;
    /// Accumulated horizontal / vertical recoil, degrees (positive right / up); the weapons add
    /// to them, the look applies them and eases them back to 0.
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    /// How quickly recoil eases back (per second, exponential).
    float recoilRecoverySpeed = 8.0f;
    /// Pitch limits, degrees.
    float minimumY = -85.0f;
    float maximumY = 85.0f;

    int executionOrder() const override { return executionOrder::kRig; }

    /// Sets the look angles at once (a respawn, a scripted view).
    void setAngles(float yawDegrees, float pitchDegrees);
    RigLinks& links() { return links_; }

protected:
    void start() override;
    void update() override;

private:
    void apply();

    RigLinks links_;
    bool warnedBadInput_ = false;
};

} // namespace platform
