/*
 * Plays a player's purse forward through the levels before the given one: each map that can be
 * read adds its kill money, and the coins then buy the next weapons in slot order. The best owned
 * weapon is equipped, and the result can be written to a save.
 */
#include "bot/Loadout.h"

#include "content/BuildList.h"
#include "content/LevelMap.h"
#include "content/StorePrices.h"
#include "platform/prefs/PreferenceStore.h"
#include "zombies/CharacterDamage.h"

#include <algorithm>
#include <variant>

namespace bot {

using save::WeaponSlot;

const std::vector<WeaponSlot>& weaponPreference() {
    static const std::vector<WeaponSlot> order = {WeaponSlot::AK47,    WeaponSlot::M4,    WeaponSlot::MP5,
                                                  WeaponSlot::Shotgun, WeaponSlot::M1911, WeaponSlot::Sniper};
    return order;
}

Loadout loadoutBefore(int level, const std::optional<std::filesystem::path>& mapFolder) {
    Loadout loadout;
    loadout.owned.push_back(save::startingWeapon);
    int coins = 0;
    std::size_t next = static_cast<std::size_t>(save::slotIndex(save::startingWeapon)) + 1;
    for (int won = 1; won < level && won <= content::kLevelCount; ++won) {
        const content::MapParse parsed = content::readGameMap(content::levelMapFile(won), mapFolder);
        if (const auto* map = std::get_if<content::LevelMap>(&parsed))
            coins += map->countedZombies() * CharacterDamage::kCoinsPerKill;
        // `next` indexes both prices and slots, so a dear weapon holds back cheaper ones behind
        // it. With 500 coins and next prices of 200, 250 and 400, two are bought and 50 coins
        // carry over to the following level.
        while (next < content::kWeaponPrices.size() && content::kWeaponPrices[next] <= coins) {
            coins -= content::kWeaponPrices[next];
            loadout.owned.push_back(*save::weaponSlotAt(static_cast<int>(next++)));
        }
    }
    // The first preferred slot that is owned wins, so the latest purchase is not necessarily the
    // one equipped.
    for (WeaponSlot slot : weaponPreference())
        if (std::find(loadout.owned.begin(), loadout.owned.end(), slot) != loadout.owned.end()) {
            loadout.equipped = slot;
            break;
        }
    return loadout;
}

void writeLoadout(platform::PreferenceStore& store, const Loadout& loadout) {
    for (WeaponSlot slot : loadout.owned)
        save::write(store, save::weaponOwnedKey(slot), 1);
    save::write(store, save::keys::CurrentWeapon, std::string(save::weaponName(loadout.equipped)));
}

} // namespace bot
