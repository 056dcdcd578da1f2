#include "platform/kit/Explosion.h"

#include "platform/core/Engine.h"
#include "platform/kit/DamageableProp.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

float falloff(Vector3 center, Vector3 point, float radius) {
    if (radius <= 0.0f) return 0.0f;
    return std::clamp(1.0f - Vector3::distance(center, point) / radius, 0.0f, 1.0f);
}

template <class T>
bool firstTime(std::vector<const void*>& seen, T* target) {
    if (!target || std::find(seen.begin(), seen.end(), target) != seen.end()) return false;
    seen.push_back(target);
    return true;
}

bool partOf(const GameObject& object, const GameObject* source) {
    return source && (&object == source || object.transform().isChildOf(source->transform()));
}

// Both ends of the line of sight are raised a little, so the floor a grenade lies on does not
// count as cover.
constexpr float kCoverLineLift = 0.25f;

// A wall, a crate or any other fixed collider between the blast and the target shelters it;
// loose and moving bodies (other zombies, barrels rolling) do not.
bool sheltered(PhysicsWorld& physics, Vector3 center, Vector3 target, GameObject& object,
               const GameObject* source) {
    const Vector3 lift{0.0f, kCoverLineLift, 0.0f};
    const Vector3 line = (target + lift) - (center + lift);
    const float length = line.magnitude();
    if (length <= 1e-3f) return false;
    const Transform& targetRoot = object.transform().root();
    for (const RaycastHit& hit : physics.raycastAll(center + lift, line / length, length,
                                                    kDefaultRaycastLayers, TriggerHits::Ignore)) {
        if (hit.rigidbody || partOf(*hit.gameObject, source)) continue;
        if (&hit.gameObject->transform().root() == &targetRoot) continue;
        return true;
    }
    return false;
}

} // namespace

ExplosionResult explode(Engine& engine, Vector3 center, const ExplosionSettings& settings,
                        GameObject* source) {
    ExplosionResult result;
    PhysicsWorld* physics = engine.service<PhysicsWorld>();
    if (!physics || !(settings.radius > 0.0f)) return result;

    Engine::RemovalHold hold(engine); // what the blast kills stays readable until it is done
    Transform* attacker = source ? &source->transform() : nullptr;
    std::vector<const void*> seen;
    // Damage callbacks may remove objects; each collider is read before anything is called on it.
    for (Collider* collider : physics->overlapSphere(center, settings.radius, settings.mask)) {
        GameObject& object = collider->gameObject();
        if (partOf(object, source)) continue;
        const Vector3 at = object.transform().position();
        const float share = falloff(center, at, settings.radius);
        // Only the edge of its collider reaches in: nothing to deal, and a zero hit would still
        // read as a blast to a zombie's rules (turning on the player, counting a hit).
        if (share <= 0.0f) continue;
        if (sheltered(*physics, center, at, object, source)) continue;
        const Vector3 away = (at - center).normalized();

        if (auto* zombie = object.getComponentInParent<NpcDamageReceiver>(); firstTime(seen, zombie)) {
            zombie->ApplyDamage(settings.damage * share, away, center, attacker, settings.byPlayer, true,
                                collider->attachedRigidbody(), settings.impulse * share);
            ++result.zombiesHit;
        }
        if (auto* player = object.getComponentInParent<PlayerCharacter>(); firstTime(seen, player)) {
            player->ApplyDamage(settings.damage * share, attacker, false);
            result.playerHit = true;
        }
        if (auto* prop = object.getComponent<DamageableProp>(); firstTime(seen, prop)) {
            prop->ApplyDamage(settings.damage * share);
            ++result.propsHit;
        }
        if (Rigidbody* body = collider->attachedRigidbody(); firstTime(seen, body) && !body->isKinematic) {
            body->addForceAtPosition(away * (settings.impulse * share), at, ForceMode::Impulse);
            ++result.bodiesPushed;
        }
    }
    return result;
}

} // namespace platform
