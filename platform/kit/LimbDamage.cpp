/*
 * Passes a hit on one body part to the zombie's receiver with the damage scaled, and may start
 * bullet time afterwards. ApplyDamage settles the bullet-time question before forwarding the hit,
 * because the zombie's state can change during it.
 */
#include "platform/kit/LimbDamage.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/SceneContract.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace platform {

NpcDamageReceiver* LimbDamage::receiver() const {
    return ownOrParent(gameObject(), damageReceiver.get());
}

NpcBrain* LimbDamage::brain() const {
    return ownOrParent(gameObject(), npcBrain.get());
}

void LimbDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker,
                             bool isPlayer, bool isExplosion) {
    // Infinity is refused here as well as NaN.
    if (!std::isfinite(damage)) {
        log::warning("LimbDamage on '" + gameObject().name() +
                     "' was given damage that is not a number; ignored");
        return;
    }
    NpcDamageReceiver* zombie = receiver();
    if (!zombie) {
        log::warning("LimbDamage on '" + gameObject().name() + "' finds no damage receiver; the hit is lost");
        return;
    }
    // Everything is read before the hit: a kill may hand the body to the ragdoll or remove the
    // part along with its zombie.
    const bool wasAlive = zombie->npcHitPoints() > 0.0f;
    PlayerCharacter* player = isPlayer && wasAlive ? playerFor(attacker) : nullptr;
    // The random draw happens only when a player was found. At the default chance, a draw of 0.03
    // starts bullet time and 0.2 does not.
    const bool slowMotion = player && engine().random().value() < bulletTimeChance;
    const float slowMotionTime = bulletTimeDuration;
    zombie->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, isPlayer, isExplosion,
                        gameObject().getComponent<Rigidbody>(), bodyForce);
    // Only locals are used from here on, as this component may have gone with its zombie.
    if (slowMotion) player->ActivateBulletTime(slowMotionTime);
}

// The attacker's own parents come first; the named scene object is the fallback, also for a null
// attacker. The result can be null.
PlayerCharacter* LimbDamage::playerFor(const Transform* attacker) const {
    if (attacker)
        if (auto* found = attacker->gameObject().getComponentInParent<PlayerCharacter>()) return found;
    GameObject* playerObject = engine().find(scene::kPlayerName);
    return playerObject ? playerObject->getComponent<PlayerCharacter>() : nullptr;
}

} // namespace platform
