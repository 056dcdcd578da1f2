#pragma once
// The front end's scenes as the game holds them, stepped at 50 frames a second: the build list
// (the splash, three levels, the main menu), the main menu built by its prefab with its panels
// and widgets bound by name, links recorded instead of opened, and the UI that clicks by name.
// "Level 1" is a real level (the player's rig on a floor with a navmesh); the others are markers.

#include "ads/AdsManager.h"
#include "content/MenuPrefab.h"
#include "content/PlayerPrefab.h"
#include "frontend/MainMenue.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedControls.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"
#include "scene/WeaponsRotation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace frontend_testing {

using namespace platform;

inline constexpr double kFrame = 0.02;
inline constexpr int kLevels = 3;
inline constexpr int kMenuBuildIndex = kLevels + 1;
inline constexpr int kShotgun = 1;
inline constexpr int kMP5 = 2;
inline constexpr int kSniper = 5;
inline constexpr int kLastSlot = 6;

/// Writes down, after every frame step, what the loading panel shows; it outlives the menu.
class LoadingWatcher : public Component {
public:
    Ref<Text> text;
    Ref<Slider> bar;
    std::vector<std::string> texts;
    std::vector<float> bars;

protected:
    void lateUpdate() override {
        if (!text || !text->gameObject().activeInHierarchy()) return;
        texts.push_back(text->text);
        bars.push_back(bar ? bar->value() : -1.0f);
    }
};

/// A floor with a navmesh and the player's rig standing on it.
inline void buildRealLevel(Engine& engine) {
    GameObject& floor = engine.createObject("Floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>().size = {30.0f, 1.0f, 30.0f};
    floor.addComponent<NavMeshSource>().size = {30.0f, 1.0f, 30.0f};
    content::buildPlayer(engine, {0.0f, 0.0f, 0.0f});
}

class MenuTest : public ::testing::Test {
public:
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    PreferenceStore& prefs = services.preferences;
    AudioMixer& mixer = services.audio;
    UiSystem& ui = services.ui;
    Device& device = services.device;
    ScriptedControls& script = services.script;

    content::MenuOptions options;
    content::MainMenuScene menu; ///< the last menu built
    MainMenue* m = nullptr;
    std::vector<std::string> openedLinks;

    MenuTest() {
        save::resetLevelNo();
        AdsManager::ResetInstance();
        device.setLinkLauncher([this](const std::string& address) {
            openedLinks.push_back(address);
            return true;
        });
        std::vector<SceneDefinition> scenes{{"Splash", [](Engine& e) { content::buildSplash(e); }},
                                            {"Level 1", buildRealLevel}};
        for (int level = 2; level <= kLevels; ++level) {
            const std::string name = "Level " + std::to_string(level);
            scenes.push_back({name, [name](Engine& e) { e.createObject(name + " Marker"); }});
        }
        scenes.push_back({"Main Menue", [this](Engine& e) {
                              menu = content::buildMainMenu(e, options);
                              m = menu.menu;
                          }});
        engine.scenes().setBuildList(std::move(scenes));
    }
    ~MenuTest() override {
        save::resetLevelNo();
        AdsManager::ResetInstance();
    }

    /// Loads the menu scene and runs its first frame (the start-up).
    void openMenu() {
        ASSERT_TRUE(engine.scenes().loadScene(MainMenue::kSceneName));
        step();
    }

    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    float timeScale() const { return engine.time().timeScale(); }
    const std::string& activeScene() { return engine.scenes().activeSceneName(); }

    static bool shown(const GameObject* object) { return object && object->activeInHierarchy(); }
    /// The clicks heard so far on the effects source.
    int clicks() const {
        const auto& played = mixer.playedSounds();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const PlayedSound& sound) {
            return sound.clipName == "click" && sound.sourceName == "Effects Source";
        }));
    }
    /// The levels whose buttons are open (their lock hidden), level 1 first.
    std::vector<int> openLevels() const {
        std::vector<int> open;
        for (std::size_t i = 0; i < menu.levelLocks.size(); ++i)
            if (!menu.levelLocks[i]->activeSelf()) open.push_back(static_cast<int>(i) + 1);
        return open;
    }
    std::vector<std::string> balances() const {
        std::vector<std::string> shownTexts;
        for (const Text* text : menu.coinTexts)
            shownTexts.push_back(text->text);
        return shownTexts;
    }
    bool owned(int slot) const { return menu.displayModels[slot]->getComponent<WeaponsRotation>()->Buy; }
    int ownedKey(int slot) const { return save::read(prefs, save::IntKey{save::weaponNames[slot]}); }

    /// A persistent watcher of the menu's loading panel.
    LoadingWatcher& watchLoading() {
        GameObject& object = engine.createObject("Loading Watcher");
        engine.scenes().dontDestroyOnLoad(object);
        LoadingWatcher& watcher = object.addComponent<LoadingWatcher>();
        watcher.text = menu.loadingText;
        watcher.bar = menu.loadingBar;
        return watcher;
    }
};

/// Each case of a table is named in the test list by its own name.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

} // namespace frontend_testing
