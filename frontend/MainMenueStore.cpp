// The weapon store, the loadout and the reset of saved progress.

#include "frontend/MainMenue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scene/WeaponsRotation.h"

#include <optional>

using namespace platform;

namespace {
constexpr int kNext = 1;
constexpr int kPrevious = 2;
constexpr int kBuy = 3;
} // namespace

// ---- Store ----

void MainMenue::StoreBuyingFunc(int Index) {
    PlayClick();
    if (Index == kNext)
        ShowNextWeapon();
    else if (Index == kPrevious)
        ShowPreviousWeapon();
    else if (Index == kBuy)
        BuyShownWeapon();
    RefreshStore();
}

void MainMenue::ShowNextWeapon() {
    for (const GameObjectRef& model : WeaponsArray)
        Hide(model);
    const int slots = static_cast<int>(WeaponsArray.size());
    if (WeaponIndex < slots) ++WeaponIndex;
    if (WeaponIndex == slots) WeaponIndex = 0;
}

void MainMenue::ShowPreviousWeapon() {
    for (const GameObjectRef& model : WeaponsArray)
        Hide(model);
    const int slots = static_cast<int>(WeaponsArray.size());
    if (WeaponIndex >= 0) {
        --WeaponIndex;
        if (WeaponIndex < 0) WeaponIndex = slots - 1;
    } else {
        WeaponIndex = slots - 1;
    }
}

void MainMenue::BuyShownWeapon() {
    // The weapon is known by its display model's name; the price must not exceed the balance.
    const std::string shown = ShownWeaponName();
    const bool affordable = WeaponIndex >= 0 && WeaponIndex < static_cast<int>(WeaponPrices.size()) &&
                            WeaponPrices[static_cast<std::size_t>(WeaponIndex)] <= Coins;
    const std::optional<save::WeaponSlot> bought = affordable ? save::weaponSlot(shown) : std::nullopt;
    if (!bought) {
        Show(DonotEnoughCoinsPanel);
        return;
    }
    const WeaponsRotation* model = DisplayModel(WeaponIndex);
    if (model && model->Buy) return; // owned already: nothing is charged
    const int slot = save::slotIndex(*bought);
    Save(save::weaponOwnedKey(*bought), 1);
    Show(UnEquipeButtons, slot, false);
    Show(Lock, slot, false);
    if (WeaponsRotation* owned = DisplayModel(slot)) owned->Buy = true;
    WeaponBuyFunc();
}

void MainMenue::RefreshStore() {
    for (const GameObjectRef& badge : Lock)
        Hide(badge);
    Hide(BuyButton);
    // The lock and the buy button follow the saved key, not the model's owned flag.
    const std::optional<save::WeaponSlot> shown = save::weaponSlot(ShownWeaponName());
    if (shown && Read(save::weaponOwnedKey(*shown)) == 0) {
        Show(Lock, WeaponIndex, true);
        Show(BuyButton);
    }
    ShowWeaponStatistics(WeaponIndex);
    SetSlider(ExtraSlider, engine().random().range(kExtraBarLowest, kExtraBarHighest));
    Show(WeaponsArray, WeaponIndex, true);
}

void MainMenue::ShowWeaponStatistics(int slot) {
    if (slot < 0 || slot >= static_cast<int>(WeaponInfoValues.size())) return;
    const Vector3& values = WeaponInfoValues[static_cast<std::size_t>(slot)];
    SetSlider(BulletsSlider, values.x);
    SetSlider(AmmoSlider, values.y);
    SetSlider(SpeedSlider, values.z);
}

void MainMenue::WeaponBuyFunc() {
    if (WeaponIndex < 0 || WeaponIndex >= static_cast<int>(WeaponPrices.size())) return;
    Coins -= WeaponPrices[static_cast<std::size_t>(WeaponIndex)];
    Save(save::keys::PlayerCoins, Coins);
    CoinsTextFunc();
}

// ---- Loadout ----

void MainMenue::VaultFunc() {
    PlayClick();
    Show(VaultPanel);
    Hide(StorePanel);
    TintEquippedButton();
}

void MainMenue::TintEquippedButton() {
    // The loadout opens showing what is in hand, not only after a press; the others keep their
    // colour until the first equip.
    const PreferenceStore* store = Prefs();
    if (!store) return;
    const std::optional<save::WeaponSlot> equipped = save::weaponSlot(
        save::read(*store, save::keys::CurrentWeapon, std::string(save::weaponName(save::startingWeapon))));
    const std::size_t slot =
        equipped ? static_cast<std::size_t>(save::slotIndex(*equipped)) : EquipeButtons.size();
    if (slot >= EquipeButtons.size()) return;
    if (const GameObjectRef& button = EquipeButtons[slot])
        if (Image* image = button->getComponent<Image>()) image->color = kEquippedButton;
}

void MainMenue::UnEquipedWeaponsFunc(int slot) {
    // One short of the slot: the store's next step, on the way there, lands on it.
    WeaponIndex = slot - 1;
    PlayClick();
    Show(UnEquipedPanel);
}

void MainMenue::StoreUnEquipedPanelFunc() {
    PlayClick();
    Show(StorePanel);
    Hide(UnEquipedPanel);
    Hide(VaultPanel);
    StoreBuyingFunc(kNext);
}

void MainMenue::EquipedWeaponsFunc(int slot) {
    PlayClick();
    for (const GameObjectRef& button : EquipeButtons)
        if (button)
            if (Image* image = button->getComponent<Image>()) image->color = kUnequippedButton;
    // Ownership is not asked: a weapon not owned is covered by its overlay in the loadout.
    if (slot < 0 || slot >= static_cast<int>(EquipeButtons.size()) ||
        slot >= static_cast<int>(AllWeapons.size())) {
        log::warning("MainMenue: no loadout slot " + std::to_string(slot));
        return;
    }
    if (const GameObjectRef& button = EquipeButtons[static_cast<std::size_t>(slot)])
        if (Image* image = button->getComponent<Image>()) image->color = kEquippedButton;
    if (const GameObjectRef& weapon = AllWeapons[static_cast<std::size_t>(slot)])
        Save(save::keys::CurrentWeapon, weapon->name());
}

// ---- Reset ----

void MainMenue::ResetFunc() {
    // The balance, the level number and what the screen shows of owned weapons and open
    // levels stay as they are until the menu starts again.
    for (int slot = 0; slot < static_cast<int>(save::weaponCount); ++slot)
        Save(save::weaponOwnedKey(*save::weaponSlotAt(slot)), 0);
    Save(save::keys::CurrentWeapon, save::weaponName(save::startingWeapon));
    Save(save::keys::PlaymodeStore, 0);
    Save(save::keys::PlayerCoins, Coins);
    Save(save::keys::LevelCompletes, 0);
    for (const GameObjectRef& overlay : UnEquipeButtons)
        Show(overlay);
    Show(UnEquipeButtons, save::slotIndex(save::startingWeapon), false);
    ResetVolume(kMusicSource, save::keys::MusicValue, MusicSlider);
    ResetVolume(kEffectsSource, save::keys::SoundValue, SoundSlider);
    Save(save::keys::AutomaticFiringbool, save::defaults::menuAutomaticFiring);
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOn(true);
    Save(save::keys::GameSensitivityFinal, save::defaults::sensitivity);
}
