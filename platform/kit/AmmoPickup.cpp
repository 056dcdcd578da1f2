/*
 * Tops up the reserve of one weapon: finds the level's inventory, picks the weapon by its index,
 * then adds rounds through the reference the weapon hands out. It returns true only when the count
 * went up; a refusal returns false and leaves the count as it was.
 */
#include "platform/kit/AmmoPickup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponInventory.h"

#include <algorithm>
#include <string>

namespace platform {

bool AmmoPickup::giveTo(PlayerCharacter& /*player*/, GameObject& /*playerObject*/) {
    const auto* inventory = engine().findObjectOfType<WeaponInventory>();
    if (!inventory) {
        log::warning("Ammunition '" + gameObject().name() + "': no weapon inventory in the level");
        return false;
    }
    KitWeapon* weapon = inventory->weaponAt(weaponNumber);
    if (!weapon) {
        log::warning("Ammunition '" + gameObject().name() + "': no weapon " + std::to_string(weaponNumber) +
                     " in the weapon order");
        return false;
    }
    // Ammunition for a weapon the player lacks would be lost; leave the box for later.
    if (!weapon->haveWeaponFlag() || ammoToAdd <= 0) return false;
    int& ammo = weapon->ammoCount();
    const int most = weapon->maxAmmoValue();
    if (ammo >= most) return false;
    // With 80 rounds, a maximum of 100 and 30 in the box the reserve ends at 100; the other 10 are
    // lost.
    ammo = std::min(ammo + ammoToAdd, most);
    return true;
}

} // namespace platform
