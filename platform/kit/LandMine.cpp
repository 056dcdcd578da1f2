/*
 * Sets off one blast from either of two causes: damage that uses up the hit points, or a player or
 * living zombie entering the trigger. Both paths end in Detonate, whose detonated_ flag makes
 * later calls do nothing.
 */
#include "platform/kit/LandMine.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/PropEffects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

bool stepsOnMines(const GameObject& other) {
    // The level's player is "FPS Player", found by its component; the tag is for other rigs.
    if (other.compareTag("Player") || other.getComponentInParent<PlayerCharacter>()) return true;
    // A receiver at 0 hit points or below does not count, so a dead zombie entering the trigger
    // leaves the mine alone.
    const NpcDamageReceiver* zombie = other.getComponentInParent<NpcDamageReceiver>();
    return zombie && zombie->npcHitPoints() > 0.0f;
}

} // namespace

void LandMine::awake() {
    bool hasTrigger = false;
    for (const Collider* collider : gameObject().getComponents<Collider>())
        hasTrigger |= collider->isTrigger;
    if (!hasTrigger)
        log::warning("LandMine '" + gameObject().name() +
                     "' has no trigger collider; nothing can step on it");
    if (!gameObject().getComponent<Rigidbody>()) {
        // Kinematic and without gravity, the added body keeps the mine where it was placed instead
        // of letting it fall.
        Rigidbody& body = gameObject().addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
    }
}

void LandMine::ApplyDamage(float damage) {
    if (detonated_ || !propEffects::acceptDamage(gameObject(), damage)) return;
    // With the default 1 point, an accepted hit of 0.5 leaves 0.5 and a second one reaches 0 and
    // detonates.
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Detonate();
}

void LandMine::onTriggerEnter(Collider& other) {
    if (!detonated_ && stepsOnMines(other.gameObject())) Detonate();
}

void LandMine::Detonate() {
    if (detonated_) return;
    detonated_ = true; // before the blast, which may reach this mine again through a chain
    Engine& engine = this->engine();
    const Vector3 center = transform().position();
    explode(engine, center, blast, &gameObject());
    propEffects::leaveCopy(engine, explosionEffect.get(), center, transform().rotation(), effectLifetime);
    engine.destroy(gameObject());
}

} // namespace platform
