#pragma once
// A level's mission rules, stepped at 50 frames a second: "FPS Player" with its player component
// (switched off, only its damage takes part, with hit points to spare so every loss shows), and
// the mission-rules object tagged "ScriptManager" with its countdown (drawn into a text) and its
// rules, a briefing panel, and zombies tagged "Flesh" placed by the tests.

#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace missions_testing {

using namespace platform;

inline constexpr double kFrame = 0.02;
inline constexpr float kPlayerHealth = 1000.0f;

class MissionTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};

    FPSPlayer* player = nullptr;
    GameObject* rulesObject = nullptr;
    TimeScript* countdown = nullptr;
    ExtraWork* rules = nullptr;
    Text* timerText = nullptr;
    GameObject* briefing = nullptr;

    /// The player and the mission rules for `levelNo` with `seconds` on the clock; `configure`
    /// sets further scene values before anything wakes.
    template <class Configure>
    void build(int levelNo, float seconds, Configure&& configure) {
        Engine::BuildScope scope(engine);
        GameObject& playerObject = engine.createObject("FPS Player");
        player = &playerObject.addComponent<FPSPlayer>();
        player->setEnabled(false);
        player->hitPoints = kPlayerHealth;
        timerText = &engine.createObject("Timer").addComponent<Text>();
        briefing = &engine.createObject("Mission Panel");
        briefing->setActive(false);
        rulesObject = &engine.createObject("Mission Rules");
        rulesObject->setTag("ScriptManager");
        countdown = &rulesObject->addComponent<TimeScript>();
        countdown->totalTime = seconds;
        countdown->timer = timerText;
        rules = &rulesObject->addComponent<ExtraWork>();
        rules->LevelNo = levelNo;
        rules->FPSPlayerInstance = player;
        rules->MissionPanel = briefing;
        configure(*rules);
    }
    void build(int levelNo, float seconds) {
        build(levelNo, seconds, [](ExtraWork&) {});
    }

    GameObject& addZombie(Vector3 position, bool active = true) {
        GameObject& zombie = engine.createObject("Zombie");
        zombie.setTag("Flesh");
        zombie.setLayer(13);
        zombie.transform().setPosition(position);
        zombie.setActive(active);
        return zombie;
    }

    float damageTaken() const { return kPlayerHealth - player->hitPoints; }
    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    double now() const { return engine.time().time(); }
};

} // namespace missions_testing
