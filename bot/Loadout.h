#pragma once
// What a player carries into a level when he has won the levels before it in order, killing each
// zombie once and buying the store's weapons in store order as soon as the coins allow (the
// reasoning of the store prices): the weapons he owns and the one he equips, the best of them.
// A balance run starts each level from this save, so a level is judged with the weapons a player
// who got that far has in hand.

#include "save/PrefKeys.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {
class PreferenceStore;
}

namespace bot {

struct Loadout {
    std::vector<save::WeaponSlot> owned; ///< in store order, the starting pistol first
    save::WeaponSlot equipped = save::startingWeapon;
};

/// The loadout on reaching `level` (1 to 20), from the levels' maps (those in `mapFolder` first,
/// as the game reads them) and the store's prices. A map that cannot be read pays nothing.
Loadout loadoutBefore(int level, const std::optional<std::filesystem::path>& mapFolder);

/// Writes the loadout into a save: each owned weapon marked owned, the equipped one current.
void writeLoadout(platform::PreferenceStore& store, const Loadout& loadout);

/// The weapons the bot prefers in its hands, best first: the rifles, then the sub-machine gun,
/// the shotgun, the pistol, and the sniper rifle (slow against a crowd) last.
const std::vector<save::WeaponSlot>& weaponPreference();

} // namespace bot
