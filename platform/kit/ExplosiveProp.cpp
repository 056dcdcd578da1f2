/*
 * Turns damage into a single blast: ApplyDamage subtracts what acceptDamage lets through and calls
 * Explode once nothing is left, and Explode also works when called directly.
 */
#include "platform/kit/ExplosiveProp.h"

#include "platform/core/Engine.h"
#include "platform/kit/PropEffects.h"

namespace platform {

void ExplosiveProp::ApplyDamage(float damage) {
    if (exploded_ || !propEffects::acceptDamage(gameObject(), damage)) return;
    hitPoints -= damage;
    // Reaching exactly 0 is enough: a hit of 30 on the default 30 points sets it off.
    if (hitPoints <= 0.0f) Explode();
}

void ExplosiveProp::Explode() {
    if (exploded_) return;
    exploded_ = true; // before the blast: a neighbour's blast that comes back finds it spent
    Engine& engine = this->engine();
    const Vector3 center = transform().position();
    const Quaternion rotation = transform().rotation();
    explode(engine, center, blast, &gameObject());
    propEffects::leaveCopy(engine, explosionEffect.get(), center, rotation, effectLifetime);
    propEffects::leaveCopy(engine, wreckage.get(), center, rotation);
    engine.destroy(gameObject());
}

} // namespace platform
