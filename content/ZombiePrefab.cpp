// The chasing zombie, put together as the levels place it.

#include "content/ZombiePrefab.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/CorpseRemover.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"

#include <memory>
#include <string>

using namespace platform;

namespace content {
namespace {

// The body's moves, on the "Body" part so the agent alone places the zombie.
std::shared_ptr<const AnimationClip> move(const std::string& name, float length, bool loop, Vector3 lean) {
    auto clip = AnimationClip::build(name, length).track("Body").rotation(0.0f, {}).rotation(length, lean);
    if (loop) clip.loop();
    return clip.make();
}

// One state per value of "ZombieParameter"; the state machine starts idle.
std::shared_ptr<const AnimatorController> zombieAnimations() {
    static const std::shared_ptr<const AnimatorController> states = [] {
        auto controller = std::make_shared<AnimatorController>("Zombie1Animations");
        const std::string parameter = ZombieController::kParameter;
        using State = ZombieController::State;
        controller->parameter(parameter, State::kIdle)
            .state("Idle", parameter, State::kIdle, move("Idle", 2.0f, true, {2, 0, 0}), 0.2f)
            .state("Walk", parameter, State::kWalk, move("Walk", 1.2f, true, {8, 0, 3}), 0.2f)
            .state("Attack", parameter, State::kAttack, move("Attack", 1.0f, true, {20, 0, 0}), 0.1f)
            .state("Hit", parameter, State::kHit, move("Hit", 0.5f, false, {-15, 0, 0}), 0.05f)
            .state("Run", parameter, State::kRun, move("Run", 0.8f, true, {15, 0, 4}), 0.2f)
            .state("Die", parameter, State::kDead, move("Die", 1.2f, false, {-85, 0, 0}), 0.1f)
            .state("Eat", parameter, State::kEating, move("Eat", 1.5f, true, {40, 0, 0}), 0.2f);
        return controller;
    }();
    return states;
}

} // namespace

Zombie buildZombie(Engine& engine, Vector3 feet, GameObject* player) {
    Engine::BuildScope scope(engine);
    if (!player) player = engine.find(scene::kPlayerName);
    if (!player) log::warning("ZombiePrefab: no \"FPS Player\" for the zombie to chase");

    Zombie zombie;
    zombie.object = &engine.createObject("Zombie");
    GameObject& root = *zombie.object;
    root.transform().setPosition(feet);
    root.setTag(std::string(scene::kFleshTag));
    root.setLayer(scene::kNpcLayer);
    engine.createObject("Body", &root.transform());

    zombie.animator = &root.addComponent<Animator>();
    zombie.animator->controller = zombieAnimations();
    zombie.agent = &root.addComponent<NavMeshAgent>();
    zombie.agent->radius = kZombieCapsuleRadius;
    zombie.agent->height = kZombieCapsuleHeight;
    zombie.capsule = &root.addComponent<CapsuleCollider>();
    zombie.capsule->radius = kZombieCapsuleRadius;
    zombie.capsule->height = kZombieCapsuleHeight;
    zombie.capsule->center = {0.0f, kZombieCapsuleHeight / 2.0f, 0.0f};
    zombie.damage = &root.addComponent<CharacterDamage>();
    zombie.corpse = &root.addComponent<CorpseRemover>();
    zombie.controller = &root.addComponent<ZombieController>();
    zombie.controller->FpsPlayerObj = player;
    zombie.controller->Target = player;
    return zombie;
}

} // namespace content
