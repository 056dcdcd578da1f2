#pragma once
/// Aiming: on the player object. Poses the weapons holder for the weapon in hand each frame,
/// easing between the weapon's positions (unzoomed, zoomed while the player is zoomed, sprint
/// while sprinting, backstab while a melee weapon can backstab), adding the walking bob of its
/// BobController times the weapon's bob amounts, a slow idle sway and `climbMove` (down).
/// Keeps `side`, the sideways sway from turning, which the weapon rolls by.
///
/// `reloading` is the weapon's reload flag: the weapon sets and clears it; the kit only reads it
/// (no zoom, no sprint pose while it is set). `zoomMode` tells the player how the zoom button
/// works.
///
/// The pose is an offset from where the weapons holder stood at start, so a holder placed by
/// the scene keeps its place with all-zero weapon positions. Not built: the bow's pull-back
/// (`pullBackAmt`), swimming sway; the climbing pose is only `climbMove`.
///
/// It also tells the player (PlayerCharacter::setWeaponInHand) when the weapon in hand changes.
///
/// Limits: one weapons holder (the main camera's CameraController `weaponObj`, or `gunObj`).

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/RigLinks.h"

namespace platform {

class BobController;
class Component;
class GameObject;
class MovementController;

/// How the zoom button works: zoom while held; each press toggles; a tap toggles and a longer
/// hold zooms while held.
enum class ZoomMode : int { Hold = 0, Toggle = 1, Both = 2 };

class AimController : public Component {
public:
    /// A reload is in progress (set and cleared by the weapon in hand).
    bool reloading = false;
    ZoomMode zoomMode = ZoomMode::Hold;
    /// How far the weapon is lowered for climbing, metres along down (written by the weapon).
    float climbMove = 0.0f;
    /// Sideways sway from turning, about -1 .. 1 (positive when turning right).
    float side = 0.0f;
    /// The walking bob the weapon follows; found on the player rig when the scene leaves it empty.
    Ref<BobController> BobComponent;
    /// The object posed; the weapons holder when the scene leaves it empty.
    Ref<GameObject> gunObj;

    /// How quickly the weapon moves between poses (per second, exponential).
    float poseSpeed = 10.0f;
    /// Weapon bob at full bob and bob amount 1, metres.
    float bobScale = 0.01f;
    /// Idle sway at idle sway amount 1, metres, and its cycles per second.
    float idleSwayScale = 0.002f;
    float idleSwaySpeed = 0.6f;
    /// Sideways sway per degree of turn in a frame, and how quickly it settles (per second).
    float sideSwayPerDegree = 0.1f;
    float sideSwayDamping = 6.0f;

    /// After the rest of the rig and the inventory (still before the player), so the pose and
    /// the player's weapon in hand follow a switch made this frame.
    int executionOrder() const override { return executionOrder::kRig + 10; }

    /// The pose position of this frame before bob and sway, relative to the holder's start.
    Vector3 posePosition() const { return pose_; }
    RigLinks& links() { return links_; }

protected:
    void start() override;
    void update() override;

private:
    RigLinks links_;
    Ref<MovementController> movement_;
    Ref<Component> lastWeapon_;
    Vector3 restPosition_;
    Vector3 pose_;
    float lastYaw_ = 0.0f;
    float idleClock_ = 0.0f;
    bool posed_ = false;
};

} // namespace platform
