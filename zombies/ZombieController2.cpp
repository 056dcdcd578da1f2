/*
 * Drives a zombie that sits eating or runs at its target, as its flags say each frame, and shows
 * it through the same animation parameter and state values as ZombieController.
 */
#include "zombies/ZombieController2.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"

using namespace platform;

void ZombieController2::start() {
    ZombieType = &gameObject();
    ZombieAnimatorController = gameObject().getComponent<Animator>();
    ZombieAgent = gameObject().getComponent<NavMeshAgent>();
    // Checked once, at start: eating mode switched on later does not set sit here.
    if (ZombieEatingMode) sit = true;
}

// Sitting and running both run every frame; running, last, wins.
void ZombieController2::update() {
    if (!ZombieEatingMode) return;
    if (sit) {
        AnimationIndex = ZombieController::kEating;
        SetSpeed(0.0f);
        ZombieMovement(ZombieController::kEating);
    }
    if (ZombieMoveTowards) {
        AnimationIndex = ZombieController::kRun;
        SetSpeed(kRunSpeed);
        ZombieMovement(ZombieController::kRun);
    }
}

void ZombieController2::ZombieMovement(int index) {
    if (Animator* animator = ZombieAnimatorController.get())
        animator->setInteger(ZombieController::kParameter, index);
    const GameObject* target = Target.get();
    NavMeshAgent* agent = ZombieAgent.get();
    // The target may move, so its position is sent again on every call; without a target no new
    // destination is given.
    if (target && agent && agent->isActiveAndEnabled()) agent->setDestination(target->transform().position());
}

void ZombieController2::SetSpeed(float speed) {
    if (NavMeshAgent* agent = ZombieAgent.get()) agent->speed = speed;
}
