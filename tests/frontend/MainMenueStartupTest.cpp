// The main menu's start-up: a fresh install, the saved state restored, the level buttons opened
// by the won levels, and what every start puts back (volumes, the equipped pistol).

#include "tests/frontend/MenuFixture.h"

namespace frontend_testing {
namespace {

using MenuStartupTest = MenuTest;

// Writes preferences, opens the menu and checks what its start makes of them: panel, balance,
// weapons, level buttons, sliders and sound. A start reads some values back, such as coins, owned
// weapons and sensitivity, and overwrites others, such as the volumes and the current weapon.
// Preferences outlive the menu scene, so opening it a second time in one test shows what carries
// over and what is reset. Changes written while the menu runs show whether a value is read at the
// start or in each frame.
TEST_F(MenuStartupTest, AFreshInstallOpensOnTheMainPanelWithThePistolAndTheFirstLevel) {
    engine.time().setTimeScale(0.0f); // left stopped by a level's panel
    openMenu();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(shown(menu.mainPanel));
    EXPECT_FALSE(shown(menu.storePanel));

    EXPECT_EQ(m->Coins, 0);
    EXPECT_EQ(balances(), std::vector<std::string>(3, "0"));
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins, -1), 0);
    EXPECT_EQ(openLevels(), std::vector<int>{1});

    EXPECT_EQ(ownedKey(0), 1);
    EXPECT_TRUE(owned(0));
    EXPECT_FALSE(owned(kShotgun));
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "M1911");
    EXPECT_FALSE(menu.notOwnedOverlays[0]->activeSelf());
    EXPECT_TRUE(menu.notOwnedOverlays[kShotgun]->activeSelf());
    EXPECT_FALSE(menu.lockBadges[0]->activeSelf());
    EXPECT_FALSE(menu.buyButton->activeSelf()) << "the pistol on the stand is owned";

    EXPECT_EQ(save::read(prefs, save::keys::MusicValue), 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::SoundValue), 1.0f);
    EXPECT_EQ(menu.musicSlider->value(), 1.0f);
    EXPECT_EQ(menu.soundSlider->value(), 1.0f);
    EXPECT_EQ(menu.music->volume, 1.0f);
    EXPECT_EQ(menu.effects->volume, 1.0f);
    EXPECT_TRUE(menu.music->isPlaying());
    EXPECT_EQ(menu.music->clip->name(), "Menu Music");
    EXPECT_FALSE(menu.autoFireToggle->isOn());
    EXPECT_EQ(menu.sensitivitySlider->value(), 0.0f) << "set to 4 once a level is started";
    EXPECT_EQ(menu.statisticBars[0]->value(), options.weaponStats[0].x);
    EXPECT_EQ(menu.statisticBars[2]->value(), options.weaponStats[0].z);
    EXPECT_EQ(clicks(), 0);
}

// Three things are told apart here: values restored as saved, weapons owned by their own key, and
// a countdown that goes on running.
TEST_F(MenuStartupTest, TheSavedStateComesBack) {
    save::write(prefs, save::keys::PlayerCoins, 250);
    // Weapons are saved under their own names, one key each. The pistol needs none here, as the
    // start grants it.
    save::write(prefs, save::IntKey{"MP5"}, 1);
    save::write(prefs, save::IntKey{"Sniper"}, 1);
    save::write(prefs, save::keys::GameSensitivityFinal, 6.5f);
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    save::write(prefs, save::keys::DelayTime, 30.0f);
    openMenu();

    EXPECT_EQ(m->Coins, 250);
    EXPECT_EQ(balances(), std::vector<std::string>(3, "250"));
    // Goes through all the slots, so a weapon that becomes owned without its key fails as well.
    // The overlay must be the exact opposite of ownership.
    for (int slot = 0; slot <= kLastSlot; ++slot) {
        const bool expected = slot == 0 || slot == kMP5 || slot == kSniper;
        EXPECT_EQ(owned(slot), expected) << slot;
        EXPECT_EQ(menu.notOwnedOverlays[slot]->activeSelf(), !expected) << slot;
    }
    EXPECT_EQ(menu.sensitivitySlider->value(), 6.5f);
    EXPECT_TRUE(menu.autoFireToggle->isOn());
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool), 1);
    // The countdown runs on from where the level left it, a frame's time already gone.
    EXPECT_FLOAT_EQ(m->delayInVideoNetworkRewarded, 30.0f - static_cast<float>(kFrame));
    // Nine frames plus the one already gone make ten, and the remaining time is saved as it runs:
    // 30 - 10 frames.
    step(9);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::DelayTime), 30.0f - 10 * static_cast<float>(kFrame));
    // The countdown uses game time, so with time stopped five more frames leave the saved value as
    // it was.
    engine.time().setTimeScale(0.0f);
    step(5);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::DelayTime), 30.0f - 10 * static_cast<float>(kFrame));
}

struct LocksCase {
    const char* name;
    int levelCompletes; // -1: never stored
    int levels;         // level buttons in the scene
    std::vector<int> open;
};

class LevelLocks : public MenuTest, public ::testing::WithParamInterface<LocksCase> {};

// Checks again after ten frames because the button state is also looked at while the menu runs,
// and must not drift from what the start set.
TEST_P(LevelLocks, WonLevelsOpenTheNextButtonAndNineteenOpenThemAll) {
    const LocksCase& c = GetParam();
    options.levels = c.levels;
    if (c.levelCompletes >= 0) save::write(prefs, save::keys::LevelCompletes, c.levelCompletes);
    openMenu();
    EXPECT_EQ(openLevels(), c.open);
    step(10);
    EXPECT_EQ(openLevels(), c.open) << "the same frame after frame";
}

// Builds the expected list of open levels, counted from 1: `firstLevels(3)` is {1, 2, 3}.
std::vector<int> firstLevels(int count) {
    std::vector<int> levels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        levels[static_cast<std::size_t>(i)] = i + 1;
    return levels;
}

// With n wins, n + 1 buttons are open: 3 wins open 4, and 18 open 19 of the 20. From 19 on all are
// open. Twelve wins with five buttons open just those five, so the count has to stop at the
// buttons there are.
INSTANTIATE_TEST_SUITE_P(Won, LevelLocks,
                         ::testing::Values(LocksCase{"Never", -1, 20, {1}}, LocksCase{"None", 0, 20, {1}},
                                           LocksCase{"Three", 3, 20, {1, 2, 3, 4}},
                                           LocksCase{"Eighteen", 18, 20, firstLevels(19)},
                                           LocksCase{"Nineteen", 19, 20, firstLevels(20)},
                                           LocksCase{"Twenty", 20, 20, firstLevels(20)},
                                           LocksCase{"MoreWinsThanButtons", 12, 5, firstLevels(5)}),
                         CaseName());

// The start opens buttons for any number of wins, but a running menu reacts only to the full
// count. That is why 18 changes nothing here although it would open 19 levels at a start.
TEST_F(MenuStartupTest, ReachingNineteenWinsWhileTheMenuRunsOpensEveryLevelAtTheNextFrame) {
    options.levels = 20;
    save::write(prefs, save::keys::LevelCompletes, 2);
    openMenu();
    EXPECT_EQ(openLevels(), firstLevels(3));
    save::write(prefs, save::keys::LevelCompletes, 18);
    step();
    EXPECT_EQ(openLevels(), firstLevels(3)) << "eighteen opens more only at the next start";
    save::write(prefs, save::keys::LevelCompletes, 19);
    step();
    EXPECT_EQ(openLevels(), firstLevels(20));
}

TEST_F(MenuStartupTest, EveryStartPutsTheVolumesBackToFullAndEquipsThePistol) {
    openMenu();
    ASSERT_TRUE(ui.click("Settings Button"));
    ASSERT_TRUE(ui.setSlider("Music Slider", 0.2f));
    ASSERT_TRUE(ui.setSlider("Sound Slider", 0.3f));
    step();
    // Confirms that the lower volumes really were saved; otherwise finding 1 after the return
    // would prove nothing.
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::MusicValue), 0.2f);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::SoundValue), 0.3f);
    ASSERT_TRUE(ui.click("Settings Back"));
    ASSERT_TRUE(ui.click("Store Button"));
    ASSERT_TRUE(ui.click("Store Vault"));
    ASSERT_TRUE(ui.click("Equip Sniper"));
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "Sniper");

    // A level and back.
    ASSERT_TRUE(engine.scenes().loadScene("Level 2"));
    step();
    // Builds a new menu and replaces `menu` and `m`, so the checks below read the new objects and
    // not those of the first visit.
    openMenu();
    EXPECT_EQ(save::read(prefs, save::keys::MusicValue), 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::SoundValue), 1.0f);
    EXPECT_EQ(menu.musicSlider->value(), 1.0f);
    EXPECT_EQ(menu.effects->volume, 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "M1911");
}

TEST_F(MenuStartupTest, AskedToOpenOnTheStoreItDoesSoOnce) {
    save::write(prefs, save::keys::PlaymodeStore, 1);
    openMenu();
    EXPECT_TRUE(shown(menu.storePanel));
    EXPECT_FALSE(shown(menu.mainPanel));
    EXPECT_EQ(save::read(prefs, save::keys::PlaymodeStore, -1), 0);
    // The flag was set back to 0 by the first opening, so with no new request the second one shows
    // the main panel.
    openMenu();
    EXPECT_TRUE(shown(menu.mainPanel));
    EXPECT_FALSE(shown(menu.storePanel));
}

} // namespace
} // namespace frontend_testing
