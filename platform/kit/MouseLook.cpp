/*
 * Keeps the view as two angles with recoil held apart, and writes the rotations afresh from them.
 * start reads the angles from the scene, update changes them and lets recoil decay, and both
 * finish in apply, as setAngles does. A turn made directly on the transforms is therefore
 * overwritten at the next step.
 */
#include "platform/kit/MouseLook.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/PlayerCharacter.h"

#include <cmath>

namespace platform {

namespace {

// Pitch of a rotation about the sideways axis, degrees, positive up (the engine's pitch is nose down).
float upwardPitch(const Quaternion& rotation) {
    const Vector3 forward = rotation * Vector3::forward();
    // A forward of (0, 1, 1) gives atan2(1, 1), which is 45 degrees up.
    return std::atan2(forward.y, std::sqrt(forward.x * forward.x + forward.z * forward.z)) * math::kRadToDeg;
}

float yawOf(const Quaternion& rotation) {
    const Vector3 forward = rotation * Vector3::forward();
    return std::atan2(forward.x, forward.z) * math::kRadToDeg;
}

} // namespace

void MouseLook::start() {
    links_.resolve(gameObject());
    // Start looking where the scene points the player and the camera.
    GameObject* player = links_.playerObject();
    const bool ownsYaw = player && player != &gameObject();
    // Without a separate player object, this object's own rotation carries the yaw too.
    inputX = yawOf(ownsYaw ? player->transform().rotation() : transform().localRotation());
    inputY = math::clamp(upwardPitch(transform().localRotation()), minimumY, maximumY);
    apply();
}

void MouseLook::update() {
    if (!links_.resolved()) links_.resolve(gameObject());
    PlayerCharacter* player = links_.player();
    if (player) player->setPlayerDeadzoneAiming(dzAiming);

    const float deltaTime = engine().time().deltaTime();
    if (deltaTime <= 0.0f) return; // paused: the view holds

    const bool alive = !player || player->playerHitPoints() >= 1.0f;
    // Death stops the input only; recoil still eases back below.
    if (alive) {
        const PlayerControlState controls = links_.controls();
        float lookX = controls.lookX;
        float lookY = controls.lookY;
        if (!std::isfinite(lookX) || !std::isfinite(lookY)) {
            if (!warnedBadInput_) log::warning("MouseLook: look input is not a number; taken as 0");
            warnedBadInput_ = true;
            lookX = lookY = 0.0f;
        }
        float turn = std::isfinite(sensitivity) ? sensitivity : 0.0f;
        // Zoomed, the weapon's sight turns slower.
        if (links_.playerZoomed())
            if (KitWeapon* weapon = links_.weaponInHand()) turn *= weapon->handling().zoomSensitivity;
        // Wraps yaw into -180 to 180: 170 plus a turn of 20 becomes 370, repeats to 10 and ends at
        // -170.
        inputX = math::repeat(inputX + lookX * turn + 180.0f, 360.0f) - 180.0f;
        inputY = math::clamp(inputY + lookY * turn, minimumY, maximumY);
    }

    // Recoil eases back towards where the player aimed.
    const float keep = std::exp(-recoilRecoverySpeed * deltaTime);
    recoilX *= keep;
    recoilY *= keep;
    if (!std::isfinite(recoilX)) recoilX = 0.0f;
    if (!std::isfinite(recoilY)) recoilY = 0.0f;
    apply();
}

void MouseLook::setAngles(float yawDegrees, float pitchDegrees) {
    inputX = yawDegrees;
    inputY = math::clamp(pitchDegrees, minimumY, maximumY);
    apply();
}

void MouseLook::apply() {
    const float yaw = inputX + recoilX;
    // Only the sum is clamped: aim 80 with recoil 10 shows 85, while inputY stays 80 for the
    // return.
    const float pitch = math::clamp(inputY + recoilY, minimumY, maximumY);
    const Quaternion pitchRotation = Quaternion::angleAxis(-pitch, Vector3::right());
    GameObject* player = links_.playerObject();
    if (player && player != &gameObject()) {
        player->transform().setRotation(Quaternion::angleAxis(yaw, Vector3::up()));
        transform().setLocalRotation(pitchRotation);
    } else {
        // Pitch applies first and yaw second, about the vertical, so the view does not roll.
        transform().setLocalRotation(Quaternion::angleAxis(yaw, Vector3::up()) * pitchRotation);
    }
}

} // namespace platform
