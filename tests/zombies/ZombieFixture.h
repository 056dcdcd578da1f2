#pragma once
// A level for the zombies, stepped at 50 frames a second: an 80 x 80 m navmesh floor, the
// preference store, "FPS Player" with its player component (switched off, so only its damage
// and counters take part), the enemy-count text tagged "TotalEnemies", the coin text, and
// zombies put together as the scenes do (controller, damage receiver, animation state machine,
// navigation agent, capsule on layer 13 tagged "Flesh"). The player's mission-complete panel
// shows the level's success as the player would see it.

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zombies_testing {

using namespace platform;

inline constexpr double kFrame = 0.02;
inline constexpr int kZombieLayer = 13;

inline std::shared_ptr<const AnimatorController> zombieStates(const std::string& parameter,
                                                              int defaultValue) {
    auto states = std::make_shared<AnimatorController>("Zombie");
    states->parameter(parameter, defaultValue);
    for (int value = 0; value <= 7; ++value)
        states->state("State " + std::to_string(value), parameter, value, nullptr, 0.1f);
    return states;
}

struct Zombie {
    GameObject* object = nullptr;
    ZombieController* controller = nullptr;
    CharacterDamage* damage = nullptr;
    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
    CapsuleCollider* capsule = nullptr;

    int shown() const { return animator->getInteger(ZombieController::kParameter); }
    void hit(float amount) const { damage->ApplyDamage(amount, {}, {}, nullptr, true, false, nullptr, 0.0f); }
    Vector3 position() const { return object->transform().position(); }
};

class ZombieTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    PreferenceStore& prefs = services.preferences;
    PhysicsWorld& physics = services.physics;
    NavigationWorld& navigation = services.navigation;

    GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
    GameObject* missionCompletePanel = nullptr;
    Text* enemiesText = nullptr;
    Text* coinsText = nullptr;

    void SetUp() override {
        NavMeshGeometry floor;
        floor.addBox({0, -0.1f, 0}, {40, 0.1f, 40});
        ASSERT_TRUE(navigation.bake(floor));
    }

    /// The player and the texts, at `position`, with `enemies` left to kill.
    void buildPlayer(Vector3 position = {}, int enemies = 3) {
        Engine::BuildScope scope(engine);
        playerObject = &engine.createObject("FPS Player");
        playerObject->transform().setPosition(position);
        player = &playerObject->addComponent<FPSPlayer>();
        player->setEnabled(false);
        player->TotalEnemies = enemies;
        missionCompletePanel = &engine.createObject("MissionComplete Panel");
        missionCompletePanel->setActive(false);
        player->MissionCompletePanel = missionCompletePanel;
        GameObject& count = engine.createObject("Enemy Count");
        count.setTag("TotalEnemies");
        enemiesText = &count.addComponent<Text>();
        coinsText = &engine.createObject("Coins").addComponent<Text>();
        player->PlayerCoinsText = coinsText;
    }

    /// A zombie at `position`; `configure` sets its scene values before it wakes.
    template <class Configure>
    Zombie addZombie(Vector3 position, Configure&& configure, const std::string& name = "Zombie") {
        Engine::BuildScope scope(engine);
        Zombie zombie;
        zombie.object = &engine.createObject(name);
        zombie.object->transform().setPosition(position);
        zombie.object->setTag("Flesh");
        zombie.object->setLayer(kZombieLayer);
        zombie.animator = &zombie.object->addComponent<Animator>();
        zombie.animator->controller = zombieStates(ZombieController::kParameter, 1);
        zombie.agent = &zombie.object->addComponent<NavMeshAgent>();
        zombie.capsule = &zombie.object->addComponent<CapsuleCollider>();
        zombie.damage = &zombie.object->addComponent<CharacterDamage>();
        zombie.controller = &zombie.object->addComponent<ZombieController>();
        zombie.controller->FpsPlayerObj = playerObject;
        configure(*zombie.controller, *zombie.damage);
        return zombie;
    }
    Zombie addZombie(Vector3 position) {
        return addZombie(position, [](ZombieController&, CharacterDamage&) {});
    }

    GameObject& addObject(const std::string& name, Vector3 position) {
        GameObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        return object;
    }

    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    double now() const { return engine.time().time(); }
};

} // namespace zombies_testing
