// The weapon store and the loadout: browsing with wrap-round, buying, the reset of saved
// progress and what it leaves on screen, the way from the loadout to the store, and equipping.

#include "tests/frontend/MenuFixture.h"

namespace frontend_testing {
namespace {

// Both list helpers read each object's own active flag, not whether its panel is on screen, so
// they answer the same with the store hidden. They go through the handles of the last menu built,
// so they need openMenu first.
class StoreTest : public MenuTest {
protected:
    /// The menu open on its store, with this balance.
    void openStore(int coins) {
        // Written before the menu loads, because openMenu also runs the start-up frame and the
        // menu takes its coins from the preferences there.
        save::write(prefs, save::keys::PlayerCoins, coins);
        openMenu();
        ASSERT_TRUE(ui.click("Store Button"));
    }
    /// The slots whose display model is shown.
    std::vector<int> modelsShown() const {
        std::vector<int> slots;
        for (std::size_t i = 0; i < menu.displayModels.size(); ++i)
            if (menu.displayModels[i]->activeSelf()) slots.push_back(static_cast<int>(i));
        return slots;
    }
    std::vector<int> badgesShown() const {
        std::vector<int> slots;
        for (std::size_t i = 0; i < menu.lockBadges.size(); ++i)
            if (menu.lockBadges[i]->activeSelf()) slots.push_back(static_cast<int>(i));
        return slots;
    }
    // Next wraps round, so a slot outside 0 to kLastSlot would keep this loop going for ever. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void browseTo(int slot) {
        while (m->WeaponIndex != slot)
            ASSERT_TRUE(ui.click("Store Next"));
    }
};

TEST_F(StoreTest, NextAndPreviousGoRoundTheSlotsShowingOneModelWithItsBars) {
    openStore(0);
    EXPECT_EQ(modelsShown(), std::vector<int>{0});
    ASSERT_TRUE(ui.click("Store Previous"));
    EXPECT_EQ(m->WeaponIndex, kLastSlot) << "previous from the first is the last";
    EXPECT_EQ(modelsShown(), std::vector<int>{kLastSlot});
    EXPECT_EQ(badgesShown(), std::vector<int>{kLastSlot});
    EXPECT_TRUE(menu.buyButton->activeSelf());
    // The first three bars carry x, y and z of the slot's weaponStats unchanged.
    EXPECT_EQ(menu.statisticBars[0]->value(), options.weaponStats[kLastSlot].x);
    EXPECT_EQ(menu.statisticBars[1]->value(), options.weaponStats[kLastSlot].y);
    EXPECT_EQ(menu.statisticBars[2]->value(), options.weaponStats[kLastSlot].z);

    ASSERT_TRUE(ui.click("Store Next"));
    EXPECT_EQ(m->WeaponIndex, 0) << "next from the last is the first";
    EXPECT_EQ(modelsShown(), std::vector<int>{0});
    EXPECT_TRUE(badgesShown().empty());
    EXPECT_FALSE(menu.buyButton->activeSelf());

    std::vector<float> extras;
    // There are seven slots, 0 to 6, so 14 presses make two full rounds and end on slot 0 again.
    for (int press = 0; press < 14; ++press) {
        ASSERT_TRUE(ui.click("Store Next"));
        EXPECT_EQ(modelsShown(), std::vector<int>{m->WeaponIndex});
        extras.push_back(menu.statisticBars[3]->value());
    }
    EXPECT_EQ(m->WeaponIndex, 0);
    // The fourth bar has no figure in weaponStats to compare with, so it is held only to its
    // range.
    for (float extra : extras) {
        EXPECT_GE(extra, MainMenue::kExtraBarLowest);
        EXPECT_LE(extra, MainMenue::kExtraBarHighest);
    }
    // A bar stuck at one value would pass the range check; lowest and highest differ only if at
    // least two presses gave different values.
    EXPECT_NE(*std::min_element(extras.begin(), extras.end()),
              *std::max_element(extras.begin(), extras.end()));
    // One Previous, one Next and the 14 presses of the loop make 16.
    EXPECT_EQ(clicks(), 16) << "every press; opening the store is silent";
}

// The edge case of the price check: a balance equal to the price is enough, and the whole of it is
// spent.
TEST_F(StoreTest, BuyingWithExactlyThePriceOwnsTheWeaponAndEveryBalanceShowsZero) {
    const int price = options.weaponPrices[kShotgun];
    openStore(price);
    browseTo(kShotgun);
    EXPECT_EQ(badgesShown(), std::vector<int>{kShotgun});
    ASSERT_TRUE(ui.click("Store Buy"));

    EXPECT_EQ(m->Coins, 0);
    EXPECT_EQ(balances(), std::vector<std::string>(3, "0"));
    // The default of -1 tells a saved zero from a key that was never written.
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins, -1), 0);
    EXPECT_EQ(ownedKey(kShotgun), 1);
    // Ownership is held twice: ownedKey reads the saved preference, owned reads the Buy flag on
    // the display model. A purchase must set both.
    EXPECT_TRUE(owned(kShotgun));
    EXPECT_FALSE(menu.notOwnedOverlays[kShotgun]->activeSelf());
    EXPECT_TRUE(badgesShown().empty());
    EXPECT_FALSE(menu.buyButton->activeSelf());
    EXPECT_FALSE(shown(menu.notEnoughCoinsPanel));
}

// The other side of the price check: with price - 1 coins the panel opens, and neither the balance
// nor either record of ownership changes.
TEST_F(StoreTest, OneCoinShortOpensTheNotEnoughCoinsPanelAndChargesNothing) {
    const int price = options.weaponPrices[kSniper];
    openStore(price - 1);
    browseTo(kSniper);
    ASSERT_TRUE(ui.click("Store Buy"));
    EXPECT_TRUE(shown(menu.notEnoughCoinsPanel));
    EXPECT_EQ(m->Coins, price - 1);
    EXPECT_EQ(ownedKey(kSniper), 0);
    EXPECT_FALSE(owned(kSniper));
    EXPECT_TRUE(menu.buyButton->activeSelf()) << "still for sale";

    ASSERT_TRUE(ui.click("Not Enough Coins Back"));
    EXPECT_FALSE(shown(menu.notEnoughCoinsPanel));
    EXPECT_TRUE(shown(menu.storePanel));
}

TEST_F(StoreTest, AModelNamedAfterNoSlotKeyCannotBeBought) {
    openStore(10000);
    // The store finds a slot's key through the name of its display model, so renaming the model
    // cuts the slot off from its key. ownedKey still looks under the slot's usual name.
    menu.displayModels[kMP5]->setName("MP5K");
    browseTo(kMP5);
    EXPECT_TRUE(badgesShown().empty()) << "no key, no lock to show";
    // The refusal opens the same panel as a short balance does, and the coins stay at 10000.
    m->StoreBuyingFunc(3);
    EXPECT_TRUE(shown(menu.notEnoughCoinsPanel));
    EXPECT_EQ(m->Coins, 10000);
    EXPECT_EQ(ownedKey(kMP5), 0);
}

TEST_F(StoreTest, TheResetClearsTheSavedProgressButLeavesTheScreenUntilTheNextStart) {
    // The level, auto-fire and sensitivity values differ from what the reset writes (4 becomes 0,
    // 0 becomes 1, 7 becomes 4), so a value it skipped would show. They are saved before the menu
    // loads so that its start-up sees them.
    save::write(prefs, save::keys::LevelCompletes, 4);
    save::write(prefs, save::keys::PlaymodeStore, 0);
    save::write(prefs, save::keys::AutomaticFiringbool, 0);
    save::write(prefs, save::keys::GameSensitivityFinal, 7.0f);
    openStore(1000);
    browseTo(kShotgun);
    ASSERT_TRUE(ui.click("Store Buy"));
    // Read after the purchase, so it is the balance that the reset must keep.
    const int coins = m->Coins;
    // Both volumes are moved off 1.0 first; otherwise their return to 1.0 would prove nothing.
    menu.music->volume = 0.3f;
    menu.soundSlider->setValue(0.2f);
    const std::vector<int> open = openLevels();

    m->ResetFunc();
    // Slot 0 is included: the pistol's key is cleared as well, and only the next start sets it to
    // 1 again. The default of -1 shows that zeros were really written.
    for (int slot = 0; slot <= kLastSlot; ++slot)
        EXPECT_EQ(save::read(prefs, save::IntKey{save::weaponNames[slot]}, -1), 0) << slot;
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "M1911");
    EXPECT_EQ(save::read(prefs, save::keys::PlaymodeStore, -1), 0);
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins), coins);
    EXPECT_EQ(m->Coins, coins) << "the balance is kept";
    EXPECT_EQ(save::read(prefs, save::keys::LevelCompletes, -1), 0);
    EXPECT_EQ(save::read(prefs, save::keys::MusicValue), 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::SoundValue), 1.0f);
    EXPECT_EQ(menu.music->volume, 1.0f);
    EXPECT_EQ(menu.soundSlider->value(), 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool), 1);
    EXPECT_TRUE(menu.autoFireToggle->isOn());
    EXPECT_EQ(save::read(prefs, save::keys::GameSensitivityFinal), 4.0f);
    // Getting from slot 0 to the shotgun in slot 1 takes one Next, and the buy is the second
    // click.
    EXPECT_EQ(clicks(), 2) << "the store button and the buy; the reset itself is silent";

    // On screen: the overlays of the loadout come back at once (the pistol's excepted), the
    // levels stay open, the owned flags stay set.
    EXPECT_FALSE(menu.notOwnedOverlays[0]->activeSelf());
    for (int slot = 1; slot <= kLastSlot; ++slot)
        EXPECT_TRUE(menu.notOwnedOverlays[slot]->activeSelf()) << slot;
    EXPECT_EQ(openLevels(), open);
    // The reset clears the saved key but not the Buy flag in the scene, so the two records
    // disagree until the menu is loaded again.
    EXPECT_TRUE(owned(kShotgun));

    // The shotgun shows its lock and buy button again, but buying it charges nothing.
    ASSERT_TRUE(ui.click("Store Next"));
    // Going one slot away and back makes the store draw the shotgun afresh, now from its cleared
    // key.
    ASSERT_TRUE(ui.click("Store Previous"));
    EXPECT_EQ(badgesShown(), std::vector<int>{kShotgun});
    EXPECT_TRUE(menu.buyButton->activeSelf());
    ASSERT_TRUE(ui.click("Store Buy"));
    EXPECT_EQ(m->Coins, coins);
    // The purchase does not go through while the Buy flag is still set: the key stays 0 as well as
    // the coins staying put.
    EXPECT_EQ(ownedKey(kShotgun), 0);
    // So does the pistol, until the menu starts again.
    ASSERT_TRUE(ui.click("Store Previous"));
    EXPECT_EQ(badgesShown(), std::vector<int>{0});
    ASSERT_TRUE(ui.click("Store Buy"));
    EXPECT_EQ(m->Coins, coins);

    // Loading the scene again replaces menu and m with a new build whose start-up reads the
    // cleared preferences. The pistol is owned again, the shotgun is not, and only level 1 is
    // open.
    openMenu();
    EXPECT_TRUE(owned(0));
    EXPECT_EQ(ownedKey(0), 1);
    EXPECT_FALSE(owned(kShotgun));
    EXPECT_EQ(openLevels(), std::vector<int>{1});
    EXPECT_EQ(m->Coins, coins);
}

struct NotOwnedCase {
    // CaseName puts this into the test's name, so it has to be unique and made of characters that
    // GoogleTest accepts there.
    const char* name;
    int slot;
};

class FromTheLoadout : public MenuTest, public ::testing::WithParamInterface<NotOwnedCase> {};

TEST_P(FromTheLoadout, TheGoToStoreButtonOpensTheStoreOnThePressedWeapon) {
    const NotOwnedCase& c = GetParam();
    openMenu();
    ASSERT_TRUE(ui.click("Store Button"));
    // Next moves the store to slot 1, which none of the cases uses, so even the pistol's case
    // passes only if the index really changes.
    ASSERT_TRUE(ui.click("Store Next")); // the store was showing another weapon
    ASSERT_TRUE(ui.click("Store Vault"));
    const int before = clicks();
    // Called with the slot instead of through an overlay, so that it can also run for the pistol,
    // which is owned from the start.
    m->UnEquipedWeaponsFunc(c.slot);
    EXPECT_TRUE(shown(menu.unEquipedPanel));
    EXPECT_EQ(clicks(), before + 1);

    ASSERT_TRUE(ui.click("Go To Store"));
    // One click from opening the panel and two from this button make three since the count was
    // taken.
    EXPECT_EQ(clicks(), before + 3) << "the go-to-store click and the store's";
    EXPECT_TRUE(shown(menu.storePanel));
    EXPECT_FALSE(shown(menu.vaultPanel));
    EXPECT_FALSE(shown(menu.unEquipedPanel));
    EXPECT_EQ(m->WeaponIndex, c.slot);
    std::vector<int> models;
    for (std::size_t i = 0; i < menu.displayModels.size(); ++i)
        if (menu.displayModels[i]->activeSelf()) models.push_back(static_cast<int>(i));
    EXPECT_EQ(models, std::vector<int>{c.slot});
    // The pistol is the one slot here without a lock or a buy button, as it is already owned.
    EXPECT_EQ(menu.lockBadges[c.slot]->activeSelf(), c.slot != 0);
    EXPECT_EQ(menu.buyButton->activeSelf(), c.slot != 0);
    EXPECT_EQ(menu.statisticBars[0]->value(), options.weaponStats[c.slot].x);
}

// The first slot, one in the middle and the last one.
INSTANTIATE_TEST_SUITE_P(Slots, FromTheLoadout,
                         ::testing::Values(NotOwnedCase{"Pistol", 0}, NotOwnedCase{"MP5", kMP5},
                                           NotOwnedCase{"Grenade", kLastSlot}),
                         CaseName());

TEST_F(StoreTest, PressingANotOwnedWeaponInTheLoadoutOffersTheStore) {
    openStore(0);
    ASSERT_TRUE(ui.click("Store Vault"));
    ASSERT_TRUE(ui.click("Not Owned Sniper"));
    EXPECT_TRUE(shown(menu.unEquipedPanel));
    ASSERT_TRUE(ui.click("UnEquiped Back"));
    EXPECT_FALSE(shown(menu.unEquipedPanel));
    EXPECT_TRUE(shown(menu.vaultPanel));
}

TEST_F(StoreTest, EquippingTintsTheChosenButtonGreenAndSavesItsWeaponsName) {
    openStore(0);
    ASSERT_TRUE(ui.click("Store Vault"));
    // Reads the colour at each call, so the same lambda serves before and after an equip.
    const auto tint = [&](int slot) { return menu.equipButtons[slot]->getComponent<Image>()->color; };
    EXPECT_EQ(tint(3), Color::white()) << "the scene's colour until the first equip";

    ASSERT_TRUE(ui.click("Equip AK47"));
    // Equipping repaints all the buttons, not just the pressed one: slot 3 gets the equipped
    // colour and the others change from the scene's white to the unequipped colour.
    for (int slot = 0; slot <= kLastSlot; ++slot)
        EXPECT_EQ(tint(slot), slot == 3 ? MainMenue::kEquippedButton : MainMenue::kUnequippedButton) << slot;
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "AK47");

    // The name saved is the weapon object's, whatever the slot's key.
    menu.displayModels[kMP5]->setName("MP5 Silenced");
    m->EquipedWeaponsFunc(kMP5);
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "MP5 Silenced");

    ScopedLogCapture log;
    // The slots end at 6, so 9 is refused with a warning and the saved name stays. The buttons are
    // still repainted, which leaves none marked as equipped.
    m->EquipedWeaponsFunc(9);
    EXPECT_TRUE(log.contains("no loadout slot 9", LogLevel::Warning));
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "MP5 Silenced");
    for (int slot = 0; slot <= kLastSlot; ++slot)
        EXPECT_EQ(tint(slot), MainMenue::kUnequippedButton) << slot;
}

} // namespace
} // namespace frontend_testing
