// From the menu into a level: the level choice, the loading bar over a real level's load, the
// sensitivity a fresh install gets, the store's play button, the level number kept across a
// visit to a level, levels that are not in the build, and the progress shown for a load.

#include "frontend/LoadingProgress.h"
#include "platform/navigation/NavigationWorld.h"
#include "player/FPSPlayer.h"
#include "tests/frontend/MenuFixture.h"

namespace frontend_testing {
namespace {

using LoadingTest = MenuTest;

// Drives the menu through its buttons into a level, frame by frame, and checks the loading bar,
// the active scene and the saved values. A load takes three steps, so `step(3)` after a play
// button lands in the level. The chosen number lives in the static `MainMenue::LevelNo`, which
// outlasts the menu scene, while progress and sensitivity go through the preferences. Preferences
// therefore have to be written before `openMenu`, and `watchLoading` called before the play button
// is pressed. The last suite checks the progress display alone, without a menu.
TEST_F(LoadingTest, TheLevelNumberIsTheOneTheLevelsKeep) {
    EXPECT_EQ(&MainMenue::LevelNo, &save::levelNo());
    EXPECT_EQ(MainMenue::LevelNo, 1);
}

TEST_F(LoadingTest, ALevelChosenLoadsBehindTheLoadingBarOverSeveralFrames) {
    // Two levels won open the buttons up to Level 3, the one clicked below.
    save::write(prefs, save::keys::LevelCompletes, 2);
    openMenu();
    LoadingWatcher& watcher = watchLoading();
    ASSERT_TRUE(ui.click("Play Button"));
    EXPECT_TRUE(shown(menu.levelPanel));
    EXPECT_FALSE(shown(menu.mainPanel));
    ASSERT_TRUE(ui.click("Level 3"));
    EXPECT_EQ(MainMenue::LevelNo, 3);
    ASSERT_TRUE(ui.click("Level Play"));
    EXPECT_TRUE(shown(menu.loadingPanel));
    EXPECT_FALSE(shown(menu.levelPanel));
    // One click sound for each of the three buttons: Play Button, Level 3 and Level Play.
    EXPECT_EQ(clicks(), 3);

    step(3);
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"0 %", "50 %", "100 %"}));
    EXPECT_EQ(watcher.bars, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(activeScene(), "Level 3");
    EXPECT_NE(engine.find("Level 3 Marker"), nullptr);
    // The menu's objects went with its scene, so the pointers in `menu` must not be used from here
    // on.
    EXPECT_EQ(engine.find("Main Menu"), nullptr);
    EXPECT_EQ(MainMenue::LevelNo, 3);
}

TEST_F(LoadingTest, ARealLevelIsBuiltAndBakedWhileTheMenuShowsItsProgress) {
    openMenu();
    LoadingWatcher& watcher = watchLoading();
    ASSERT_TRUE(ui.click("Play Button"));
    ASSERT_TRUE(ui.click("Level Play"));
    // Stops one frame short of activation, where the level's objects cannot be found yet and no
    // nav mesh is in place.
    step(2);
    EXPECT_EQ(engine.find("FPS Player"), nullptr) << "built, but asleep until the level activates";
    EXPECT_FALSE(services.navigation.hasNavMesh());
    step();
    ASSERT_EQ(activeScene(), "Level 1");
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"0 %", "50 %", "100 %"}));
    EXPECT_TRUE(services.navigation.hasNavMesh());
    GameObject* player = engine.find("FPS Player");
    ASSERT_NE(player, nullptr);
    // The player is present as soon as the level is active, but its start is only expected after
    // one more frame.
    step();
    EXPECT_TRUE(player->getComponent<FPSPlayer>()->started());
    // The player's position lies the standing height above its feet, and the nav mesh is tested at
    // ground level, so that height is taken off first.
    const Vector3 feet = player->transform().position() - Vector3{0.0f, content::kPlayerStandHeight, 0.0f};
    EXPECT_TRUE(services.navigation.isOnNavMesh(feet));
}

struct SensitivityCase {
    const char* name;
    float saved; // < 0: never saved
    const char* panelButton;
    const char* playButton;
    float after;
};

class FreshSensitivity : public MenuTest, public ::testing::WithParamInterface<SensitivityCase> {};

// Reads the value straight after the play click, with no step, so the fallback has to be written
// by the click handler itself.
TEST_P(FreshSensitivity, ANeverSetSensitivityBecomesFourOnlyFromTheLevelSelection) {
    const SensitivityCase& c = GetParam();
    // A negative `saved` leaves the key out altogether, which is a different start from a stored 0
    // even though both end at 4 from the level selection.
    if (c.saved >= 0.0f) save::write(prefs, save::keys::GameSensitivityFinal, c.saved);
    openMenu();
    ASSERT_TRUE(ui.click(c.panelButton));
    ASSERT_TRUE(ui.click(c.playButton));
    EXPECT_EQ(save::read(prefs, save::keys::GameSensitivityFinal), c.after);
}

// Zero counts as never set, but 0.001 is kept, so a very low choice is not overwritten. From the
// store the key stays unset and reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Starts, FreshSensitivity,
    ::testing::Values(SensitivityCase{"FreshFromLevels", -1.0f, "Play Button", "Level Play", 4.0f},
                      SensitivityCase{"ZeroFromLevels", 0.0f, "Play Button", "Level Play", 4.0f},
                      SensitivityCase{"SetFromLevels", 2.5f, "Play Button", "Level Play", 2.5f},
                      SensitivityCase{"TinyFromLevels", 0.001f, "Play Button", "Level Play", 0.001f},
                      SensitivityCase{"FreshFromStore", -1.0f, "Store Button", "Store Play", 0.0f}),
    CaseName());

TEST_F(LoadingTest, TheStoresPlayButtonAlwaysLoadsTheFirstLevel) {
    // Set to a level other than the first, so that loading Level 1 cannot come from the stored
    // choice.
    MainMenue::LevelNo = 3;
    openMenu();
    ASSERT_TRUE(ui.click("Store Button"));
    ASSERT_TRUE(ui.click("Store Play"));
    EXPECT_TRUE(shown(menu.loadingPanel));
    EXPECT_FALSE(shown(menu.storePanel));
    step(3);
    EXPECT_EQ(activeScene(), "Level 1");
    EXPECT_EQ(MainMenue::LevelNo, 3) << "the choice is kept for the level selection";
}

TEST_F(LoadingTest, BackFromALevelTheSelectionsPlayButtonLoadsTheLevelChosenBefore) {
    // Five wins open Level 2; with none, only the first button would be open.
    save::write(prefs, save::keys::LevelCompletes, 5);
    openMenu();
    ASSERT_TRUE(ui.click("Play Button"));
    ASSERT_TRUE(ui.click("Level 2"));
    ASSERT_TRUE(ui.click("Level Play"));
    step(3);
    ASSERT_EQ(activeScene(), "Level 2");

    ASSERT_TRUE(engine.scenes().loadScene(MainMenue::kSceneName)); // the level's home button
    step();
    // No level button is clicked this time: the 2 chosen earlier is still in `LevelNo`, and Level
    // Play uses it.
    ASSERT_TRUE(ui.click("Play Button"));
    ASSERT_TRUE(ui.click("Level Play"));
    step(3);
    EXPECT_EQ(activeScene(), "Level 2");
}

TEST_F(LoadingTest, TheVaultsPlayButtonGoesToTheLevelSelection) {
    openMenu();
    ASSERT_TRUE(ui.click("Store Button"));
    ASSERT_TRUE(ui.click("Store Vault"));
    EXPECT_TRUE(shown(menu.vaultPanel));
    EXPECT_FALSE(shown(menu.storePanel));
    // Stops time to show that Vault Play sets the scale back to 1 as it opens the level selection.
    engine.time().setTimeScale(0.0f);
    ASSERT_TRUE(ui.click("Vault Play"));
    EXPECT_TRUE(shown(menu.levelPanel));
    EXPECT_FALSE(shown(menu.vaultPanel));
    EXPECT_FALSE(shown(menu.storePanel));
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LoadingTest, ALevelButtonForALevelNotInTheBuildIsRefusedWithAWarning) {
    openMenu();
    // The menu's own build index is refused like 0 and the negatives, so a valid index is not
    // enough: it has to belong to a level.
    for (int level : {0, -2, kMenuBuildIndex, kMenuBuildIndex + 1, 99}) {
        // A new capture for each number, so a warning from an earlier pass cannot satisfy the
        // check.
        ScopedLogCapture log;
        m->LevelsFunc(level);
        EXPECT_TRUE(log.contains("no level with build index " + std::to_string(level), LogLevel::Warning))
            << level;
        EXPECT_EQ(MainMenue::LevelNo, 1);
    }
    // A refused button still makes its click sound, one for each of the five numbers.
    EXPECT_EQ(clicks(), 5);
}

TEST_F(LoadingTest, PlayingALevelNumberNotInTheBuildStaysOnTheLevelSelection) {
    // An in-level restart after winning the first level takes the number down to 0.
    for (int level : {0, 99}) {
        // The number is set directly, since `LevelsFunc` would refuse both values; this makes
        // Level Play check it again by itself.
        MainMenue::LevelNo = level;
        openMenu();
        ASSERT_TRUE(ui.click("Play Button"));
        ScopedLogCapture log;
        ASSERT_TRUE(ui.click("Level Play"));
        EXPECT_TRUE(log.contains("no level with build index", LogLevel::Warning));
        EXPECT_TRUE(shown(menu.levelPanel));
        EXPECT_FALSE(shown(menu.loadingPanel));
        // Gives a load that was started wrongly time to finish; the scene and panel checked next
        // must be unchanged.
        step(5);
        EXPECT_EQ(activeScene(), "Main Menue");
        EXPECT_TRUE(shown(menu.levelPanel));
    }
}

TEST_F(LoadingTest, WithoutAFirstLevelTheStoresPlayButtonStaysOnTheStore) {
    // The list ends before any level. The menu's builder also has to refresh `menu` and `m`, or
    // the test would work on pointers from an earlier build.
    engine.scenes().setBuildList({{"Splash", [](Engine&) {}}, {"Main Menue", [this](Engine& e) {
                                                                   menu = content::buildMainMenu(e, options);
                                                                   m = menu.menu;
                                                               }}});
    openMenu();
    ASSERT_TRUE(ui.click("Store Button"));
    ScopedLogCapture log;
    ASSERT_TRUE(ui.click("Store Play"));
    EXPECT_TRUE(log.contains("no level with build index 1", LogLevel::Warning));
    EXPECT_TRUE(shown(menu.storePanel));
    EXPECT_FALSE(shown(menu.loadingPanel));
    step(5);
    EXPECT_EQ(activeScene(), "Main Menue");
}

struct ProgressCase {
    const char* name;
    float progress;
    const char* text;
    float bar;
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

// Loading counts as ready at 0.9, so the bar shows progress / 0.9, capped at 1: 0.45 gives 0.5 and
// "50 %", and both 0.9 and 1.0 give "100 %".
TEST_P(Progress, ShownInWholePercentOfTheWayToReady) {
    const ProgressCase& c = GetParam();
    Engine engine;
    GameObject& panel = engine.createObject("Loading Panel");
    Slider& bar = panel.addComponent<Slider>();
    Text& text = panel.addComponent<Text>();
    frontend::ShowLoadProgress(c.progress, &bar, &text);
    EXPECT_EQ(text.text, c.text);
    EXPECT_FLOAT_EQ(bar.value(), c.bar);
}

// The last two rows fix the rounding of halves to the even number: 0.0045 / 0.9 is 0.5 percent and
// shows "0 %", 0.0135 / 0.9 is 1.5 percent and shows "2 %". The bar keeps the unrounded value.
INSTANTIATE_TEST_SUITE_P(Engine, Progress,
                         ::testing::Values(ProgressCase{"Asked", 0.0f, "0 %", 0.0f},
                                           ProgressCase{"Half", 0.45f, "50 %", 0.5f},
                                           ProgressCase{"Ready", 0.9f, "100 %", 1.0f},
                                           ProgressCase{"Activated", 1.0f, "100 %", 1.0f},
                                           ProgressCase{"HalfPercentToEven", 0.0045f, "0 %", 0.005f},
                                           ProgressCase{"OneAndAHalfToEven", 0.0135f, "2 %", 0.015f}),
                         CaseName());

} // namespace
} // namespace frontend_testing
