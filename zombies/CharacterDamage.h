#pragma once
// The damage receiver on every zombie: keeps its hit points, turns a hit zombie on the player,
// and on the kill takes one enemy off the level's count, pays and saves the kill reward and,
// once the count is down to zero, completes the level three seconds later. In "Level 8" (and in
// "Level 7" when its mission rules say 7) any hit sends every zombie running at the player.
// The visible death belongs to the ZombieController on the same object.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/core/TransformRef.h"
#include "platform/kit/NpcDamageReceiver.h"

namespace platform {
class CorpseRemover;
class NpcBrain;
} // namespace platform

class FPSPlayer;

class CharacterDamage : public platform::Component, public platform::NpcDamageReceiver {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    Ref<platform::NpcBrain> AIComponent;
    Ref<platform::CorpseRemover> RemoveBodyComponent;
    float hitPoints = 100.0f;
    float initialHitPoints = 0.0f;
    bool removeBody = false;
    platform::TransformRef myTransform;
    Ref<FPSPlayer> FPSPlayerInstance;
    Ref<platform::GameObject> TotalEnemiesTextInstance;
    int CoinsPerHead = 10;

    /// Every kill pays this, whatever the scene holds.
    static constexpr int kCoinsPerKill = 10;
    /// Seconds from the last kill to the level's success.
    static constexpr double kMissionCompleteDelay = 3.0;

    void ApplyDamage(float damage, platform::Vector3 attackDir, platform::Vector3 attackerPos,
                     platform::Transform* attacker, bool isPlayer, bool isExplosion,
                     platform::Rigidbody* hitBody, float bodyForce) override;
    float npcHitPoints() const override { return hitPoints; }

    /// Passes the level's success on to the player at once. The last kill schedules the player's
    /// own MissionCompleteFunc instead, since this zombie may be gone before the wait is over.
    void MissionCompleteFunc();

    const platform::HandlerTable* handlers() const override;

protected:
    void start() override;
    void onEnable() override;

private:
    void AlertLevel();
    bool LevelAlertsEveryZombie() const;
    void TakeDamage(float damage);
    void CountKill();

    bool warnedNoPlayer_ = false;
};
