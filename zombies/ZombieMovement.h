#pragma once
// A simple walker: follows its target through the navigation agent on its body and, in reach,
// strikes the player at random, about one frame in four. "Zombie1Animations" runs 0 at start,
// 1 on the first approach, 4 in reach, 7 when following again.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/core/TransformRef.h"

namespace platform {
class Animator;
class NavMeshAgent;
} // namespace platform

class ZombieMovement : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    static constexpr const char* kParameter = "Zombie1Animations";
    /// Within this of its target the walker stops and strikes.
    static constexpr float kReach = 2.0f;

    Ref<platform::GameObject> FpsPlayerObj;
    platform::TransformRef Zombie;
    platform::TransformRef ZombieRagdoll;
    Ref<platform::Animator> ZombieController;
    float DamageToPlayer = 1.0f;
    Ref<platform::GameObject> Target;
    Ref<platform::NavMeshAgent> ZombieAgent;
    int AnimationIndex = 0;
    Ref<platform::GameObject> player;
    bool hitMarkerState = false;
    platform::TransformRef mainCamTransform;

    void ZombieMovementFunc(int AnimationNo);

protected:
    void start() override;
    void update() override;

private:
    void Follow();
    void Strike();
    int ShownAnimation() const;
    void SetKinematic(bool kinematic);
    bool DistanceToTarget(float& distance) const;
};
