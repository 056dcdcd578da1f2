/*
 * Drives a walking zombie from a distance check made each frame. start takes the agent and
 * animator from the Zombie body, and update sends them AnimationIndex and the target's position
 * before choosing Follow or Strike. Those two read the animator's integer back and set
 * AnimationIndex for the next frame, so a walker that starts out of reach goes 0, 1, 4, 7 and then
 * alternates between 4 and 7. The distance and the rigidbody belong to this component's own
 * object, not to Zombie.
 */
#include "zombies/ZombieMovement.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Vector.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
constexpr int kStart = 0;
constexpr int kApproach = 1;
constexpr int kInReach = 4;
constexpr int kFollowAgain = 7;
constexpr float kWalkSpeed = 1.0f;
// A strike lands on a roll of 6 or 7 out of 0 to 7.
constexpr int kRollSides = 8;
constexpr int kFirstHittingRoll = 6;
} // namespace

void ZombieMovement::start() {
    if (Transform* body = Zombie.get()) {
        ZombieAgent = body->gameObject().getComponent<NavMeshAgent>();
        ZombieController = body->gameObject().getComponent<Animator>();
    }
    if (Animator* animator = ZombieController.get()) animator->setInteger(kParameter, kStart);
    ZombieMovementFunc(AnimationIndex);
    if (GameObject* camera = engine().findWithTag(scene::kMainCameraTag))
        mainCamTransform = camera->transform();
}

// What this frame decides reaches the state machine at the start of the next one.
void ZombieMovement::update() {
    ZombieMovementFunc(AnimationIndex);
    float distance = 0.0f;
    // A distance of exactly 2.0 still follows. With no target neither branch runs, and the agent
    // keeps its last speed and stopped state.
    if (DistanceToTarget(distance) && distance >= kReach) Follow();
    if (DistanceToTarget(distance) && distance < kReach) Strike();
}

void ZombieMovement::Follow() {
    NavMeshAgent* agent = ZombieAgent.get();
    if (agent) agent->setStopped(false);
    const int shown = ShownAnimation();
    if (shown == kStart) AnimationIndex = kApproach;
    if (shown == kInReach) AnimationIndex = kFollowAgain;
    if (agent) agent->speed = kWalkSpeed;
    SetKinematic(false);
}

// The strike rate follows the frame rate, not the clock.
void ZombieMovement::Strike() {
    const int shown = ShownAnimation();
    if (shown == kApproach || shown == kFollowAgain) AnimationIndex = kInReach;
    NavMeshAgent* agent = ZombieAgent.get();
    if (agent) agent->setStopped(true);
    SetKinematic(true);
    if (agent) agent->speed = 0.0f;
    // Rolls 0 to 5 end the frame without damage, so 2 of 8 hit: at 60 frames a second and a
    // DamageToPlayer of 1, about 15 points a second.
    if (engine().random().range(0, kRollSides) < kFirstHittingRoll) return;
    const GameObject* playerObject = FpsPlayerObj.get();
    if (PlayerCharacter* target = playerObject ? playerObject->getComponent<PlayerCharacter>() : nullptr)
        target->ApplyDamage(DamageToPlayer, Zombie.get(), false);
}

void ZombieMovement::ZombieMovementFunc(int AnimationNo) {
    if (Animator* animator = ZombieController.get()) animator->setInteger(kParameter, AnimationNo);
    const GameObject* target = Target.get();
    NavMeshAgent* agent = ZombieAgent.get();
    if (target && agent && agent->isActiveAndEnabled()) agent->setDestination(target->transform().position());
}

int ZombieMovement::ShownAnimation() const {
    const Animator* animator = ZombieController.get();
    // Without an animator the index itself stands in for the shown state, so Follow and Strike can
    // still step it.
    return animator ? animator->getInteger(kParameter) : AnimationIndex;
}

void ZombieMovement::SetKinematic(bool kinematic) {
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->isKinematic = kinematic;
}

// Leaves distance untouched when it returns false, so callers must test the result before reading
// it.
bool ZombieMovement::DistanceToTarget(float& distance) const {
    const GameObject* target = Target.get();
    if (!target) return false;
    distance = Vector3::distance(transform().position(), target->transform().position());
    return true;
}
