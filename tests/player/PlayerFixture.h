/*
 * Builds a player rig in a headless engine and gives tests direct pointers to its parts. The build
 * method creates the objects, wires them into the player component and lets the test adjust the
 * player before anything wakes; start does the same and then runs the first frame. After that a
 * test changes input fields, steps time, and reads the outcome from the components or from the
 * mixer's record of played sounds. Build once per fixture object, because the button list is only
 * appended to.
 */
#pragma once
// A level's player as the scenes put it together, stepped at 50 frames a second: "FPS Player"
// inside a holder object, with its two sound sources, movement, aiming and input (the rig's own
// steps switched off, so a test sets their fields by hand), camera parent (look, kit menu), main
// camera, weapons holder with a weapon's sound source and a block weapon, the "NPC Manager", the
// on-screen health number, and the HUD and fade templates.

#include "content/PlayerPrefab.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/kit/AimController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HudText.h"
#include "platform/kit/KitPauseMenu.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/PainFlash.h"
#include "platform/kit/SceneFader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/GameServices.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace player_testing {

using namespace platform;

// Seconds per frame, given to both the engine options and the runner so that they agree. With this
// value step(50) covers one second of unscaled time.
inline constexpr double kFrame = 0.02;
inline const Color kNormalText{0.9f, 0.9f, 0.9f, 1.0f};
inline const Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};

// Tests recognise a clip by its name, which is what the sound helpers below compare. The content
// is just 480 samples of a constant 0.5.
inline AudioClipPtr clip(const std::string& name) {
    return std::make_shared<const AudioClip>(name, 1, AudioClip::kDefaultSampleRate,
                                             std::vector<float>(480, 0.5f));
}

/// One level; tests that compare several starts make one each.
class PlayerLevel {
public:
    // Declaration order matters: the runner and services are built from the engine, and the
    // references below bind to members of services. Moving one above what it uses would read an
    // object not yet constructed.
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    PreferenceStore& prefs = services.preferences;
    AudioMixer& mixer = services.audio;
    PhysicsWorld& physics = services.physics;

    // These pointers do not own anything; the objects are created through the engine. They are
    // null until build has run.
    GameObject* holderObject = nullptr;
    GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
    AudioSource* painSource = nullptr;
    AudioSource* hitmarkSource = nullptr;
    MovementController* walker = nullptr;
    AimController* aim = nullptr;
    InputControl* input = nullptr;
    GameObject* cameraParent = nullptr;
    MouseLook* look = nullptr;
    KitPauseMenu* kitMenu = nullptr;
    GameObject* camera = nullptr;
    CameraController* cameraController = nullptr;
    GameObject* weaponsObject = nullptr;
    PlayerWeapons* inventory = nullptr;
    // Stays null when build is called with weaponSources false.
    AudioSource* weaponSound = nullptr;
    WeaponBehavior* weapon = nullptr;
    Text* healthNumber = nullptr;
    GameObject* settingPanel = nullptr;
    Slider* musicSlider = nullptr;
    Slider* soundSlider = nullptr;
    Slider* sensitivitySlider = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    Text* coinsText = nullptr;
    std::vector<GameObject*> notOwnedButtons;

    /// Builds the level; `configure` sets the player's scene values before anything wakes.
    template <class Configure>
    void build(Configure&& configure, bool weaponSources = true) {
        // Lives until build returns, which is after configure has run. Waking is held back that
        // long, so components start with their fields already set.
        Engine::BuildScope scope(engine);
        holderObject = &engine.createObject("Player Holder");
        playerObject = &engine.createObject("FPS Player", &holderObject->transform());
        painSource = &quietSource(*playerObject);
        hitmarkSource = &quietSource(*playerObject);
        painSource->spatialBlend = hitmarkSource->spatialBlend = 1.0f;
        walker = &switchedOff(playerObject->addComponent<MovementController>());
        aim = &switchedOff(playerObject->addComponent<AimController>());
        input = &switchedOff(playerObject->addComponent<InputControl>());

        cameraParent = &engine.createObject("Camera Parent", &playerObject->transform());
        look = &switchedOff(cameraParent->addComponent<MouseLook>());
        kitMenu = &switchedOff(cameraParent->addComponent<KitPauseMenu>());
        camera = &engine.createObject("Main Camera", &cameraParent->transform());
        camera->setTag("MainCamera");
        cameraController = &switchedOff(camera->addComponent<CameraController>());
        weaponsObject = &engine.createObject("Weapons", &camera->transform());
        cameraController->weaponObj = weaponsObject;
        inventory = &switchedOff(weaponsObject->addComponent<PlayerWeapons>());
        // Without this source the weapons holder has no sound source at all, which lets a test
        // cover that setup.
        if (weaponSources) weaponSound = &quietSource(*weaponsObject);
        GameObject& sword = engine.createObject("Sword", &weaponsObject->transform());
        // LevelFlow adds its own weapons beside this one under the same holder, and leaves this
        // one out of both weapons and weaponOrder.
        weapon = &switchedOff(sword.addComponent<WeaponBehavior>());

        // The name comes from the registry's own constant, so the object keeps the expected name
        // if the constant changes.
        engine.createObject(std::string(NpcRegistry::kObjectName)).addComponent<NpcRegistry>();
        GameObject& healthText = engine.createObject("Health Number");
        healthText.setTag("PlayerHealth");
        healthNumber = &healthText.addComponent<Text>();

        GameObject& musicObject = engine.createObject("Music");
        music = &quietSource(musicObject);
        effects = &quietSource(musicObject);
        settingPanel = &engine.createObject("Setting Panel");
        // All three sliders sit on the same object, so a lookup by type could not tell them apart;
        // the separate pointers, handed to the player below, do.
        musicSlider = &settingPanel->addComponent<Slider>();
        soundSlider = &settingPanel->addComponent<Slider>();
        sensitivitySlider = &settingPanel->addComponent<Slider>();
        // Only sensitivity gets a wider range, up to 10; the two volume sliders keep the default
        // maximum.
        sensitivitySlider->maxValue = 10.0f;
        settingPanel->setActive(false);
        coinsText = &engine.createObject("Coins").addComponent<Text>();
        for (std::size_t i = 0; i < save::weaponCount; ++i)
            notOwnedButtons.push_back(&engine.createObject("Not Owned " + std::to_string(i)));

        // Added after the rest of the rig, because the lines below hand it pointers to objects
        // that must already exist.
        player = &playerObject->addComponent<FPSPlayer>();
        player->healthGuiObj = &numberDisplay("Health Display");
        player->hungerGuiObj = &numberDisplay("Hunger Display");
        player->thirstGuiObj = &numberDisplay("Thirst Display");
        player->CrosshairGuiObj = &hudTexture("Crosshair");
        player->hitmarkerGuiObj = &hudTexture("Hit Marker");
        player->painFadeObj = &fadeTemplate<PainFlash>("Pain Flash");
        player->levelLoadFadeObj = &fadeTemplate<SceneFader>("Level Fade");
        // Each clip carries the name of the field it fills, so a test can ask for "painBig" and
        // know which field was played.
        player->painLittle = clip("painLittle");
        player->painBig = clip("painBig");
        player->painDrown = clip("painDrown");
        player->die = clip("die");
        player->dieDrown = clip("dieDrown");
        player->enterBulletTimeFx = clip("enterBulletTime");
        player->exitBulletTimeFx = clip("exitBulletTime");
        player->FPSWeaponObj = weaponsObject;
        // This is the camera's parent, which carries the look and kit menu components, not the
        // "Main Camera" object below it.
        player->FPSCameraInstance = cameraParent;
        player->SettingPanel = settingPanel;
        player->MusicSlider = musicSlider;
        player->SoundSlider = soundSlider;
        player->SensitivitySlider = sensitivitySlider;
        // The order counts: music is entry 0 and effects is entry 1.
        player->SoundMusicAudioSource = {music, effects};
        player->PlayerCoinsText = coinsText;
        for (GameObject* button : notOwnedButtons)
            player->UnEquipeButtons.emplace_back(button);
        // The rig names the weapon in hand.
        player->WeaponBehaviorComponent = weapon;
        // Comes last so that a test's values win over the wiring above, including setting a field
        // back to null.
        configure(*player);
    }
    void build() {
        build([](FPSPlayer&) {});
    }
    /// Builds and runs the first frame (start-up).
    template <class Configure>
    void start(Configure&& configure) {
        build(std::forward<Configure>(configure));
        // The build scope has closed by now, so this is the frame in which the player starts up.
        step();
    }
    void start() {
        start([](FPSPlayer&) {});
    }

    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    float now() const { return static_cast<float>(engine.time().time()); }
    float timeScale() const { return engine.time().timeScale(); }

    /// One frame with the control held down for just that frame (a "went down" flag).
    void press(bool InputControl::*control) {
        // The input component is switched off, so its own step does not overwrite the flag. It is
        // true for exactly one frame and cleared afterwards, so a later step does not count as a
        // second press.
        input->*control = true;
        step();
        input->*control = false;
    }

    // Matches on the name of the object that holds the source, not on the source itself. Two
    // sources on one object, such as painSource and hitmarkSource, therefore give the same list.
    std::vector<std::string> soundsOn(const AudioSource& source) const {
        std::vector<std::string> names;
        for (const PlayedSound& sound : mixer.playedSounds())
            if (sound.sourceName == source.gameObject().name()) names.push_back(sound.clipName);
        return names;
    }
    // Counts across all sources in the mixer's record, so a clip played twice on different objects
    // gives 2.
    int timesPlayed(const std::string& name) const {
        const auto& played = mixer.playedSounds();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const PlayedSound& s) { return s.clipName == name; }));
    }
    // Merges the plays of several clips into one list, in the order of the mixer's record. Asking
    // for "painLittle" and "painBig" gives the times of both, without saying which was which.
    std::vector<double> startTimesOf(const std::vector<std::string>& names) const {
        std::vector<double> times;
        for (const PlayedSound& sound : mixer.playedSounds())
            if (std::find(names.begin(), names.end(), sound.clipName) != names.end())
                times.push_back(sound.startTime);
        return times;
    }
    template <class T>
    std::vector<T*> live() const {
        return engine.findObjectsOfType<T>();
    }

    // The build method does not set HealthText or, for healthColour, healthGuiText; the player has
    // to fill them first, so call these two only after start-up.
    HudText& healthHud() const { return *player->HealthText; }
    Color healthColour() const { return player->healthGuiText->color; }

private:
    // Returns the same component it was given, so it can wrap addComponent and the result can be
    // stored in one expression.
    template <class T>
    static T& switchedOff(T& component) {
        component.setEnabled(false);
        return component;
    }
    static AudioSource& quietSource(GameObject& object) {
        AudioSource& source = object.addComponent<AudioSource>();
        // Nothing plays merely because the object wakes, so the mixer's record is not filled by
        // the build itself.
        source.playOnAwake = false;
        return source;
    }
    GameObject& numberDisplay(const std::string& name) { return content::buildNumberDisplay(engine, name); }
    GameObject& hudTexture(const std::string& name) { return content::buildHudTexture(engine, name); }
    template <class Fade>
    GameObject& fadeTemplate(const std::string& name) {
        GameObject& object = engine.createObject(name);
        object.addComponent<Fade>();
        // The template is left inactive so that its own fade does not run in the scene; the player
        // only receives it as an object to use.
        object.setActive(false);
        return object;
    }
};

// The test framework constructs a new fixture for each test, so every test gets its own engine,
// clock and sound record.
class PlayerTest : public ::testing::Test, public PlayerLevel {};

} // namespace player_testing
