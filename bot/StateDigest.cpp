/*
 * Reduces the state of the game to one hash for each part, so two runs can be compared and a
 * mismatch traced to the part that differs. `digestOf` feeds every part's own hash from the
 * engine, the player, the zombies and the save. The order of feeding counts as much as the values,
 * so changing it makes earlier digests useless for comparison.
 */
#include "bot/StateDigest.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/SceneContract.h"
#include "platform/prefs/PreferenceStore.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace bot {

namespace {

// FNV-1a over the exact bytes: a replay must match bit for bit.
class Hash {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* at = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value_ = (value_ ^ at[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void add(const T& number) {
        // Hashes the number as it lies in memory, so its type's width counts too: 5 as an int and
        // 5 as a 64-bit number differ. Types with padding do not belong here, as the padding's
        // bytes are not fixed.
        bytes(&number, sizeof number);
    }
    void add(std::string_view text) {
        bytes(text.data(), text.size());
        // The length marks where a text ends; without it "ab" then "c" would hash like "a" then
        // "bc".
        add(text.size());
    }
    void add(platform::Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// These index both the hashes and the names in `kStateParts`, so the two orders must match.
enum Part { Scene, Time, Positions, Health, Ammunition, Enemies, Coins, Objects };

} // namespace

std::string StateDigest::text() const {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, parts[i]);
        if (!out.empty()) out += ' ';
        out += std::string(kStateParts[i]) + "=" + hex;
    }
    return out;
}

std::string StateDigest::differences(const StateDigest& other) const {
    std::string out;
    // Names the parts that differ, as in "Health, Coins"; the text is empty when the digests
    // agree.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != other.parts[i]) out += (out.empty() ? "" : ", ") + std::string(kStateParts[i]);
    return out;
}

StateDigest digestOf(platform::Engine& engine) {
    std::array<Hash, kStateParts.size()> hash;
    platform::Scenes& scenes = engine.scenes();
    // The explicit view picks the text overload. A `std::string` passed as it is would match the
    // template and have its object's bytes hashed, pointer included.
    hash[Scene].add(std::string_view(scenes.activeSceneName()));
    hash[Scene].add(scenes.activeBuildIndex());
    hash[Time].add(engine.time().time());
    hash[Time].add(engine.time().timeScale());
    hash[Time].add(engine.time().frameCount());
    // Every object the level holds, out of its pool or put away: which casings and bursts are out
    // at a moment is for the eyes only, and a flying casing's path can shift by a hair with when
    // the scene was last looked at, so it is no part of what a replay must repeat.
    hash[Objects].add(engine.objectCount());

    // In a scene without a player these values are skipped, and the parts hash only what else is
    // fed to them.
    if (const platform::GameObject* object = engine.find(platform::scene::kPlayerName))
        if (const FPSPlayer* player = object->getComponent<FPSPlayer>()) {
            hash[Positions].add(object->transform().position());
            hash[Positions].add(object->transform().rotation().x);
            hash[Positions].add(object->transform().rotation().y);
            hash[Positions].add(object->transform().rotation().w);
            hash[Health].add(player->hitPoints);
            hash[Enemies].add(player->TotalEnemies);
            hash[Coins].add(player->PlayerCoins);
            if (const PlayerWeapons* inventory = player->PlayerWeaponsComponent.get()) {
                hash[Ammunition].add(inventory->currentWeapon);
                // Empty slots and weapons without the behaviour add nothing.
                for (const auto& weapon : inventory->weaponOrder)
                    if (const WeaponBehavior* behavior =
                            weapon ? weapon->getComponent<WeaponBehavior>() : nullptr) {
                        hash[Ammunition].add(behavior->bulletsLeft);
                        hash[Ammunition].add(behavior->ammo);
                    }
            }
        }
    // Zombies are hashed in the order the engine returns them, so the same zombies in another
    // order give another digest.
    for (const platform::GameObject* zombie : engine.findAllWithTag(platform::scene::kFleshTag)) {
        hash[Positions].add(zombie->transform().position());
        if (const CharacterDamage* damage = zombie->getComponent<CharacterDamage>())
            hash[Health].add(damage->hitPoints);
    }
    // The saved coins join the player's own count in one part, so a difference in either shows up
    // as Coins.
    if (const auto* store = engine.service<platform::PreferenceStore>())
        hash[Coins].add(save::read(*store, save::keys::PlayerCoins));

    StateDigest digest;
    for (std::size_t i = 0; i < hash.size(); ++i)
        digest.parts[i] = hash[i].value();
    return digest;
}

} // namespace bot
