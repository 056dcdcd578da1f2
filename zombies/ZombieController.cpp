/*
 * Runs a zombie as a fixed sequence of steps each frame, steered by a set of flags rather than one
 * stored state. Idling and eating come first, then the checks for death, player distance and a
 * flinch, which may change the flags; chase or patrol acts on the result. A later step overrides
 * an earlier one, so the order in update is part of the behaviour. CharacterDamage sets the flinch
 * and alert flags from outside.
 */
#include "zombies/ZombieController.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Vector.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "zombies/CharacterDamage.h"

using namespace platform;

namespace {
// The attack timer starts each new wait from here and strikes when it has run down to 1.
constexpr float kAttackTimerReset = 3.5f;
constexpr float kAttackTimerStrike = 1.0f;
// A hit sets the reaction timer to 1.5; the reaction ends once it falls to 1.
constexpr float kHitReactionEnd = 1.0f;
constexpr float kHitReactionOver = -5.0f;
} // namespace

void ZombieController::start() {
    ZombieType = &gameObject();
    ZombieAnimatorController = gameObject().getComponent<Animator>();
    ZombieAgent = gameObject().getComponent<NavMeshAgent>();
    AnimationIndex = kIdle;
    // Equal to the limit on purpose: Patrol takes that as the sign to pick a gait on its first
    // frame.
    petrollingdelay = petrollingdelayLimit;
}

void ZombieController::update() {
    CountDownHitReaction();
    if (Idle) StandIdle();
    // Runs after StandIdle, so an idle zombie that is alerted gets its run speed back in the same
    // frame.
    if (ZombieEatingMode) Eat();
    CheckDeath();
    CheckPlayerNear();
    CheckPlayerFar();
    PlayHitReaction();
    if (!Death && !HitedPlayer && !petrolling && !Idle && !ZombieEatingMode) Chase();
    if (petrolling) Patrol();
}

// ---- Frame steps ------------------------------------------------------------------------------

void ZombieController::CountDownHitReaction() {
    delay -= engine().time().deltaTime();
}

// The state machine keeps whatever it showed: an idle zombie only stops.
void ZombieController::StandIdle() {
    AnimationIndex = kIdle;
    SetSpeed(0.0f);
}

// An alert sets MoveTowards, which turns eating into a run until a near player or a flinch ends
// eating mode and Chase can take over.
void ZombieController::Eat() {
    if (MoveTowards) {
        Run();
        return;
    }
    AnimationIndex = kEating;
    SetSpeed(0.0f);
    ZombieMovement(kEating);
}

void ZombieController::CheckDeath() {
    const CharacterDamage* damage = Damage();
    if (damage && damage->hitPoints <= 0.0f) Die();
}

void ZombieController::CheckPlayerNear() {
    float distance = 0.0f;
    if (!DistanceTo(FpsPlayerObj, distance)) return;
    if (distance < NearDist && !Death) {
        ZombieEatingMode = false;
        Idle = false;
        petrolling = false;
        Target = FpsPlayerObj;
    }
}

void ZombieController::CheckPlayerFar() {
    float distance = 0.0f;
    if (!DistanceTo(FpsPlayerObj, distance)) return;
    // Between NearDist and FarDist neither check fires, so the zombie keeps to what it was doing:
    // with 15 and 30, at a distance of 20 a patroller goes on patrolling and a chaser goes on
    // chasing.
    if (distance > FarDist && !petrolling && !Death && !Idle && !ZombieEatingMode) {
        petrolling = true;
        petrollingdelay = petrollingdelayLimit;
    }
}

// The flinch turns the zombie on the player, dead or not: a killing hit still shows it.
void ZombieController::PlayHitReaction() {
    if (!HitedPlayer || !(delay > 0.0f)) return;
    AnimationIndex = kHit;
    Target = FpsPlayerObj;
    ZombieMovement(kHit);
    ZombieEatingMode = false;
    Idle = false;
    petrolling = false;
    // From 1.5 down to 1 the flinch lasts about half a second. Clearing HitedPlayer here lets a
    // living zombie chase again in the same frame.
    if (delay <= kHitReactionEnd) {
        HitedPlayer = false;
        if (NearAnim == kWalk || NearAnim == kRun) AnimationIndex = NearAnim;
        delay = kHitReactionOver;
    }
}

void ZombieController::Chase() {
    // Shows the index left by an earlier step or frame; the one chosen below reaches the animator
    // on a later call.
    ZombieMovement(AnimationIndex);

    float distance = 0.0f;
    if (!DistanceTo(Target, distance)) return;
    if (distance >= kAttackReach) {
        if (NavMeshAgent* agent = ZombieAgent.get()) agent->setStopped(false);
        AnimationIndex = NearAnim;
        if (NearAnim == kRun) SetSpeed(ZombieRunSpeed);
        if (NearAnim == kWalk) SetSpeed(ZombieWalkSpeed);
    }

    if (!DistanceTo(Target, distance)) return;
    if (distance < kAttackReach) {
        if (NavMeshAgent* agent = ZombieAgent.get()) agent->setStopped(true);
        AnimationIndex = kAttack;
        SetSpeed(0.0f);
        // The timer runs only while in reach and carries over when the player steps away.
        DelayForPlayerHealthDecrease -= engine().time().deltaTime();
        // Starting from 1.5, the first strike comes after about 0.5 seconds in reach; each later
        // one waits for 3.5 to run down to 1, about 2.5 seconds.
        if (DelayForPlayerHealthDecrease <= kAttackTimerStrike) {
            DecreasePlayerHealth();
            DelayForPlayerHealthDecrease = kAttackTimerReset;
        }
    }
}

void ZombieController::Patrol() {
    // The exact comparison works because the timer is copied from this same field. The subtraction
    // below then moves it off the limit, so a gait holds for about petrollingdelayLimit seconds.
    if (petrollingdelay == petrollingdelayLimit) ChooseGait();
    if (petrollingdelay <= 0.0f) ChooseGait();
    petrollingdelay -= engine().time().deltaTime();

    const int count = static_cast<int>(Waypoints.size());
    if (count == 0) {
        if (!warnedNoWaypoints_)
            log::warning("Zombie '" + gameObject().name() + "' patrols without waypoints");
        warnedNoWaypoints_ = true;
    } else {
        if (w < 0 || w >= count) w = 0;
        Target = Waypoints[static_cast<std::size_t>(w)];
        float distance = 0.0f;
        // Wraps at the end: three waypoints give 0, 1, 2, 0. Target follows on the next patrol
        // frame.
        if (DistanceTo(Target, distance) && distance < kWaypointReach) w = w < count - 1 ? w + 1 : 0;
    }

    ZombieMovement(AnimationIndex);
}

// ---- Helpers ----------------------------------------------------------------------------------

void ZombieController::Run() {
    AnimationIndex = kRun;
    SetSpeed(ZombieRunSpeed);
    ZombieMovement(kRun);
}

void ZombieController::ChooseGait() {
    const int roll = engine().random().range(1, 10);
    petrollingdelay = petrollingdelayLimit;
    if (roll <= 5) {
        AnimationIndex = kWalk;
        SetSpeed(ZombieWalkSpeed);
    } else {
        AnimationIndex = kRun;
        SetSpeed(ZombieRunSpeed);
    }
}

// Repeated every frame once hit points are gone, which brings the dead pose back after a killing
// hit's flinch has shown kHit. Zero speed holds the body, since ZombieMovement still passes on a
// destination.
void ZombieController::Die() {
    AnimationIndex = kDead;
    SetSpeed(0.0f);
    Death = true;
    ZombieMovement(kDead);
    if (auto* capsule = gameObject().getComponent<CapsuleCollider>()) capsule->setEnabled(false);
    // Only the first request counts, so one is enough.
    if (!removalRequested_) engine().destroy(gameObject(), kBodyStaySeconds);
    removalRequested_ = true;
}

void ZombieController::SetSpeed(float speed) {
    if (NavMeshAgent* agent = ZombieAgent.get()) agent->speed = speed;
}

// On false, distance is left untouched, so callers test the result before reading it.
bool ZombieController::DistanceTo(const GameObjectRef& object, float& distance) const {
    const GameObject* target = object.get();
    if (!target) return false;
    distance = Vector3::distance(transform().position(), target->transform().position());
    return true;
}

CharacterDamage* ZombieController::Damage() const {
    return gameObject().getComponent<CharacterDamage>();
}

// ---- Operations -------------------------------------------------------------------------------

void ZombieController::ZombieMovement(int index) {
    if (Animator* animator = ZombieAnimatorController.get()) animator->setInteger(kParameter, index);
    const GameObject* target = Target.get();
    NavMeshAgent* agent = ZombieAgent.get();
    if (target && agent && agent->isActiveAndEnabled()) agent->setDestination(target->transform().position());
}

// Strikes FpsPlayerObj whatever Target holds, and passes this zombie's transform as the source of
// the blow.
void ZombieController::DecreasePlayerHealth() {
    const GameObject* playerObject = FpsPlayerObj.get();
    PlayerCharacter* player = playerObject ? playerObject->getComponent<PlayerCharacter>() : nullptr;
    if (!player) return;
    GameObject* self = ZombieType.get();
    player->ApplyDamage(DamageToPlayer, self ? &self->transform() : nullptr, false);
}
