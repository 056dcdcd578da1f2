/*
 * Polls the damage receiver on the same object each frame and, the first time its hit points read
 * zero or less, shuts the zombie down once: behaviours, agent and collider first, the dead
 * animation last.
 */
#include "zombies/SimpleZombieDeath.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieController2.h"
#include "zombies/ZombieMovement.h"

using namespace platform;

void SimpleZombieDeath::update() {
    if (dead_) return;
    const CharacterDamage* damage = gameObject().getComponent<CharacterDamage>();
    if (damage && damage->hitPoints <= 0.0f) Fall();
}

void SimpleZombieDeath::Fall() {
    // Latched first, so update returns early from now on and the fall runs once.
    dead_ = true;
    // Their own behaviours would go on walking and clawing; a dead zombie does neither.
    if (auto* walker = gameObject().getComponent<ZombieMovement>()) walker->setEnabled(false);
    // ZombieController2 rewrites speed and animation every frame while it sits or runs in eating
    // mode, so left on it would undo the values set below.
    if (auto* eater = gameObject().getComponent<ZombieController2>()) eater->setEnabled(false);
    if (auto* agent = gameObject().getComponent<NavMeshAgent>()) {
        agent->setStopped(true);
        agent->speed = 0.0f;
    }
    if (auto* capsule = gameObject().getComponent<CapsuleCollider>()) capsule->setEnabled(false);
    // The eater's state machine is driven by one parameter, the walker's by another.
    if (auto* animator = gameObject().getComponent<Animator>(); animator && animator->controller)
        for (const char* parameter : {ZombieController::kParameter, ZombieMovement::kParameter})
            if (animator->controller->parameterIndex(parameter) >= 0)
                animator->setInteger(parameter, kDeadAnimation);
}
