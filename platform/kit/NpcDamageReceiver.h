#pragma once
/// What the kit's limbs, arrows, explosions and mines call on a zombie: the game's zombie damage
/// receiver implements it. The kit finds it on the hit collider's object or its parents.

#include "platform/core/Vector.h"

namespace platform {

class Rigidbody;
class Transform;

class NpcDamageReceiver {
public:
    virtual ~NpcDamageReceiver() = default;

    virtual void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker,
                             bool isPlayer, bool isExplosion, Rigidbody* hitBody, float bodyForce) = 0;
    /// Alive while above 0.
    virtual float npcHitPoints() const = 0;
};

} // namespace platform
