// Starting the game as a player or a level maker does: the splash first, a level directly with
// the menu's first-run settings, a map file played in place of its level, and a broken map that
// stops the start with its file, line and column.

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "player/FPSPlayer.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace app {
namespace {

namespace fs = std::filesystem;

// A level with one zombie and the player, seven columns wide. The tests derive their variants by
// replacing text in it, so the name Level 3 and the empty row #.....# have to stay findable.
const char* const kSmallLevel = "# a maker's try\n"
                                "name: Level 3\n"
                                "rule: kill\n"
                                "map:\n"
                                "#######\n"
                                "#..z..#\n"
                                "#.....#\n"
                                "#..P..#\n"
                                "#######\n";

class GameStartTest : public ::testing::Test {
protected:
    // The test's name and the process id are part of the folder name, so tests running side by
    // side do not share files.
    fs::path folder =
        fs::temp_directory_path() /
        ("zs-game-start-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    // Stands before the engine so that it is destroyed after it and can still take what the engine
    // logs on its way down.
    platform::ScopedLogCapture logs;
    platform::Engine engine{platform::EngineOptions{1, 1.0f / 60.0f}};
    LaunchOptions options;

    // The level number lives outside the fixture and would carry over from another test, so it is
    // reset here and again in the destructor. Removing the folder first clears what an aborted run
    // with the same name may have left.
    GameStartTest() {
        save::resetLevelNo();
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        options.dataDir = folder / "data";
    }
    ~GameStartTest() override {
        // The engine member would otherwise be destroyed only after this body, when its data
        // folder is already gone.
        engine.shutdown();
        save::resetLevelNo();
        fs::remove_all(folder);
    }

    // Writing to a name already in use replaces the file, which the restart test relies on to
    // change a level under a running game.
    fs::path writeMap(const std::string& name, const std::string& text) {
        fs::path path = folder / name;
        std::ofstream(path) << text;
        return path;
    }
    // Reads the store that setUpGame registers, so it may be called only after setUpGame has run.
    platform::PreferenceStore& prefs() { return *engine.service<platform::PreferenceStore>(); }
    // For an engine other than the fixture's own, as the broken-map test makes one for each case.
    const platform::PreferenceStore& prefsOf(const platform::Engine& running) {
        return *running.service<platform::PreferenceStore>();
    }
};

TEST_F(GameStartTest, TheGameStartsAtTheSplashAndLeavesTheSettingsToTheMenu) {
    ASSERT_TRUE(setUpGame(engine, options));
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    // The indexes run from 0 to 22: the splash at 0, the levels at 1 to 20 and the menu at 21,
    // with one more scene after it.
    EXPECT_EQ(engine.scenes().sceneCount(), 23);
    EXPECT_EQ(engine.scenes().buildIndexOf("Level 1"), 1);
    EXPECT_EQ(engine.scenes().buildIndexOf("Level 20"), 20);
    EXPECT_EQ(engine.scenes().buildIndexOf("Main Menue"), 21) << "next after the last level is the menu";
    // Starting at the splash writes no settings; only a start that goes past the menu has to fill
    // them in.
    EXPECT_FALSE(prefs().hasKey(save::keys::MusicValue.name));
}

TEST_F(GameStartTest, ALevelStartedDirectlyOnAFreshStoreGetsTheMenusFirstRunSettings) {
    options.scene = "Level 4";
    ASSERT_TRUE(setUpGame(engine, options));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 4");
    EXPECT_EQ(save::read(prefs(), save::keys::MusicValue), 1.0f);
    EXPECT_EQ(save::read(prefs(), save::keys::SoundValue), 1.0f);
    EXPECT_EQ(save::read(prefs(), save::keys::GameSensitivityFinal), 4.0f);
    EXPECT_EQ(save::read(prefs(), save::keys::CurrentWeapon), "M1911");
    EXPECT_EQ(save::read(prefs(), save::weaponOwnedKey(save::WeaponSlot::M1911)), 1);
    // The current level number follows from the scene that was started, here 4 from Level 4,
    // although no menu choice was made.
    EXPECT_EQ(save::levelNo(), 4) << "a win counts for the level played";
}

TEST_F(GameStartTest, FirstRunSettingsLeaveWhatTheMenuOrThePlayerSetAlone) {
    // Built without a file, so the function is tried on its own, with no engine and no launch.
    platform::PreferenceStore store({});
    save::write(store, save::keys::MusicValue, 0.3f);
    save::write(store, save::keys::SoundValue, 0.0f);
    save::write(store, save::keys::GameSensitivityFinal, 7.5f);
    save::write(store, save::keys::CurrentWeapon, std::string("Shotgun"));
    // Each value differs from its first-run default (1, 1, 4 and M1911), so an overwrite would
    // show.
    applyFirstRunSettings(store);
    EXPECT_EQ(save::read(store, save::keys::MusicValue), 0.3f);
    EXPECT_EQ(save::read(store, save::keys::SoundValue), 0.0f) << "a player may silence the game";
    EXPECT_EQ(save::read(store, save::keys::GameSensitivityFinal), 7.5f);
    EXPECT_EQ(save::read(store, save::keys::CurrentWeapon), "Shotgun");

    // A store the menu wrote, but whose look was never set, as after a start from the store.
    save::write(store, save::keys::GameSensitivityFinal, 0.0f);
    // Zero is treated differently by key: a sound volume of 0 is a valid choice and stays, but a
    // sensitivity of 0 counts as never set and becomes 4.
    applyFirstRunSettings(store);
    EXPECT_EQ(save::read(store, save::keys::GameSensitivityFinal), 4.0f);
}

TEST_F(GameStartTest, AMapFilePlaysInPlaceOfTheLevelOfItsNameAndIsReadAgainOnRestart) {
    options.map = writeMap("mine.map", kSmallLevel);
    ASSERT_TRUE(setUpGame(engine, options));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 3");
    // The map names itself Level 3, so it takes over that entry and keeps its place in the build
    // order. The file name mine.map plays no part.
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 3) << "next and the menu treat it as level 3";
    // The level gets one frame to run before its enemies are counted, here and after the restart.
    engine.runFrame(1.0f / 60.0f);
    const platform::GameObject* player = engine.find("FPS Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getComponent<FPSPlayer>()->TotalEnemies, 1);
    EXPECT_EQ(save::read(prefs(), save::keys::GameSensitivityFinal), 4.0f);

    // The maker adds a zombie and restarts: the level is read again.
    writeMap("mine.map",
             std::string(kSmallLevel).replace(std::string(kSmallLevel).find("#.....#"), 7, "#.zz..#"));
    // The new row #.zz..# adds two zombies to the one already there, which makes the 3 expected
    // below. Only the file has changed; the launch options have not.
    ASSERT_TRUE(engine.scenes().loadScene("Level 3"));
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.find("FPS Player")->getComponent<FPSPlayer>()->TotalEnemies, 3);
    EXPECT_FALSE(logs.contains("", platform::LogLevel::Warning)) << logs.text();
}

TEST_F(GameStartTest, AMapOfANewNameJoinsTheEndOfTheBuildList) {
    std::string text = kSmallLevel;
    text.replace(text.find("Level 3"), 7, "Crypt Test");
    options.map = writeMap("crypt.map", text);
    ASSERT_TRUE(setUpGame(engine, options));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Crypt Test");
    // The game's own scenes fill 0 to 22, so an added one gets 23.
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 23);
    EXPECT_EQ(engine.scenes().buildIndexOf("Level 3"), 3) << "the game's own level 3 stays";
}

TEST_F(GameStartTest, ABrokenMapStopsTheStartAndLeavesTheStoreAsItWas) {
    // arrange changes the fixture's options just before the start, and says is the part of the
    // standard error text that must appear.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* says;
    };
    const Case cases[] = {
        {"a broken --map",
         [&] { options.map = writeMap("broken.map", "name: Level 3\nrule: kill\nmap:\n#..z..#\n#..Q..#\n"); },
         "broken.map:5:4: unknown symbol"},
        {"an unreadable --map", [&] { options.map = folder / "missing.map"; },
         "missing.map:1:1: cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so its scene index and store show only what this one start
        // did.
        platform::Engine fresh{platform::EngineOptions{1, 1.0f / 60.0f}};
        // Clears the map path left by the case before; the data folder has to be set again because
        // the reset drops it too.
        options = {};
        options.dataDir = folder / "data";
        c.arrange();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(setUpGame(fresh, options));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(fresh.scenes().activeBuildIndex(), -1) << "no scene was loaded";
        // The store is already registered when the map is refused, so it can be asked; the
        // first-run settings must not have been written to it.
        EXPECT_FALSE(prefsOf(fresh).hasKey(save::keys::MusicValue.name)) << "nothing was written";
        // Closed before the next case opens the same data folder.
        fresh.shutdown();
    }
}

TEST_F(GameStartTest, ALevelWhoseMapBesideTheGameIsBrokenDoesNotStart) {
    fs::create_directories(folder / "levels");
    // The rows use known symbols, so the failure comes from the rule: countdown needs something
    // this map does not have. The error therefore points at 2:1, the start of the rule line.
    std::ofstream(folder / "levels" / "level05.map") << "name: Level 5\nrule: countdown\nmap:\n#zP#\n";
    options.scene = "Level 5";
    ::testing::internal::CaptureStderr();
    // The third argument is the folder the levels' map files are read from. The broken one there
    // keeps the level from starting.
    EXPECT_FALSE(setUpGame(engine, options, folder / "levels"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine.scenes().activeBuildIndex(), -1);
    EXPECT_TRUE(logs.contains("level05.map:2:1: rule countdown needs", platform::LogLevel::Error))
        << logs.text();
    // The exact position goes to the log, while standard error names the level that did not start.
    EXPECT_NE(said.find("Level 5"), std::string::npos) << said;
}

} // namespace
} // namespace app
