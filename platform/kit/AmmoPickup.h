#pragma once
/// A box of ammunition for one weapon of the inventory: adds `ammoToAdd` to the reserve (`ammo`)
/// of the weapon at `weaponNumber` in the player's weapon order, up to its `maxAmmo`. A weapon the
/// player does not own, or whose reserve is full, takes nothing, and the box stays.
///
/// The weapon is reached through the WeaponInventory on the player's rig (the one in the scene)
/// and the KitWeapon seam of the weapon object; without either the box logs why and stays.

#include "platform/kit/KitPickup.h"

#include <string>

namespace platform {

class AmmoPickup : public KitPickup {
public:
    /// Crosshair texture while the use ray rests on it; empty shows the player's generic one.
    std::string ammoPickupReticle;
    /// Index in the inventory's weapon order.
    int weaponNumber = 0;
    int ammoToAdd = 30;

protected:
    bool giveTo(PlayerCharacter& player, GameObject& playerObject) override;
};

} // namespace platform
