/*
 * Checks after each frame's updates how far its object has strayed horizontally, and shifts the
 * root objects back by that offset while summing the shifts.
 */
#include "platform/kit/OriginShifter.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <unordered_set>

namespace platform {

void OriginShifter::lateUpdate() {
    // Written as a negation so that a NaN threshold also switches shifting off.
    if (!(threshold > 0.0f)) return;
    const Vector3 at = transform().position();
    const Vector3 away{at.x, 0.0f, at.z};
    // Height is left out: at x 90, z 60 the distance is about 108, which passes a threshold of
    // 100.
    if (away.magnitude() > threshold) Recenter(away);
}

void OriginShifter::Recenter(Vector3 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
        log::warning("OriginShifter: a shift that is not a number is ignored");
        return;
    }
    // Every root that holds a component, each once (objects with nothing on them hold nothing to see).
    std::unordered_set<Transform*> roots;
    for (Component* component : engine().findObjectsOfType<Component>())
        roots.insert(&component->transform().root());
    for (Transform* root : roots)
        root->setPosition(root->position() - offset);
    totalShift += offset;
}

} // namespace platform
