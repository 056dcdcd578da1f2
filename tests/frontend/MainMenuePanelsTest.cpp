// The menu's panels: the back buttons, the settings over the panel they were opened from, the
// quit confirmation and the phone's back key, and arguments no button sends.

#include "tests/frontend/MenuFixture.h"

namespace frontend_testing {
namespace {

using PanelsTest = MenuTest;

using Panel = GameObject* content::MainMenuScene::*;
using Panels = std::vector<Panel>;

// Puts the menu's panels into a known state, sends one back, settings, quit or store action, and
// compares the panels and the click count with what is expected. Panels are named by pointers to
// members of `MainMenuScene`, so the tables can be written before a menu exists and are resolved
// against `menu` once `openMenu` has built it. Some cases call the handlers directly or by
// message, since no button sends their arguments. Settings are a special case: they open on top of
// another panel and save their sliders in the frame step, while they are open.
struct BackCase {
    const char* name;
    Panels before;
    const char* index;
    Panels after; // the panels shown afterwards, every other one hidden
};

class BackButtons : public MenuTest, public ::testing::WithParamInterface<BackCase> {};

// The back and stray-argument tests loop over this list, so a new panel has to be added here or
// changes to it go unnoticed.
const Panels kAllPanels{
    &content::MainMenuScene::mainPanel,           &content::MainMenuScene::levelPanel,
    &content::MainMenuScene::settingPanel,        &content::MainMenuScene::storePanel,
    &content::MainMenuScene::vaultPanel,          &content::MainMenuScene::unEquipedPanel,
    &content::MainMenuScene::quitPanel,           &content::MainMenuScene::loadingPanel,
    &content::MainMenuScene::notEnoughCoinsPanel, &content::MainMenuScene::networkErrorPanel,
    &content::MainMenuScene::promotionPanel};

TEST_P(BackButtons, EachGoesBackWhereItShouldWithOneClick) {
    const BackCase& c = GetParam();
    openMenu();
    // Sets each panel on or off explicitly, so the main panel that `openMenu` shows does not leak
    // into cases that leave it out.
    for (Panel panel : kAllPanels)
        (menu.*panel)->setActive(std::find(c.before.begin(), c.before.end(), panel) != c.before.end());
    m->BackFunc(c.index);
    // Comparing the whole list catches a panel opened by mistake as well as one that failed to
    // close.
    for (Panel panel : kAllPanels)
        EXPECT_EQ((menu.*panel)->activeSelf(),
                  std::find(c.after.begin(), c.after.end(), panel) != c.after.end())
            << (menu.*panel)->name();
    EXPECT_EQ(clicks(), 1);
}

using S = content::MainMenuScene;
// The settings close only with a panel underneath: in SettingOverNothing they stay open, so the
// screen is not left empty. An unknown or empty index changes no panel but still clicks.
// "SettingsPanelBack", with its extra s, is such an unknown index.
INSTANTIATE_TEST_SUITE_P(
    Table, BackButtons,
    ::testing::Values(
        BackCase{"LevelManager", {&S::levelPanel}, "LevelManagerBack", {&S::mainPanel}},
        BackCase{
            "SettingOverLevels", {&S::levelPanel, &S::settingPanel}, "SettingPanelBack", {&S::levelPanel}},
        BackCase{"SettingOverMain", {&S::mainPanel, &S::settingPanel}, "SettingPanelBack", {&S::mainPanel}},
        BackCase{
            "SettingOverStore", {&S::storePanel, &S::settingPanel}, "SettingPanelBack", {&S::storePanel}},
        BackCase{"SettingOverNothing", {&S::settingPanel}, "SettingPanelBack", {&S::settingPanel}},
        BackCase{"Store", {&S::storePanel}, "StorePanelBack", {&S::mainPanel}},
        BackCase{"NotEnoughCoins",
                 {&S::storePanel, &S::notEnoughCoinsPanel},
                 "DonotEnoughCoinsPanelBack",
                 {&S::storePanel}},
        BackCase{"Vault", {&S::vaultPanel}, "VaultPanelBack", {&S::storePanel}},
        BackCase{"UnEquiped", {&S::vaultPanel, &S::unEquipedPanel}, "UnEquipedPanelBack", {&S::vaultPanel}},
        BackCase{"Unknown",
                 {&S::mainPanel, &S::settingPanel},
                 "SettingsPanelBack",
                 {&S::mainPanel, &S::settingPanel}},
        BackCase{"Empty", {&S::storePanel}, "", {&S::storePanel}}),
    CaseName());

struct SettingsCase {
    const char* name;
    Panel under;
    const char* openButton;
};

class SettingsOver : public MenuTest, public ::testing::WithParamInterface<SettingsCase> {};

// Runs once over each panel that has a settings button. That panel must stay active the whole
// time, since closing the settings uncovers it again.
TEST_P(SettingsOver, SettingsOpenOverThePanelAndAreSavedEveryFrameOnlyWhileOpen) {
    const SettingsCase& c = GetParam();
    openMenu();
    // Hides the main panel first, so `under` is the one panel beneath the settings; in the Main
    // case the next line shows it again.
    menu.mainPanel->setActive(false);
    (menu.*c.under)->setActive(true);
    ASSERT_TRUE(ui.click(c.openButton));
    EXPECT_TRUE(shown(menu.settingPanel));
    EXPECT_TRUE(shown(menu.*c.under)) << "the panel underneath stays";
    EXPECT_EQ(clicks(), 1);

    ASSERT_TRUE(ui.setSlider("Music Slider", 0.25f));
    ASSERT_TRUE(ui.setSlider("Sound Slider", 0.5f));
    ASSERT_TRUE(ui.setSlider("Sensitivity Slider", 7.0f));
    // One frame copies the three sliders into the preferences and the two volumes into the audio
    // sources.
    step();
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::MusicValue), 0.25f);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::SoundValue), 0.5f);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::GameSensitivityFinal), 7.0f);
    EXPECT_FLOAT_EQ(menu.music->volume, 0.25f);
    EXPECT_FLOAT_EQ(menu.effects->volume, 0.5f);
    EXPECT_TRUE(menu.music->loop);

    ASSERT_TRUE(ui.click("Settings Back"));
    EXPECT_FALSE(shown(menu.settingPanel));
    EXPECT_TRUE(shown(menu.*c.under));
    // Set on the slider itself because the settings panel is closed. The value moves to 0.9, but
    // the saved and audible volume must stay at 0.25.
    menu.musicSlider->setValue(0.9f);
    step();
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::MusicValue), 0.25f) << "closed: nothing more is saved";
    EXPECT_FLOAT_EQ(menu.music->volume, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Panels, SettingsOver,
                         ::testing::Values(SettingsCase{"Main", &S::mainPanel, "Settings Button"},
                                           SettingsCase{"Store", &S::storePanel, "Store Settings"},
                                           SettingsCase{"Levels", &S::levelPanel, "Level Settings"}),
                         CaseName());

TEST_F(PanelsTest, SettingsDefaultsAndTheAutomaticFiringSwitch) {
    openMenu();
    ASSERT_TRUE(ui.click("Settings Button"));
    ASSERT_TRUE(ui.click("AutoFire Toggle"));
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool), 1);
    ASSERT_TRUE(ui.click("AutoFire Toggle"));
    // Read with a default of -1, so the 0 must really have been stored when the switch was turned
    // off.
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool, -1), 0);
    ASSERT_TRUE(ui.setSlider("Music Slider", 0.1f));
    ASSERT_TRUE(ui.setSlider("Sensitivity Slider", 9.0f));
    step();

    // The defaults take two routes. The switch is stored within the click, while the sliders only
    // move on screen and reach the preferences with the next step, so the old 0.1 is still saved
    // in between.
    ASSERT_TRUE(ui.click("Settings Default"));
    EXPECT_EQ(menu.musicSlider->value(), 1.0f);
    EXPECT_EQ(menu.soundSlider->value(), 1.0f);
    EXPECT_EQ(menu.sensitivitySlider->value(), 4.0f);
    EXPECT_TRUE(menu.autoFireToggle->isOn());
    EXPECT_EQ(save::read(prefs, save::keys::AutomaticFiringbool), 1);
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::MusicValue), 0.1f)
        << "the sliders are saved by the frame step";
    step();
    EXPECT_EQ(save::read(prefs, save::keys::MusicValue), 1.0f);
    EXPECT_EQ(save::read(prefs, save::keys::GameSensitivityFinal), 4.0f);
}

TEST_F(PanelsTest, TheBackKeyAsksToQuitOnlyFromTheMainPanel) {
    openMenu();
    // Changes the balance in memory only; finding 75 in the preferences later proves that the back
    // key saved it.
    m->Coins = 75;
    script.tap("Escape");
    step();
    EXPECT_TRUE(shown(menu.quitPanel));
    EXPECT_FALSE(shown(menu.mainPanel));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins), 75) << "the balance is saved on the way out";

    script.tap("Escape");
    // Two frames, so a late reaction to the key would be seen too. The click count staying at 1
    // shows that the key was ignored, not that the panel was opened again.
    step(2);
    EXPECT_TRUE(shown(menu.quitPanel)) << "the back key does nothing over the quit panel";
    EXPECT_EQ(clicks(), 1);

    ASSERT_TRUE(ui.click("Quit No"));
    EXPECT_TRUE(shown(menu.mainPanel));
    EXPECT_FALSE(shown(menu.quitPanel));
    ASSERT_TRUE(ui.click("Play Button"));
    script.tap("Escape");
    step(2);
    EXPECT_FALSE(shown(menu.quitPanel)) << "nor on the level selection";
    // None of the back keys so far, nor Quit No, may end the program; that takes Quit Yes, reached
    // below through the Quit Button.
    EXPECT_FALSE(engine.quitRequested());

    ASSERT_TRUE(ui.click("Level Back"));
    ASSERT_TRUE(ui.click("Quit Button"));
    ASSERT_TRUE(ui.click("Quit Yes"));
    step();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(PanelsTest, TheStoreOpensFromTheMainPanelAndFromTheLevelsWithoutAClick) {
    openMenu();
    ASSERT_TRUE(ui.click("Store Button"));
    EXPECT_TRUE(shown(menu.storePanel));
    EXPECT_FALSE(shown(menu.mainPanel));
    ASSERT_TRUE(ui.click("Store Back"));
    ASSERT_TRUE(ui.click("Play Button"));
    ASSERT_TRUE(ui.click("Level Store"));
    EXPECT_TRUE(shown(menu.storePanel));
    EXPECT_FALSE(shown(menu.levelPanel));
    EXPECT_FALSE(shown(menu.mainPanel));
    // Store Button and Level Store are the silent ones, so four presses add up to two click
    // sounds.
    EXPECT_EQ(clicks(), 2) << "the store back and the play button";
}

// `clicks` differs by handler: some make their sound before looking at the argument, others stay
// silent for one they do not know.
struct StrayCase {
    const char* name;
    const char* handler;
    MessageArg argument;
    int clicks;
};

class StrayArguments : public MenuTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(StrayArguments, OnlyClick) {
    const StrayCase& c = GetParam();
    openMenu();
    std::vector<bool> before;
    for (Panel panel : kAllPanels)
        before.push_back((menu.*panel)->activeSelf());
    const int level = MainMenue::LevelNo;
    // Sent by handler name to the menu's root, so the argument reaches the handler without a
    // button that would limit its value.
    menu.root->sendMessage(c.handler, c.argument);
    step();
    for (std::size_t i = 0; i < kAllPanels.size(); ++i)
        EXPECT_EQ((menu.*kAllPanels[i])->activeSelf(), before[i]) << (menu.*kAllPanels[i])->name();
    EXPECT_EQ(clicks(), c.clicks);
    EXPECT_EQ(MainMenue::LevelNo, level);
    EXPECT_EQ(activeScene(), "Main Menue");
}

// Text arguments are matched with their case, so "mainpanelplay" starts nothing. The store handler
// is silent for 2 and -1, while play, back and quit click even for values they do not know.
INSTANTIATE_TEST_SUITE_P(Handlers, StrayArguments,
                         ::testing::Values(StrayCase{"PlayUnknown", "PlayFunc", std::string("StorePlay"), 1},
                                           StrayCase{"PlayCase", "PlayFunc", std::string("mainpanelplay"), 1},
                                           StrayCase{"BackUnknown", "BackFunc", std::string("Back"), 1},
                                           StrayCase{"StoreTwo", "StorePanelFunc", 2, 0},
                                           StrayCase{"StoreNegative", "StorePanelFunc", -1, 0},
                                           StrayCase{"QuitZero", "QuitFunc", 0, 1},
                                           StrayCase{"QuitFour", "QuitFunc", 4, 1},
                                           StrayCase{"LevelLock", "LevelLockFunc", {}, 0}),
                         CaseName());

} // namespace
} // namespace frontend_testing
