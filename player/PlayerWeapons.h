#pragma once
// The player's weapon inventory: the kit's inventory plus what this game adds to it: the weapon
// drawn at level start (the one equipped in the store, or the sniper rifle in the sniper levels),
// the in-level loadout's draw, and the on-screen grenade button, which draws the grenade, throws
// it and goes back to the weapon of before.

#include "platform/core/Color.h"
#include "platform/kit/WeaponInventory.h"

namespace platform {
class Text;
}

class PlayerWeapons : public platform::WeaponInventory {
public:
    /// The loadout buttons: the weapon in use stands out from the others.
    static constexpr platform::Color kNormalButton{255.0f, 255.0f, 255.0f, 1.0f};
    static constexpr platform::Color kSelectedButton{0.0f, 255.0f, 213.0f, 1.0f};

    /// Index of the weapon chosen from "CurrentWeapon" (kept when the name is not found).
    int WeaponIndex = 1;
    /// The weapon to return to after a grenade throw.
    int CurrentWeaponIndex = 1;
    /// Grenades left.
    platform::Ref<platform::Text> GrenadeCounterText;

    const platform::HandlerTable* handlers() const override;

    /// Draws the weapon named by "CurrentWeapon" (the sniper rifle in the sniper levels).
    void WeaponSelectionFunc();
    /// Marks the player's loadout button `Index` as the weapon in use.
    void ChangeEquipeButtonColor(int Index);

    // The grenade button: a chain of delayed calls in game time.
    void GrenadeFireDownFunc();
    void Delay();
    void GrenadeFireUpFunc();
    void ActiveWeaponAfterGrenadeAgain();

protected:
    void onInventoryReady() override;

private:
    platform::KitWeapon* GrenadeWeapon() const;
    void ShowGrenadesLeft(int grenades);
    void SetFireHold(bool held);
};
