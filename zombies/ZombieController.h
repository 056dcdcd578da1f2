#pragma once
// The main zombie: stands idle, eats, walks its patrol loop, runs at the player after an alert,
// flinches when hit, chases and strikes the player in reach, and lies dead until its body goes.
// It moves through its navigation agent and shows what it does through "ZombieParameter", one
// value per state (ZombieController::State).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

#include <vector>

namespace platform {
class Animator;
class NavMeshAgent;
} // namespace platform

class CharacterDamage;

class ZombieController : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;

    static constexpr const char* kParameter = "ZombieParameter";
    /// What the zombie does, as "ZombieParameter" shows it to the animation state machine; also
    /// the values of `AnimationIndex` and `NearAnim`. The eating zombie and the zombie prefab's
    /// state machine use the same values.
    enum State : int { kIdle = 1, kWalk = 2, kAttack = 3, kHit = 4, kRun = 5, kDead = 6, kEating = 7 };

    GameObjectRef ZombieType;
    Ref<platform::Animator> ZombieAnimatorController;
    Ref<platform::NavMeshAgent> ZombieAgent;
    GameObjectRef Target;
    GameObjectRef FpsPlayerObj;
    bool Idle = false;
    bool petrolling = false;
    bool MoveTowards = false;
    bool ZombieEatingMode = false;
    std::vector<GameObjectRef> Waypoints;
    int w = 0;
    float DamageToPlayer = 1.0f;
    int AnimationIndex = kIdle;
    bool Death = false;
    bool HitedPlayer = false;
    float delay = 0.0f;
    float DelayForPlayerHealthDecrease = 1.5f;
    float petrollingdelayLimit = 15.0f;
    float petrollingdelay = 15.0f;
    float NearDist = 15.0f;
    float FarDist = 30.0f;
    /// The gait of the chase: kWalk or kRun.
    int NearAnim = kRun;
    float ZombieRunSpeed = 2.0f;
    float ZombieWalkSpeed = 0.6f;

    /// Seconds a dead zombie lies before its object is removed.
    static constexpr double kBodyStaySeconds = 15.0;
    /// Within this of its target the zombie stops and strikes.
    static constexpr float kAttackReach = 3.0f;
    /// Within this of a waypoint the zombie heads for the next one.
    static constexpr float kWaypointReach = 2.0f;

    void ZombieMovement(int index);
    void DecreasePlayerHealth();

protected:
    void start() override;
    void update() override;

private:
    // The frame's steps, in the order they run.
    void CountDownHitReaction();
    void StandIdle();
    void Eat();
    void CheckDeath();
    void CheckPlayerNear();
    void CheckPlayerFar();
    void PlayHitReaction();
    void Chase();
    void Patrol();

    void Run();
    void ChooseGait();
    void Die();
    void SetSpeed(float speed);
    /// Straight-line distance to the object; none when it is missing.
    bool DistanceTo(const GameObjectRef& object, float& distance) const;
    CharacterDamage* Damage() const;

    bool removalRequested_ = false;
    bool warnedNoWaypoints_ = false;
};
