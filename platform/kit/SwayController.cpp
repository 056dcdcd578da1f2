/*
 * Turns the look axes into a small lagging rotation: start stores the rest pose, and each update
 * eases the pitch and yaw towards a clamped target and writes the result over that pose.
 */
#include "platform/kit/SwayController.h"

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitWeapon.h"

#include <cmath>

namespace platform {

void SwayController::start() {
    links_.resolve(gameObject());
    restRotation_ = transform().localRotation();
}

void SwayController::update() {
    const float deltaTime = engine().time().deltaTime();
    if (deltaTime <= 0.0f) return;
    KitWeapon* weapon = links_.weaponInHand();
    const WeaponHandling handling = weapon ? weapon->handling() : WeaponHandling{};
    const float amount = links_.playerZoomed() ? handling.swayAmountZoomed : handling.swayAmountUnzoomed;

    // The weapon lags behind the look; a weapon that fires settles so its shots leave straight.
    float wantedPitch = 0.0f;
    float wantedYaw = 0.0f;
    if (!handling.shooting) {
        const PlayerControlState controls = links_.controls();
        // A NaN that reached the eased angles would stay there, because each frame builds on the
        // last.
        const float lookX = std::isfinite(controls.lookX) ? controls.lookX : 0.0f;
        const float lookY = std::isfinite(controls.lookY) ? controls.lookY : 0.0f;
        wantedPitch = math::clamp(lookY * swayScale * amount, -maxSway, maxSway);
        wantedYaw = math::clamp(-lookX * swayScale * amount, -maxSway, maxSway);
    }
    // The exponential makes the lag independent of frame rate: at 8 per second, one 1/30 s step
    // closes about 23% of the gap, as do two 1/60 s steps.
    const float ease = 1.0f - std::exp(-swaySmooth * deltaTime);
    pitch_ += (wantedPitch - pitch_) * ease;
    yaw_ += (wantedYaw - yaw_) * ease;
    transform().setLocalRotation(restRotation_ * Quaternion::angleAxis(yaw_, Vector3::up()) *
                                 Quaternion::angleAxis(pitch_, Vector3::right()));
}

} // namespace platform
