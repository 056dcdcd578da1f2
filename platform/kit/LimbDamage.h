#pragma once
/// A body part of a zombie (a collider on layer 13): a hit on it is passed on, scaled by the
/// part's multiplier (a head takes more than an arm), to the zombie's damage receiver, with the
/// part's rigid body as the body hit. A hit by the player now and then starts bullet time.
///
/// Every call is passed on; nothing is held back as a repeat, so a collider that carries both
/// the receiver and a LimbDamage takes a shot twice (the receiver ignores hits once dead).

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/SceneContract.h"
#include "platform/kit/SeamRef.h"

namespace platform {

class NpcBrain;
class PlayerCharacter;
class Transform;

class LimbDamage : public Component {
public:
    static constexpr int kLayer = scene::kNpcLayer;

    /// Damage scale of this part.
    float damageMultiplier = 1.0f;
    /// The zombie's receiver; when empty (or pointing outside this zombie, as on a copy), the one
    /// on this object or its parents.
    SeamRef<NpcDamageReceiver> damageReceiver;
    /// The NPC this part belongs to; when empty, the one on this object or its parents.
    Ref<NpcBrain> npcBrain;
    /// Push passed on with the hit, for the ragdoll that takes over at death.
    float bodyForce = 2.75f;
    /// Chance (0..1) that a hit by the player on a living zombie starts bullet time.
    float bulletTimeChance = 0.05f;
    /// Seconds of bullet time it starts.
    float bulletTimeDuration = 0.9f;

    /// The hit of a shot or a blow. `attacker` may be null. Damage that is not a number is
    /// refused with a warning.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker, bool isPlayer,
                     bool isExplosion);

    NpcDamageReceiver* receiver() const;
    NpcBrain* brain() const;

private:
    PlayerCharacter* playerFor(const Transform* attacker) const;
};

} // namespace platform
