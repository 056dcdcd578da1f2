#include "zombies/CharacterDamage.h"

#include "missions/ExtraWork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/CorpseRemover.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/SceneContract.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "save/PrefKeys.h"
#include "zombies/ZombieController.h"

#include <cmath>
#include <string>

using namespace platform;

namespace {
constexpr int kZombieLayer = scene::kNpcLayer;
constexpr float kHitReactionSeconds = 1.5f;
} // namespace

const HandlerTable* CharacterDamage::handlers() const {
    static const auto table = HandlerTable::of<CharacterDamage>({
        {"MissionCompleteFunc", &CharacterDamage::MissionCompleteFunc},
    });
    return &table;
}

void CharacterDamage::start() {
    CoinsPerHead = kCoinsPerKill;
    if (GameObject* playerObject = engine().find(scene::kPlayerName))
        FPSPlayerInstance = playerObject->getComponent<FPSPlayer>();
    TotalEnemiesTextInstance = engine().findWithTag("TotalEnemies");
    if (!FPSPlayerInstance)
        log::warning("Zombie '" + gameObject().name() + "' finds no player named 'FPS Player'");
    GameObject* textObject = TotalEnemiesTextInstance.get();
    Text* text = textObject ? textObject->getComponent<Text>() : nullptr;
    if (text && FPSPlayerInstance) text->text = std::to_string(FPSPlayerInstance->TotalEnemies);
}

void CharacterDamage::onEnable() {
    myTransform = transform();
    RemoveBodyComponent = gameObject().getComponent<CorpseRemover>();
    if (removeBody && RemoveBodyComponent) RemoveBodyComponent->setEnabled(false);
    if (!AIComponent) AIComponent = gameObject().getComponent<NpcBrain>();
    initialHitPoints = hitPoints;
}

// Only the damage changes anything; the rest is what the weapons, arrows and blasts know.
void CharacterDamage::ApplyDamage(float damage, Vector3 /*attackDir*/, Vector3 /*attackerPos*/,
                                  Transform* /*attacker*/, bool /*isPlayer*/, bool /*isExplosion*/,
                                  Rigidbody* /*hitBody*/, float /*bodyForce*/) {
    AlertLevel();
    TakeDamage(damage);
}

void CharacterDamage::MissionCompleteFunc() {
    if (FPSPlayer* player = FPSPlayerInstance.get()) player->MissionCompleteFunc();
}

// ---- Level alert ------------------------------------------------------------------------------

bool CharacterDamage::LevelAlertsEveryZombie() const {
    const std::string& scene = engine().scenes().activeSceneName();
    if (scene == "Level 8") return true;
    if (scene != "Level 7") return false;
    const GameObject* rules = engine().findWithTag("ScriptManager");
    const ExtraWork* mission = rules ? rules->getComponent<ExtraWork>() : nullptr;
    return mission && mission->LevelNo == 7;
}

// Also on a dead zombie: in these levels any shot that lands wakes the whole horde.
void CharacterDamage::AlertLevel() {
    if (!LevelAlertsEveryZombie()) return;
    for (GameObject* flesh : engine().findAllWithTag(scene::kFleshTag)) {
        if (flesh->layer() != kZombieLayer || !flesh->compareTag(scene::kFleshTag)) continue;
        // A hit zone may sit below the zombie's root, where its controller is.
        ZombieController* zombie = flesh->getComponentInParent<ZombieController>();
        if (!zombie) continue;
        zombie->petrolling = false;
        zombie->Target = zombie->FpsPlayerObj;
        zombie->ZombieEatingMode = true;
        zombie->MoveTowards = true;
    }
}

// ---- Damage and kill --------------------------------------------------------------------------

void CharacterDamage::TakeDamage(float damage) {
    // The dead take no more damage, so a kill is counted once however many hits reach it.
    if (hitPoints <= 0.0f) return;

    if (ZombieController* zombie = gameObject().getComponent<ZombieController>()) {
        zombie->HitedPlayer = true;
        zombie->delay = kHitReactionSeconds;
    }

    // Damage that is not a number, or endless healing, would leave the zombie unkillable and the
    // level unwinnable; overwhelming damage still kills.
    if (std::isnan(damage) || (std::isinf(damage) && damage < 0.0f)) {
        log::warning("Zombie '" + gameObject().name() + "' ignores unusable damage " +
                     std::to_string(damage));
        damage = 0.0f;
    }
    hitPoints = hitPoints - damage > 0.0f ? hitPoints - damage : 0.0f;
    if (hitPoints > 0.0f) return;

    CountKill();
}

void CharacterDamage::CountKill() {
    FPSPlayer* player = FPSPlayerInstance.get();
    if (!player) {
        if (!warnedNoPlayer_)
            log::warning("Zombie '" + gameObject().name() + "' died with no player to count it");
        warnedNoPlayer_ = true;
        return;
    }

    player->TotalEnemies -= 1;
    player->PlayerCoins += CoinsPerHead;

    if (Text* coins = player->PlayerCoinsText.get()) coins->text = std::to_string(player->PlayerCoins);
    // Saved at once, so the reward survives leaving the level before it ends.
    if (auto* prefs = engine().service<PreferenceStore>())
        save::write(*prefs, save::keys::PlayerCoins, player->PlayerCoins);

    GameObject* textObject = TotalEnemiesTextInstance.get();
    if (Text* count = textObject ? textObject->getComponent<Text>() : nullptr)
        count->text = std::to_string(player->TotalEnemies);

    // Every kill at or below zero raises the success again. The wait runs on the player, so the
    // win outlives a body removed before it is over (a short corpse time, a blast).
    if (player->TotalEnemies <= 0) player->invoke("MissionCompleteFunc", kMissionCompleteDelay);
}
