#pragma once
/// A weapon lying in the level, standing for the weapon at `weaponNumber` in the player's weapon
/// order. Picking it up:
/// - a weapon not yet owned: owned from now on (`haveWeapon`), its reserve filled by `ammoToAdd`
///   (up to its `maxAmmo`), and drawn; when the inventory is full and the weapon counts towards
///   it, the weapon in hand is given up in exchange (it leaves its own pickup, its
///   `weaponDropObj`, where this one lay);
/// - a weapon already owned: with `removeOnUse` its ammunition is taken; without it nothing is
///   taken (the crosshair shows the refused reticle there).
///
/// The weapon is reached through the WeaponInventory on the player's rig (the one in the scene)
/// and the KitWeapon seam of the weapon object; without either the pickup logs why and stays.

#include "platform/kit/KitPickup.h"

#include <string>

namespace platform {

class WeaponPickup : public KitPickup {
public:
    /// Index in the inventory's weapon order.
    int weaponNumber = 0;
    /// Crosshair texture while the use ray rests on it; empty shows the player's generic one.
    std::string weaponPickupReticle;
    /// Ammunition that comes with the weapon.
    int ammoToAdd = 30;

protected:
    bool giveTo(PlayerCharacter& player, GameObject& playerObject) override;
};

} // namespace platform
