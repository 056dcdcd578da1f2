/*
 * Hands over the weapon a pickup stands for, or refuses. giveTo looks up the inventory and the
 * weapon at weaponNumber, then takes one of three routes: ammunition alone for a weapon already
 * held, a plain grant while there is room, or a swap with the weapon in hand when the count is
 * full. Each refusal returns before any state changes, so false leaves flags and ammunition as
 * they were.
 */
#include "platform/kit/WeaponPickup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/PropEffects.h"
#include "platform/kit/WeaponInventory.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

void addAmmo(KitWeapon& weapon, int amount) {
    if (amount <= 0) return;
    int& ammo = weapon.ammoCount();
    // The cap limits only the gain: with a maximum of 90, 80 plus 30 becomes 90, while a count
    // already at 95 stays 95 instead of dropping.
    ammo = std::max(ammo, std::min(ammo + amount, weapon.maxAmmoValue()));
}

int carriedCountingWeapons(const WeaponInventory& inventory) {
    int carried = 0;
    for (int index = 0; index < static_cast<int>(inventory.weaponOrder.size()); ++index)
        if (KitWeapon* weapon = inventory.weaponAt(index))
            if (weapon->haveWeaponFlag() && weapon->addsToTotalWeapons()) ++carried;
    return carried;
}

} // namespace

bool WeaponPickup::giveTo(PlayerCharacter& /*player*/, GameObject& /*playerObject*/) {
    auto* inventory = engine().findObjectOfType<WeaponInventory>();
    if (!inventory) {
        log::warning("Weapon pickup '" + gameObject().name() + "': no weapon inventory in the level");
        return false;
    }
    KitWeapon* weapon = inventory->weaponAt(weaponNumber);
    if (!weapon) {
        log::warning("Weapon pickup '" + gameObject().name() + "': no weapon " +
                     std::to_string(weaponNumber) + " in the weapon order");
        return false;
    }

    if (weapon->haveWeaponFlag() || weapon->dropWillDupeFlag()) {
        // A second copy of a carried weapon is only its ammunition, and only from a pickup that
        // goes away; one that stays would be an endless supply.
        if (!removeOnUse) return false;
        addAmmo(*weapon, ammoToAdd);
        return true;
    }

    // A weapon outside the total skips the limit; with maxWeapons 2 and two counting weapons
    // carried, a third needs a swap.
    const bool full =
        weapon->addsToTotalWeapons() && carriedCountingWeapons(*inventory) >= inventory->maxWeapons;
    if (full) {
        KitWeapon* inHand = inventory->CurrentWeaponBehaviorComponent.get();
        // Giving up a weapon that does not count would leave the total over the limit.
        if (!inHand || inHand == weapon || !inHand->addsToTotalWeapons()) {
            log::info("Weapon pickup '" + gameObject().name() +
                      "': the inventory is full and the weapon in hand frees no place");
            return false;
        }
        // Swap: the weapon in hand stays behind as its own pickup where this one lay.
        inHand->haveWeaponFlag() = false;
        propEffects::leaveCopy(engine(), inHand->weaponDropObject(), transform().position(),
                               transform().rotation());
    }

    weapon->haveWeaponFlag() = true;
    addAmmo(*weapon, ammoToAdd);
    inventory->SelectWeapon(weaponNumber, false, false);
    return true;
}

} // namespace platform
