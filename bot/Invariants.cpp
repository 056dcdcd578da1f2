/*
 * Reads the state of the game and describes the first thing found wrong, or returns nothing.
 * brokenInvariant() tests the time scale first, since that needs no player, and goes on only once
 * a started player is in the scene. The player's own values come next, then the enemy count, then
 * the references. The order matters, because the enemy count check relies on its own earlier test
 * for a negative count and the reference check needs the player object found by name.
 */
#include "bot/Invariants.h"

#include "missions/ExtraWork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/SceneContract.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieMovement.h"

#include <algorithm>
#include <charconv>

namespace bot {

namespace {

using platform::GameObject;

std::optional<std::string> checkTime(const platform::Engine& engine) {
    const float scale = engine.time().timeScale();
    // The range is negated as a whole so that NaN, which fails every comparison, is reported as
    // well.
    if (!(scale >= 0.0f && scale <= 1.0f))
        return "the time scale is " + std::to_string(scale) + ", outside 0 to 1";
    return std::nullopt;
}

std::optional<std::string> checkPlayer(const FPSPlayer& player) {
    // Negated for the same reason: NaN on either side counts as broken.
    if (!(player.hitPoints <= player.maximumHitPoints))
        return "the player's health " + std::to_string(player.hitPoints) + " is above its maximum " +
               std::to_string(player.maximumHitPoints);
    const PlayerWeapons* inventory = player.PlayerWeaponsComponent.get();
    if (!inventory) return "the player's weapon inventory refers to a removed object";
    // Each entry must lead to a live object with a WeaponBehavior, so an empty entry is reported
    // rather than skipped.
    for (const auto& object : inventory->weaponOrder) {
        const WeaponBehavior* weapon = object ? object->getComponent<WeaponBehavior>() : nullptr;
        if (!weapon) return "the weapon order refers to a removed weapon";
        const std::string name = "the " + object->name() + "'s ";
        // Both ends are allowed: with 30 to a clip, 0 and 30 pass, while -1 and 31 are reported.
        if (weapon->bulletsLeft < 0 || weapon->bulletsLeft > weapon->bulletsPerClip)
            return name + "clip holds " + std::to_string(weapon->bulletsLeft) + " of " +
                   std::to_string(weapon->bulletsPerClip);
        if (weapon->ammo < 0 || weapon->ammo > weapon->maxAmmo)
            return name + "reserve holds " + std::to_string(weapon->ammo) + " of at most " +
                   std::to_string(weapon->maxAmmo);
    }
    const int slot = inventory->currentWeapon;
    // A negative slot passes. The size is tested before the entry is read, so a slot past the end
    // is reported without touching the list.
    if (slot >= 0 && (slot >= static_cast<int>(inventory->weaponOrder.size()) ||
                      !inventory->weaponOrder[static_cast<std::size_t>(slot)]))
        return "the weapon in hand refers to a removed object";
    return std::nullopt;
}

std::optional<std::string> checkEnemyCount(const platform::Engine& engine, const FPSPlayer& player) {
    if (player.TotalEnemies < 0) return "the enemy count is " + std::to_string(player.TotalEnemies);
    // Asleep or awake, every zombie with a damage receiver counts until it dies.
    int living = 0;
    for (const CharacterDamage* zombie : engine.findObjectsOfType<CharacterDamage>(true))
        if (zombie->hitPoints > 0.0f) ++living;
    // The two must agree at the moment of the check: with 12 counted and one of those zombies down
    // to 0 hit points, 11 live and the count must already say 11.
    if (living != player.TotalEnemies)
        return "the enemy count is " + std::to_string(player.TotalEnemies) + " but " +
               std::to_string(living) + " zombies live";
    if (const GameObject* shown = engine.findWithTag("TotalEnemies"))
        if (const auto* text = shown->getComponent<platform::Text>(); text && !text->text.empty()) {
            // from_chars leaves the number alone when the text does not start with one, and -1 can
            // never match because a negative count was returned above. Text after the digits is
            // ignored, so "12 left" reads as 12.
            int number = -1;
            std::from_chars(text->text.data(), text->text.data() + text->text.size(), number);
            if (number != player.TotalEnemies)
                return "the HUD shows " + text->text + " enemies, the count is " +
                       std::to_string(player.TotalEnemies);
        }
    return std::nullopt;
}

// The references are compared with the very object the player was found on, so pointing at some
// other live object is as wrong as pointing at none. Zombies that have not started are passed
// over.
std::optional<std::string> checkReferences(const platform::Engine& engine, const GameObject& playerObject) {
    for (const ZombieController* zombie : engine.findObjectsOfType<ZombieController>())
        if (zombie->started() && zombie->FpsPlayerObj.get() != &playerObject)
            return "a chasing zombie's player refers to " +
                   std::string(zombie->FpsPlayerObj ? "another object" : "a removed object");
    for (const ZombieMovement* zombie : engine.findObjectsOfType<ZombieMovement>())
        if (zombie->started() && zombie->FpsPlayerObj.get() != &playerObject)
            return "a walker's player refers to " +
                   std::string(zombie->FpsPlayerObj ? "another object" : "a removed object");
    for (const ExtraWork* rules : engine.findObjectsOfType<ExtraWork>())
        if (!rules->FPSPlayerInstance) return "the mission rules' player refers to a removed object";
    return std::nullopt;
}

} // namespace

std::optional<std::string> brokenInvariant(platform::Engine& engine) {
    if (auto broken = checkTime(engine)) return broken;
    GameObject* object = engine.find(platform::scene::kPlayerName);
    const FPSPlayer* player = object ? object->getComponent<FPSPlayer>() : nullptr;
    // With no started player there is no level state to judge, and that counts as nothing broken.
    if (!player || !player->started()) return std::nullopt;
    if (auto broken = checkPlayer(*player)) return broken;
    if (auto broken = checkEnemyCount(engine, *player)) return broken;
    return checkReferences(engine, *object);
}

} // namespace bot
