#include "platform/kit/FallingFruit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/PropEffects.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void FallingFruit::ApplyDamage(float damage) {
    if (fallen_ || !propEffects::acceptDamage(gameObject(), damage)) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Fall();
}

void FallingFruit::Fall() {
    fallen_ = true;
    // A dynamic body under a swaying branch would be dragged along with it: the fruit leaves the
    // tree where it hangs.
    transform().setParent(nullptr);
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    if (!body) {
        log::warning("FallingFruit '" + gameObject().name() + "' had no Rigidbody; it gets one to fall with");
        body = &gameObject().addComponent<Rigidbody>();
    }
    body->isKinematic = false;
    body->useGravity = true;
    body->wakeUp();
}

} // namespace platform
