// The game's part of the weapon inventory: the weapon drawn at level start and after the loadout,
// and the on-screen grenade button.

#include "player/PlayerWeapons.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "save/PrefKeys.h"

#include <array>
#include <string>
#include <string_view>

using namespace platform;

namespace {

constexpr int kGrenadeIndex = save::slotIndex(save::WeaponSlot::FragGrenade);
// These levels are always played with the sniper rifle.
constexpr std::array<std::string_view, 3> kSniperLevels{"Level 7", "Level 10", "Level 8"};
// The grenade chain: time to draw the grenade, to hold the throw, to let it fly before going back.
constexpr double kGrenadeDrawSeconds = 0.6;
constexpr double kGrenadeHoldSeconds = 0.2;
constexpr double kGrenadeReturnSeconds = 0.6;

} // namespace

const HandlerTable* PlayerWeapons::handlers() const {
    static const auto table = HandlerTable::of<PlayerWeapons>(
        WeaponInventory::handlers(),
        {
            {"WeaponSelectionFunc", &PlayerWeapons::WeaponSelectionFunc},
            {"ChangeEquipeButtonColor", &PlayerWeapons::ChangeEquipeButtonColor},
            {"GrenadeFireDownFunc", &PlayerWeapons::GrenadeFireDownFunc},
            {"Delay", &PlayerWeapons::Delay},
            {"GrenadeFireUpFunc", &PlayerWeapons::GrenadeFireUpFunc},
            {"ActiveWeaponAfterGrenadeAgain", &PlayerWeapons::ActiveWeaponAfterGrenadeAgain},
        });
    return &table;
}

void PlayerWeapons::onInventoryReady() {
    WeaponSelectionFunc();
    if (KitWeapon* grenade = GrenadeWeapon()) ShowGrenadesLeft(grenade->ammoCount());
}

// ---- Weapon selection ----

void PlayerWeapons::WeaponSelectionFunc() {
    std::string name;
    if (const PreferenceStore* store = engine().service<PreferenceStore>())
        name = save::read(*store, save::keys::CurrentWeapon);
    const std::string& scene = engine().scenes().activeSceneName();
    for (std::string_view sniperLevel : kSniperLevels)
        if (scene == sniperLevel) name = std::string(save::weaponName(save::WeaponSlot::Sniper));

    // An unknown or empty name keeps the weapon chosen before (the shotgun at first).
    if (const std::optional<save::WeaponSlot> slot = save::weaponSlot(name)) {
        const int index = save::slotIndex(*slot);
        ChangeEquipeButtonColor(index);
        WeaponIndex = index;
    } else if (!name.empty()) {
        log::warning("PlayerWeapons: \"CurrentWeapon\" names no weapon (\"" + name + "\"); weapon " +
                     std::to_string(WeaponIndex) + " is drawn");
    }

    GiveAllWeaponsAndAmmo();
    // The gift tops the grenades up too: the counter must not go on showing the count of before.
    if (KitWeapon* grenade = GrenadeWeapon()) ShowGrenadesLeft(grenade->ammoCount());
    SelectWeapon(WeaponIndex, false, false);
    if (WeaponIndex >= static_cast<int>(weaponOrder.size())) WeaponIndex = 0;
}

void PlayerWeapons::ChangeEquipeButtonColor(int Index) {
    auto* player = dynamic_cast<FPSPlayer*>(FPSPlayerComponent.get());
    if (!player) return;
    if (Index < 0 || Index >= static_cast<int>(player->EquipeButtons.size())) return;
    if (GameObject* button = player->EquipeButtons[static_cast<std::size_t>(Index)].get())
        if (Image* image = button->getComponent<Image>()) image->color = kSelectedButton;
}

// ---- Grenade button ----

void PlayerWeapons::GrenadeFireDownFunc() {
    CurrentWeaponIndex = WeaponIndex;
    KitWeapon* grenade = GrenadeWeapon();
    if (grenade && grenade->ammoCount() >= 1) {
        ShowGrenadesLeft(grenade->ammoCount() - 1);
        SelectWeapon(kGrenadeIndex, false, false);
        SetFireHold(true);
        invoke("Delay", kGrenadeDrawSeconds);
    } else {
        // Nothing to throw: straight back to the chosen weapon.
        invoke("ActiveWeaponAfterGrenadeAgain", 0.0);
    }
}

void PlayerWeapons::Delay() {
    SetFireHold(true);
    invoke("GrenadeFireUpFunc", kGrenadeHoldSeconds);
}

void PlayerWeapons::GrenadeFireUpFunc() {
    SetFireHold(false);
    invoke("ActiveWeaponAfterGrenadeAgain", kGrenadeReturnSeconds);
}

void PlayerWeapons::ActiveWeaponAfterGrenadeAgain() {
    WeaponIndex = CurrentWeaponIndex;
    SelectWeapon(WeaponIndex, false, false);
}

KitWeapon* PlayerWeapons::GrenadeWeapon() const {
    return weaponAt(kGrenadeIndex);
}

void PlayerWeapons::ShowGrenadesLeft(int grenades) {
    if (Text* text = GrenadeCounterText.get()) text->text = std::to_string(grenades);
}

void PlayerWeapons::SetFireHold(bool held) {
    if (auto* input = dynamic_cast<InputControl*>(InputComponent.get())) input->fireHold = held;
}
