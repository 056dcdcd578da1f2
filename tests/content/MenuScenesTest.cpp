// The splash and the two menus as the game's build list holds them: each loads and runs ten
// seconds without a warning; the splash places the ad manager and goes on to the menu; the main
// menu has every panel and widget, bound to handlers its controller has, with the game's prices
// and its store models named after the weapons.

#include "WidgetBindings.h"
#include "ads/AdsManager.h"
#include "content/BuildList.h"
#include "content/StorePrices.h"
#include "frontend/MainMenue.h"
#include "frontend/Mainmenue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"
#include "scene/WeaponsRotation.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using namespace platform;

// Simulated seconds per frame: both the runner's frame time and the engine's fixed step come from
// it, so a duration turns into steps by division, as in 10 s / (1/60 s) = 600.
constexpr double kFrame = 1.0 / 60.0;

// The level number and the ad manager instance outlive a single test, so the fixture resets both
// before and after each one. A test that left either behind would otherwise change where the next
// one starts.
class MenuScenesTest : public ::testing::Test {
protected:
    // Declared first, so it already captures while the engine and the services are built, and it
    // is destroyed after them.
    ScopedLogCapture logs;
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);

    MenuScenesTest() {
        save::resetLevelNo();
        AdsManager::ResetInstance();
        engine.scenes().setBuildList(content::gameBuildList());
    }
    // This body runs before any member is destroyed, so the ad manager instance is dropped while
    // the engine is still alive.
    ~MenuScenesTest() override {
        AdsManager::ResetInstance();
        save::resetLevelNo();
    }

    // The ASSERT only returns from this helper and does not stop the calling test, which is why
    // tests check for null what they fetch afterwards.
    void load(const std::string& scene) {
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        runner.step(1);
    }
    MainMenue* menu() const { return engine.findObjectOfType<MainMenue>(); }
    /// The handler the button's click calls first, or "" for none.
    std::string handlerOf(const std::string& button) const {
        // Buttons of that name without a binding are passed over, and the search goes on to the
        // next one. An empty result therefore means either that no such button exists or that none
        // of them calls anything.
        for (const Button* found : engine.findObjectsOfType<Button>(true))
            if (found->gameObject().name() == button && !found->onClick.empty())
                return found->onClick.bindings().front().handler;
        return "";
    }
};

// All three scenes go through one engine and one log capture that is not cleared between them, so
// a warning from an earlier scene also fails the checks of the later ones.
TEST_F(MenuScenesTest, EachOfThemRunsTenSecondsWithoutAWarning) {
    for (const char* scene : {content::kSplashScene, content::kMainMenuScene, content::kSecondMenuScene}) {
        SCOPED_TRACE(scene);
        load(scene);
        // Checked one frame after loading, while the named scene is still the active one. The
        // splash moves on to the menu within about two seconds, so most of its ten seconds below
        // run in the menu.
        for (const std::string& fault : content::testing::brokenBindings(engine))
            ADD_FAILURE() << fault;
        runner.step(static_cast<int>(10.0 / kFrame));
        EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.text();
    }
}

TEST_F(MenuScenesTest, TheSplashPlacesTheAdManagerThatOutlivesItAndGoesOnToTheMenu) {
    load(content::kSplashScene);
    // Kept as a raw pointer to compare later: the same address after two scene changes shows that
    // the manager was carried over, not created again.
    AdsManager* ads = AdsManager::Instance(engine);
    ASSERT_NE(ads, nullptr);
    runner.runFor(2.1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    EXPECT_EQ(AdsManager::Instance(engine), ads) << "the same ad manager in the menu";
    ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
    runner.step(1);
    EXPECT_EQ(AdsManager::Instance(engine), ads) << "and in the levels";
}

TEST_F(MenuScenesTest, TheMainMenuHasEveryPanelAndWidgetOfTheGame) {
    load(content::kMainMenuScene);
    const MainMenue* m = menu();
    ASSERT_NE(m, nullptr);

    // The panels and the widgets the controller drives.
    for (const auto& [name, panel] : {std::pair{"main", m->MainPanel},
                                      {"level selection", m->LevelManagerPanel},
                                      {"settings", m->SettingPanel},
                                      {"store", m->StorePanel},
                                      {"loading", m->LoadingPanel},
                                      {"vault", m->VaultPanel},
                                      {"weapon not owned", m->UnEquipedPanel},
                                      {"quit", m->QuitPanel},
                                      {"not enough coins", m->DonotEnoughCoinsPanel},
                                      {"network error", m->NetworkError},
                                      {"promotions", m->GamePromotionPanel},
                                      {"buy button", m->BuyButton}})
        EXPECT_TRUE(panel) << name;
    // The conditions of a group are joined, so a failure names the group but not which widget is
    // missing.
    EXPECT_TRUE(m->Sliderbar && m->LoadingText) << "the loading bar";
    EXPECT_TRUE(m->BulletsSlider && m->AmmoSlider && m->SpeedSlider && m->ExtraSlider) << "the statistics";
    EXPECT_TRUE(m->MusicSlider && m->SoundSlider && m->SensitivitySlider && m->AutomaticFiringToggle)
        << "the settings";
    EXPECT_FALSE(m->CoinsText.empty()) << "the coin texts";
    EXPECT_FALSE(m->GamePromotionsLinks.empty());

    // Twenty levels, each button with its lock.
    EXPECT_EQ(m->LevelLocks.size(), static_cast<std::size_t>(content::kLevelCount));
    // Levels count from 1 and the button names carry the number, "Level 1" up to kLevelCount. A
    // missing button yields an empty handler and fails here too.
    for (int level = 1; level <= content::kLevelCount; ++level)
        EXPECT_EQ(handlerOf("Level " + std::to_string(level)), "LevelsFunc") << level;

    // The store: one turning model per weapon, named after its key, the game's prices.
    ASSERT_EQ(m->WeaponsArray.size(), save::weaponCount);
    // One slot number indexes the models, the loadout, the locks and the buttons alike, so a
    // single list in another order would show one weapon and sell or equip a different one.
    for (std::size_t slot = 0; slot < save::weaponCount; ++slot) {
        SCOPED_TRACE(std::string(save::weaponNames[slot]));
        ASSERT_TRUE(m->WeaponsArray[slot]);
        EXPECT_EQ(m->WeaponsArray[slot]->name(), save::weaponNames[slot]);
        EXPECT_NE(m->WeaponsArray[slot]->getComponent<WeaponsRotation>(), nullptr);
        EXPECT_EQ(m->AllWeapons[slot]->name(), save::weaponNames[slot]) << "what the loadout equips";
        EXPECT_TRUE(m->Lock[slot]) << "lock badge";
        EXPECT_TRUE(m->EquipeButtons[slot]) << "equip button";
        EXPECT_TRUE(m->UnEquipeButtons[slot]) << "not-owned overlay";
    }
    // Compares length, values and order; the table is copied into a vector so that both sides have
    // the same type.
    EXPECT_EQ(m->WeaponPrices,
              std::vector<int>(content::kWeaponPrices.begin(), content::kWeaponPrices.end()));
    EXPECT_EQ(m->WeaponInfoValues.size(), save::weaponCount);

    // The buttons a player presses, bound to what they do.
    for (const auto& [button, handler] : {std::pair{"Store Next", "StoreBuyingFunc"},
                                          {"Store Previous", "StoreBuyingFunc"},
                                          {"Store Buy", "StoreBuyingFunc"},
                                          {"Store Vault", "VaultFunc"},
                                          {"Free Coins Button", "ShowVideoNetworkVideoAsRewarded"},
                                          {"Quit Yes", "QuitFunc"},
                                          {"Network Error Ok", "OkNetworkErroFunc"},
                                          {"Settings Reset", "ResetFunc"},
                                          {"Level Play", "PlayFunc"}})
        EXPECT_EQ(handlerOf(button), handler) << button;
    // The table above looks at the first handler of a few buttons only; this covers every binding
    // of every button, toggle and slider.
    for (const std::string& fault : content::testing::brokenBindings(engine))
        ADD_FAILURE() << fault;
}

TEST_F(MenuScenesTest, TheSecondMenusPlayButtonStartsTheFirstLevel) {
    load(content::kSecondMenuScene);
    ASSERT_NE(engine.findObjectOfType<Mainmenue>(), nullptr);
    ASSERT_TRUE(services.ui.click("Play"));
    runner.step(3);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
}

// From the level selection, a level whose map is broken does not start: the menu stays.
TEST_F(MenuScenesTest, ALevelWhoseMapIsBrokenLeavesThePlayerInTheMenu) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zs-menu-broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the build list uses it. The map row is the file's fourth line and "?" its third
    // character, hence the 4:3 expected in the log.
    std::ofstream(folder / "level01.map") << "name: Level 1\nrule: kill\nmap:\n#z?P#\n";
    // Replaces the list set by the fixture's constructor, and has to come before the menu is
    // loaded and the level is started.
    engine.scenes().setBuildList(content::gameBuildList({.mapFolder = folder}));
    load(content::kMainMenuScene);
    // The clicks follow the player's path: open the level selection, choose the level, then start
    // it.
    ASSERT_TRUE(services.ui.click("Play Button"));
    ASSERT_TRUE(services.ui.click("Level 1"));
    ASSERT_TRUE(services.ui.click("Level Play"));
    runner.step(5);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    EXPECT_TRUE(logs.contains("level01.map:4:3: unknown symbol", LogLevel::Error)) << logs.text();
    std::filesystem::remove_all(folder);
}

} // namespace
