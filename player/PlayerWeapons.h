#pragma once
// The player's weapon inventory: the kit's inventory plus what this game adds to it (the weapon
// drawn at level start, the in-level loadout, the grenade button). For now only the game's fields;
// the selection and the grenade button join with the level's panels.

#include "platform/kit/WeaponInventory.h"

namespace platform {
class Text;
}

class PlayerWeapons : public platform::WeaponInventory {
public:
    /// Index of the weapon chosen from "CurrentWeapon" (kept when the name is not found).
    int WeaponIndex = 1;
    /// The weapon to return to after a grenade throw.
    int CurrentWeaponIndex = 1;
    /// Grenades left.
    platform::Ref<platform::Text> GrenadeCounterText;
};
