// The chasing zombie, put together as the levels place it.

#include "content/ZombiePrefab.h"

#include "content/ZombieModel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/CorpseRemover.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"

#include <cmath>
#include <memory>
#include <string>

using namespace platform;

namespace content {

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
    // Zombies placed side by side get different clothes.
    buildZombieBody(engine, root, static_cast<unsigned>(std::abs(feet.x * 7.0f + feet.z * 3.0f)));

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
