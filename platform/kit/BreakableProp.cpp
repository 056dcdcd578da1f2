/*
 * Wears down a prop's hit points and, at zero or below, swaps it for copies of its debris.
 */
#include "platform/kit/BreakableProp.h"

#include "platform/core/Engine.h"
#include "platform/kit/PropEffects.h"

namespace platform {

void BreakableProp::ApplyDamage(float damage) {
    if (broken_ || !propEffects::acceptDamage(gameObject(), damage)) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Break();
}

void BreakableProp::Break() {
    // Set before anything else, so further damage is refused by ApplyDamage and the debris is left
    // only once.
    broken_ = true;
    Engine& engine = this->engine();
    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    for (const Ref<GameObject>& piece : debris)
        propEffects::leaveCopy(engine, piece.get(), position, rotation, debrisLifetime);
    engine.destroy(gameObject());
}

} // namespace platform
