/*
 * Turns the player's horizontal speed into a step cycle and a strength. Each update eases the
 * strength towards the wanted one, moves the phase on and derives the bob values from both; start
 * finds the player's controller and the rest position they build on.
 */
#include "platform/kit/BobController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/kit/MovementController.h"

#include <cmath>

namespace platform {

void BobController::start() {
    links_.resolve(gameObject());
    restPosition_ = transform().localPosition();
    if (GameObject* player = links_.playerObject()) movement_ = player->getComponent<MovementController>();
}

void BobController::update() {
    const float deltaTime = engine().time().deltaTime();
    if (deltaTime <= 0.0f) return;

    // Full bob at walking speed on the ground; none standing, none in the air.
    float wanted = 0.0f;
    float cycles = walkBobSpeed;
    if (MovementController* movement = movement_.get()) {
        const Vector3 velocity = movement->velocity();
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
        if (movement->grounded && movement->moving && movement->walkSpeed > 0.0f)
            wanted = math::clamp01(speed / movement->walkSpeed);
        if (movement->sprintActive) cycles = sprintBobSpeed;
    }
    // The share of the gap closed this frame, fitted to its length: at 8 per second and 1/60 s
    // about 12.5%.
    const float ease = 1.0f - std::exp(-bobDamping * deltaTime);
    strength_ += (wanted - strength_) * ease;
    // Cuts off the easing's endless tail, so the phase stands still at rest.
    if (strength_ < 1e-3f && wanted == 0.0f) strength_ = 0.0f;
    if (strength_ > 0.0f) phase_ = math::repeat(phase_ + cycles * deltaTime, 1.0f);

    // One sideways sway per step cycle, one dip per footfall.
    const float angle = 2.0f * math::kPi * phase_;
    bobX = std::sin(angle) * strength_;
    // Twice the angle gives two dips per cycle: at phase 0.125 and full strength bobX is 0.71 and
    // bobY already 1.
    bobY = std::sin(2.0f * angle) * strength_;
    dampOrg += (bobY - dampOrg) * ease;

    if (headBobAmount > 0.0f)
        transform().setLocalPosition(restPosition_ + Vector3{bobX * 0.5f, bobY, 0.0f} * headBobAmount);
}

} // namespace platform
