// The splash on its way to the menu (and to the store when a level asked for it), and the second
// menu with its play button, loading bar and quit confirmation.

#include "frontend/Mainmenue.h"
#include "tests/frontend/MenuFixture.h"

namespace frontend_testing {
namespace {

using ScenesTest = MenuTest;

// Plays scene changes by build index and by button, and checks which scene and panels are showing
// after a given time or number of frames. The first tests start at index 0, the splash, and follow
// it into the main menu. `SecondMenuTest` swaps in its own build list, where index 0 is the second
// menu and index 1 the level its play button loads. At half speed the splash's two seconds last
// four: 3.9 gives 1.95 seconds of game time, and the extra 0.2 passes the mark with 2.05.
TEST_F(ScenesTest, TheSplashGoesToTheMenuAfterTwoSecondsOfGameTime) {
    ASSERT_TRUE(engine.scenes().loadScene(0));
    engine.time().setTimeScale(0.5f);
    runFor(3.9);
    EXPECT_EQ(activeScene(), "Splash") << "two seconds of game time at half speed";
    runFor(0.2);
    EXPECT_EQ(activeScene(), "Main Menue");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(shown(menu.mainPanel));
}

TEST_F(ScenesTest, LeavingALevelThroughItsLoadoutOpensTheMenuOnTheStore) {
    save::write(prefs, save::keys::PlaymodeStore, 1); // the level's loadout asks for the store
    ASSERT_TRUE(engine.scenes().loadScene(0));
    runFor(2.1);
    ASSERT_EQ(activeScene(), "Main Menue");
    step();
    EXPECT_TRUE(shown(menu.storePanel));
    EXPECT_FALSE(shown(menu.mainPanel));
    // The -1 default tells a stored 0 from a missing key: the request is reset, not deleted.
    EXPECT_EQ(save::read(prefs, save::keys::PlaymodeStore, -1), 0);
}

class SecondMenuTest : public MenuTest {
protected:
    content::SecondMenuScene second;

    SecondMenuTest() {
        // The builder assigns `second` anew on each build, so its pointers belong to the scene
        // that was loaded last.
        engine.scenes().setBuildList(
            {{"Second Menu", [this](Engine& e) { second = content::buildSecondMenu(e); }},
             {"Level 1", [](Engine& e) { e.createObject("Level 1 Marker"); }}});
        engine.scenes().loadScene(0);
        step();
    }
};

TEST_F(SecondMenuTest, PlayLoadsTheFirstLevelBehindItsLoadingBar) {
    GameObject& watcherObject = engine.createObject("Loading Watcher");
    // The watcher has to outlive the menu scene, or the texts it collected would be gone once
    // Level 1 is active.
    engine.scenes().dontDestroyOnLoad(watcherObject);
    LoadingWatcher& watcher = watcherObject.addComponent<LoadingWatcher>();
    watcher.text = second.loadingText;
    watcher.bar = second.loadingBar;

    ASSERT_TRUE(ui.click("Play"));
    EXPECT_TRUE(shown(second.loadingPanel));
    step(3);
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"0 %", "50 %", "100 %"}));
    EXPECT_EQ(activeScene(), "Level 1");
}

TEST_F(SecondMenuTest, TheBackKeyAsksToQuit) {
    script.tap("Escape");
    step();
    EXPECT_TRUE(shown(second.quitPanel));
    ASSERT_TRUE(ui.click("Quit No"));
    EXPECT_FALSE(shown(second.quitPanel));
    EXPECT_FALSE(engine.quitRequested());
    step();
    script.tap("Escape");
    step();
    ASSERT_TRUE(ui.click("Quit Yes"));
    step();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SecondMenuTest, WithoutAFirstLevelPlayStaysInTheMenu) {
    // With a single entry, build index 1 does not exist, which is the level Play asks for.
    engine.scenes().setBuildList(
        {{"Second Menu", [this](Engine& e) { second = content::buildSecondMenu(e); }}});
    engine.scenes().loadScene(0);
    step();
    ScopedLogCapture log;
    ASSERT_TRUE(ui.click("Play"));
    EXPECT_TRUE(log.contains("no level with build index 1", LogLevel::Warning));
    EXPECT_FALSE(shown(second.loadingPanel));
    // Playing successfully takes three steps, so five leave room for a load started by mistake to
    // show.
    step(5);
    EXPECT_EQ(activeScene(), "Second Menu");
}

} // namespace
} // namespace frontend_testing
