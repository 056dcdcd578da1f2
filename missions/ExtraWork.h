#pragma once
// The level's extra rule, chosen by `LevelNo`: lose when the countdown runs out, lose when a
// zombie comes near the spot this object marks, or release a fixed set of zombies one by one.
// Losing deals the player 200 damage, so the usual death and game-over panel follow. Levels 7,
// 8 and 10 open on a briefing panel with time stopped.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/SeamRef.h"

#include <vector>

class TimeScript;

class ExtraWork : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;

    std::vector<GameObjectRef> ZombiesArray;
    int zombieActivationNo = 0;
    int LevelNo = 6;
    float t = 0.5f;
    int i = 0;
    /// The player, through the kit's player seam: losing the level is damage to him.
    platform::SeamRef<platform::PlayerCharacter> FPSPlayerInstance;
    GameObjectRef MissionPanel;
    GameObjectRef BloodParticle;
    GameObjectRef TimeInstance;

    /// What losing the level costs the player: more than any health.
    static constexpr float kLosingDamage = 200.0f;
    /// The release rule's zombies: elements 0 to 13.
    static constexpr int kReleasedZombies = 14;

    void MissionStartFunc();
    /// The briefing panel's play button.
    void MissionPlayFunc();
    void ZombiesActivation(int index);

    void GameOverOnTimeFunc();
    void Level5Func();
    void Level6Func();
    void Level7Func();
    void Level8Func();
    void Level9Func();
    void Level10Func();

    const platform::HandlerTable* handlers() const override;

protected:
    void start() override;
    void update() override;

private:
    /// True when some zombie is nearer than `radius`; the level is lost for each one.
    bool ProtectSpot(float radius);
    bool TimeIsUp() const;
    void LoseLevel();
    TimeScript* Timer() const;

    bool warnedShortArray_ = false;
};
