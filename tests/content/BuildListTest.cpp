// The game's scenes in their order, walked as a player walks them: next from a level goes to the
// following one and from the last to the menu; a level whose map a level maker broke does not
// load, and the player stays in the level he was playing.

#include "content/BuildList.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "player/FPSPlayer.h"
#include "save/LevelProgress.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Loads scenes from the game's own build list and presses the player's "Next" to move between
// them, with a map folder that a test can fill. The folder starts empty and the levels load all
// the same; a file such as level05.map written into it is what Level 5 is then built from. A map
// has to be written before the load or the "Next" that should meet it. When a map is refused, the
// captured log tells which line and column was at fault.
constexpr double kFrame = 1.0 / 60.0;

class BuildListTest : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this program side by side.
    fs::path folder =
        fs::temp_directory_path() /
        ("zs-build-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    // Declared ahead of the engine, so it is already capturing while the engine and its services
    // are set up.
    ScopedLogCapture logs;
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);

    BuildListTest() {
        save::resetLevelNo();
        // Process ids come round again, so a run that never reached its destructor may have left a
        // folder of this very name; an old map in it would change a level.
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.scenes().setBuildList(content::gameBuildList({.mapFolder = folder}));
    }
    ~BuildListTest() override {
        save::resetLevelNo();
        fs::remove_all(folder);
    }

    // Needs a level as the active scene: the lookup is dereferenced unchecked. It is made anew on
    // each call, because a scene change brings another player.
    FPSPlayer& player() const { return *engine.find("FPS Player")->getComponent<FPSPlayer>(); }
    void next() {
        player().NextFunc();
        runner.step(1);
    }
};

TEST_F(BuildListTest, TheSplashFirstThenTheTwentyLevelsThenTheMenus) {
    const Scenes& scenes = engine.scenes();
    // The three beyond the levels are the splash and the two menus: with twenty levels, 23 scenes
    // at indices 0 to 22.
    ASSERT_EQ(scenes.sceneCount(), content::kLevelCount + 3);
    EXPECT_EQ(scenes.buildIndexOf(content::kSplashScene), 0);
    for (int level = 1; level <= content::kLevelCount; ++level)
        EXPECT_EQ(scenes.buildIndexOf("Level " + std::to_string(level)), level);
    EXPECT_EQ(scenes.buildIndexOf("Main Menue"), content::kMainMenuBuildIndex);
    EXPECT_EQ(scenes.buildIndexOf(content::kSecondMenuScene), content::kMainMenuBuildIndex + 1);
}

TEST_F(BuildListTest, NextGoesToTheFollowingLevelAndAfterTheLastToTheMenu) {
    ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
    runner.step(1);
    next();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 2");
    ASSERT_TRUE(engine.scenes().loadScene("Level 20"));
    runner.step(1);
    next();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
}

TEST_F(BuildListTest, ALevelWhoseMapIsBrokenDoesNotLoadAndThePlayerStaysWhereHeWas) {
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything loads. The row is the file's fifth line and its "?" the fourth character, hence the
    // ":5:4:" looked for in the log.
    std::ofstream(folder / "level05.map") << "name: Level 5\nrule: countdown\ncountdown: 60\nmap:\n#zP?#\n";
    ASSERT_TRUE(engine.scenes().loadScene("Level 4"));
    runner.step(1);
    const Ref<GameObject> playerObject(engine.find("FPS Player"));

    next();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 4");
    EXPECT_TRUE(playerObject) << "the level goes on as it was";
    EXPECT_TRUE(
        logs.contains((folder / "level05.map").string() + ":5:4: unknown symbol \"?\"", LogLevel::Error))
        << logs.text();

    // Mended, the same button takes him there.
    std::ofstream(folder / "level05.map") << "name: Level 5\nrule: countdown\ncountdown: 60\nmap:\n#zP.#\n";
    next();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 5");
    // The mended row holds a single z, so one enemy shows that the level was built from this file.
    EXPECT_EQ(player().TotalEnemies, 1);
}

TEST_F(BuildListTest, AMapThatCallsItselfAnotherLevelIsRefused) {
    std::ofstream(folder / "level02.map") << "\n\nname: Level 9\nrule: kill\nmap:\n#zP#\n";
    EXPECT_FALSE(engine.scenes().loadScene("Level 2"));
    EXPECT_TRUE(
        logs.contains("level02.map:3:1: the map is named \"Level 9\" but stands in the game as \"Level 2\"",
                      LogLevel::Error))
        << logs.text();
}

} // namespace
