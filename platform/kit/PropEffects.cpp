/*
 * Guards props against non-finite damage and spawns the copies they leave behind, optionally with
 * a timed removal.
 */
#include "platform/kit/PropEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cmath>
#include <string>

namespace platform::propEffects {

bool acceptDamage(const GameObject& prop, float damage) {
    // Only finiteness is tested; zero and negative amounts pass.
    if (std::isfinite(damage)) return true;
    log::warning("'" + prop.name() + "' was given damage that is not a number; ignored");
    return false;
}

GameObject* leaveCopy(Engine& engine, const GameObject* original, Vector3 position, Quaternion rotation,
                      float lifetime) {
    if (!original) return nullptr;
    GameObject& copy = engine.instantiate(*original, position, rotation);
    // An original kept inactive would otherwise give an inactive copy.
    copy.setActive(true);
    // With lifetime 0 or less the copy stays until something else removes it.
    if (lifetime > 0.0f) engine.destroy(copy, lifetime);
    return &copy;
}

} // namespace platform::propEffects
