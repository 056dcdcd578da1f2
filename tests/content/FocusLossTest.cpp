// The game leaving the screen in the middle of a level (the window loses focus, the phone sends
// it to the background): the level pauses through its own pause panel, the sound goes silent and
// the preferences reach the disk; on return both come back as they were.

#include "content/BuildList.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"
#include "player/FPSPlayer.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Plays the first level, sends the engine to the background and back, and compares time scale,
// pause panel, sound and preference file before, during and after. A level has to be started
// first, since the checks reach the panels through the player found there. Sound is measured by
// pulling blocks straight from the mixer, so no sound card is needed. The preference file lies in
// a scratch folder that goes away with the test.
constexpr double kFrame = 1.0 / 60.0;

// Makes a folder nobody else has: mkdtemp replaces the six X's inside the string itself, which is
// why the pattern is a writable local. An empty path comes back if it fails.
fs::path scratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zs-focus-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

class FocusLossTest : public ::testing::Test {
protected:
    // Stands before the services because their preference file is placed inside it; members are
    // built in the order they are declared.
    fs::path folder = scratchFolder();
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    // Written only when asked: what reaches the disk was asked for by leaving the screen.
    GameServices services = provideGameServices(
        engine, {.preferences = {.file = folder / "prefs.json", .writeDelay = std::chrono::hours(1)}});
    FPSPlayer* player = nullptr;

    FocusLossTest() {
        save::resetLevelNo();
        engine.scenes().setBuildList(content::gameBuildList());
        save::write(services.preferences, save::keys::CurrentWeapon, std::string("M1911"));
        save::write(services.preferences, save::keys::GameSensitivityFinal, 4.0f);
    }
    ~FocusLossTest() override {
        // The engine is shut down while its services and the folder still exist; only then are the
        // files removed. The error code keeps a failed removal from throwing out of a destructor,
        // which would end the whole program.
        engine.shutdown();
        save::resetLevelNo();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Loads the level afresh and looks the player up again, so a pointer from an earlier start is
    // not carried over. It returns void because the ASSERT macros leave a function with a plain
    // return.
    void startLevel() {
        ASSERT_TRUE(engine.scenes().loadScene(content::levelSceneName(1)));
        runner.step(3 * 60); // past the fade-in and the automatic-firing setting
        player = engine.findObjectOfType<FPSPlayer>();
        ASSERT_NE(player, nullptr);
    }

    bool pausePanelShown() const { return player->PausePanel && player->PausePanel->activeInHierarchy(); }
    float timeScale() { return engine.time().timeScale(); }

    /// The loudest sample of the next block the mixer would send to the card.
    float loudness() {
        // Two floats for each of the 512 frames, one per channel. Each call takes the following
        // block, so two calls in a row hear different stretches of the sound.
        std::vector<float> block(2 * 512);
        services.audio.mix(block.data(), 512);
        float loudest = 0.0f;
        for (float sample : block)
            loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    }
};

TEST_F(FocusLossTest, ALevelInPlayPausesThroughItsPausePanelAndPlaysOnWhereItWasOnReturn) {
    struct Case {
        const char* what;
        std::function<void()> before;
        float timeScaleAway;
        bool pauseShownAway;
        float timeScaleBack;
        bool pauseShownBack;
    };
    // Coming back restores what was there, not simply a running game: bullet time goes from 0.35
    // to 0 and back to 0.35, while a level the player paused himself stays at 0 with its panel
    // open. Over the settings panel, where time already stands still, no pause panel is opened.
    const std::vector<Case> cases = {
        {"in play", [] {}, 0.0f, true, 1.0f, false},
        {"in bullet time", [this] { engine.time().setTimeScale(0.35f); }, 0.0f, true, 0.35f, false},
        {"paused by the player", [this] { player->PauseFunc(); }, 0.0f, true, 0.0f, true},
        {"in the settings panel", [this] { player->SettingFunc(); }, 0.0f, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        c.before();

        engine.enterBackground();
        EXPECT_EQ(timeScale(), c.timeScaleAway);
        EXPECT_EQ(pausePanelShown(), c.pauseShownAway);
        runner.step(30);
        EXPECT_EQ(timeScale(), c.timeScaleAway) << "nothing moves while away";

        engine.enterForeground();
        EXPECT_EQ(timeScale(), c.timeScaleBack);
        EXPECT_EQ(pausePanelShown(), c.pauseShownBack);
    }
}

TEST_F(FocusLossTest, TheSoundGoesSilentWhileAwayAndComesBackWithThePlayersVolumes) {
    startLevel();
    GameObject& hum = engine.createObject("Hum");
    AudioSource& source = hum.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    source.clip = synth::finish("hum", synth::tone(220.0f, 1.0f));
    source.play();
    // Without a sound that is heard first, the silence below would prove nothing.
    ASSERT_GT(loudness(), 0.05f);

    engine.enterBackground();
    EXPECT_EQ(loudness(), 0.0f);
    engine.enterBackground(); // a minimise after the focus loss changes nothing
    // One return undoes both departures, so they are not counted against each other.
    engine.enterForeground();
    EXPECT_GT(loudness(), 0.05f);
    EXPECT_TRUE(source.isPlaying()) << "the sound ran on, unheard";
}

TEST_F(FocusLossTest, ThePreferencesReachTheDiskTheMomentTheGameLeavesTheScreen) {
    startLevel();
    services.preferences.setInt("PlayerCoins", 4321);
    // Reads the file from the start each time; a file that does not exist yet gives an empty text
    // and so false.
    const auto written = [&] {
        std::ifstream file(folder / "prefs.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return text.find("4321") != std::string::npos;
    };
    ASSERT_FALSE(written());
    engine.enterBackground();
    // The write may finish after enterBackground has returned, so the file is polled, for 1000
    // waits of 5 ms or about five seconds at most.
    for (int wait = 0; wait < 1000 && !written(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(written());
}

} // namespace
