/*
 * Places the weapons holder each frame at its start position plus an eased pose and unsmoothed
 * offsets for bob, idle sway and climbing. Update runs start again until the rig links resolve,
 * reports a weapon change, then picks the pose and adds the offsets. Only pose_ and side carry
 * smoothing from frame to frame, so bob and sway never feed back into the pose.
 */
#include "platform/kit/AimController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/kit/BobController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/PlayerCharacter.h"

#include <cmath>

namespace platform {

namespace {

// Degrees around the vertical axis: 0 facing +z, 90 facing +x.
float yawOf(const Transform& transform) {
    const Vector3 forward = transform.forward();
    return std::atan2(forward.x, forward.z) * math::kRadToDeg;
}

} // namespace

void AimController::start() {
    links_.resolve(gameObject());
    if (!gunObj) gunObj = links_.weaponsHolder();
    if (GameObject* holder = gunObj.get()) restPosition_ = holder->transform().localPosition();
    GameObject* player = links_.playerObject();
    if (!BobComponent && player) BobComponent = player->getComponentInChildren<BobController>(true);
    if (player) {
        movement_ = player->getComponent<MovementController>();
        lastYaw_ = yawOf(player->transform());
    }
}

void AimController::update() {
    if (!links_.resolved()) start();
    KitWeapon* weapon = links_.weaponInHand();
    // Runs after the inventory: a weapon drawn this frame reaches the player before his step.
    Component* weaponComponent = weapon ? dynamic_cast<Component*>(weapon) : nullptr;
    // Comes before the time check below, so a weapon switch is passed on even in a frame where no
    // time passes.
    if (weaponComponent != lastWeapon_.get()) {
        lastWeapon_ = weaponComponent;
        if (PlayerCharacter* player = links_.player()) player->setWeaponInHand(weapon);
    }

    const float deltaTime = engine().time().deltaTime();
    if (deltaTime <= 0.0f) return;
    const WeaponHandling handling = weapon ? weapon->handling() : WeaponHandling{};
    const MovementController* movement = movement_.get();
    const bool zoomed = links_.playerZoomed();
    const bool sprinting = movement && movement->sprintActive;
    PlayerCharacter* player = links_.player();

    // The pose of this frame.
    Vector3 target = handling.unzoomPosition;
    // Order is priority: zoom beats sprint, and sprint beats backstab. Reloading rules out the
    // first two but not the backstab pose, which also needs a weapon with a swing delay above 0.
    if (zoomed && !reloading)
        target = handling.zoomPosition;
    else if (sprinting && !reloading)
        target = handling.sprintPosition;
    else if (player && player->playerCanBackstab() && handling.meleeSwingDelay > 0.0f)
        target = handling.backstabPosition;
    // The first frame takes the target outright, so the weapon does not glide in from zero. After
    // that the exponential step makes easing independent of frame rate: at speed 10, a 0.1 s frame
    // covers about 63% of the gap, and two 0.05 s frames cover the same.
    pose_ = posed_ ? Vector3::lerp(pose_, target, 1.0f - std::exp(-poseSpeed * deltaTime)) : target;
    posed_ = true;

    // Sideways sway from the turn of this frame.
    if (GameObject* playerObject = links_.playerObject()) {
        const float yaw = yawOf(playerObject->transform());
        const float turn = math::deltaAngle(lastYaw_, yaw);
        lastYaw_ = yaw;
        // With the default 0.1 per degree, a 5 degree turn asks for 0.5, and 10 degrees or more
        // reach the limit of 1.
        const float wanted = math::clamp(turn * sideSwayPerDegree, -1.0f, 1.0f);
        side += (wanted - side) * (1.0f - std::exp(-sideSwayDamping * deltaTime));
    }

    Vector3 offset;
    if (BobController* bob = BobComponent.get()) {
        const float amountX = sprinting ? handling.sprintBobAmountX : handling.walkBobAmountX;
        const float amountY = sprinting ? handling.sprintBobAmountY : handling.walkBobAmountY;
        const float steadiness = zoomed ? 0.2f : 1.0f; // a sight held to the eye bobs less
        offset += Vector3{bob->bobX * amountX, bob->bobY * amountY, 0.0f} * (bobScale * steadiness);
    }
    idleClock_ += deltaTime;
    const float idle = (zoomed ? handling.zoomIdleSwayAmt : handling.idleSwayAmt) * idleSwayScale;
    const float angle = 2.0f * math::kPi * idleSwaySpeed * idleClock_;
    // The vertical part runs at twice the rate and half the size, so the weapon traces a flat
    // figure of eight.
    offset += Vector3{std::sin(angle), std::sin(2.0f * angle) * 0.5f, 0.0f} * idle;
    offset.y += climbMove;

    if (GameObject* holder = gunObj.get())
        holder->transform().setLocalPosition(restPosition_ + pose_ + offset);
}

} // namespace platform
