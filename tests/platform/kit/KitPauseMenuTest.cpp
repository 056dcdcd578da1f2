// The kit's in-game menu: shown while enabled, and its restart that hands over to the player's
// fade before the level reloads.

#include "platform/kit/KitPauseMenu.h"

#include "platform/core/Reference.h"
#include "tests/platform/kit/KitFakes.h"
#include "tests/platform/kit/KitTestScene.h"

namespace platform::testing {
namespace {

class KitPauseMenuTest : public KitTest {
protected:
    int levelBuilds = 0;
    FakePlayer* player = nullptr;
    KitPauseMenu* menu = nullptr;
    GameObject* panel = nullptr;

    void SetUp() override {
        // The builder runs again on each load and reassigns the fixture's pointers, so a pointer
        // copied before a reload names an object of the old level.
        engine.scenes().setBuildList({{"Level 1", [this](Engine& e) { buildLevel(e); }}});
        engine.scenes().loadScene("Level 1");
    }

    void buildLevel(Engine& e) {
        ++levelBuilds;
        Engine::BuildScope build(e);
        player = &e.createObject("FPS Player").addComponent<FakePlayer>();
        GameObject& cameraParent = e.createObject("CameraParent");
        panel = &e.createObject("MenuPanel", &cameraParent.transform());
        menu = &cameraParent.addComponent<KitPauseMenu>();
        menu->menuPanel = panel;
        menu->setEnabled(false); // closed until the menu key
    }
};

TEST_F(KitPauseMenuTest, ThePanelShowsWhileTheMenuIsEnabled) {
    step();
    EXPECT_FALSE(panel->activeSelf()) << "a menu built closed hides its panel";
    menu->setEnabled(true);
    EXPECT_TRUE(panel->activeSelf());
    menu->setEnabled(false);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(KitPauseMenuTest, RestartFadesThroughThePlayerThenReloadsTheLevel) {
    step();
    menu->setEnabled(true);
    engine.time().setTimeScale(0.0f); // the player's menu key stopped time
    // The reload overwrites the player field, so the old object is watched through a Ref, which
    // turns empty when the object is destroyed.
    Ref<GameObject> oldPlayer(&player->gameObject());
    FakePlayer* first = player;
    // Set by hand because the fake's RestartMap only counts its calls.
    first->restarting = true;
    menu->RestartLevel();
    menu->RestartLevel(); // a second press during the fade
    EXPECT_EQ(first->restarts, 1);
    EXPECT_FALSE(panel->activeSelf()) << "the fade shows, not the menu";
    engine.time().setTimeScale(1.0f); // what the player's RestartMap does
    // The two waits bracket the reload: after 1.9 seconds the count is still 1, and after 2.1 in
    // total it must be 2.
    runFor(1.9);
    EXPECT_EQ(levelBuilds, 1) << "the fade is still running";
    runFor(0.2);
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
}

TEST_F(KitPauseMenuTest, RestartWithoutAPlayerStillReloads) {
    step();
    engine.destroy(player->gameObject());
    step();
    // Time stays stopped for the whole wait. Since runFor counts unscaled time, the 2.1 seconds
    // still pass, and the reload must not depend on scaled time.
    engine.time().setTimeScale(0.0f); // the menu key stopped time
    ScopedLogCapture log;
    menu->RestartLevel();
    runFor(2.1);
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_TRUE(log.contains("no player", LogLevel::Warning));
}

TEST_F(KitPauseMenuTest, ButtonsReachTheEntriesByName) {
    step();
    // The entries are looked up by their text, so renaming either method without changing its
    // string breaks the button while everything still compiles.
    menu->gameObject().sendMessage("QuitGame");
    EXPECT_TRUE(engine.quitRequested());
    menu->gameObject().sendMessage("RestartLevel");
    // No frame has been stepped since the request, so the level has not reloaded and the player
    // pointer is still good.
    EXPECT_EQ(player->restarts, 1);
}

} // namespace
} // namespace platform::testing
