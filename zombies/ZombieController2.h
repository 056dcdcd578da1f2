#pragma once
// A zombie that sits eating until the scene tells it to run at its target. "ZombieParameter"
// shows the chasing zombie's eating and running states (ZombieController::State).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "zombies/ZombieController.h"

namespace platform {
class Animator;
class NavMeshAgent;
} // namespace platform

class ZombieController2 : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    bool ZombieEatingMode = false;
    bool ZombieMoveTowards = false;
    bool sit = false;
    Ref<platform::GameObject> ZombieType;
    Ref<platform::Animator> ZombieAnimatorController;
    Ref<platform::NavMeshAgent> ZombieAgent;
    int AnimationIndex = ZombieController::kIdle;
    Ref<platform::GameObject> Target;

    static constexpr float kRunSpeed = 5.0f;

    void ZombieMovement(int index);

protected:
    void start() override;
    void update() override;

private:
    void SetSpeed(float speed);
};
