/*
 * Surrounds the base fixture's player with the panels, buttons and weapons of a level, so a test
 * can drive a whole game flow by clicking and stepping frames. Construction resets the saved level
 * number and registers the scene list; startIn then loads a scene, builds the objects into it and
 * runs one frame. Buttons are tied to the player by handler names given as strings, so renaming a
 * player method also means changing the string here. The object pointers declared here stay null
 * until startIn has run.
 */
#pragma once
// A level scene with its panels and weapons, on top of the player's level: the build list
// (splash, ten levels, the main menu), the pause, game-over, mission-complete, settings, loadout
// and not-owned panels with their buttons bound to the player by name, the automatic-firing
// switch and fire button, the seven weapons of the weapon table in the inventory's weapon order
// (their own steps switched off), the grenade counter and the UI that clicks by name.

#include "ads/AdsManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/HandlerBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "save/LevelProgress.h"
#include "tests/player/PlayerFixture.h"

#include <array>

namespace player_testing {

// The colour channels of both button colours go up to 255 while alpha is 1. kNormalText in the
// base fixture keeps its channels within 0 to 1, so the two scales must not be mixed.
inline constexpr Color kNormalButton{255.0f, 255.0f, 255.0f, 1.0f};
inline constexpr Color kSelectedButton{0.0f, 255.0f, 213.0f, 1.0f};
// Index of the grenade in weapons, in the inventory's weaponOrder and as weaponNumber. It must
// stay below save::weaponCount.
inline constexpr int kGrenade = 6;

class LevelFlow : public PlayerLevel {
public:
    UiSystem& ui = services.ui;

    GameObject* gameOverPanel = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* missionCompletePanel = nullptr;
    GameObject* vaultPanel = nullptr;
    GameObject* unEquipedPanel = nullptr;
    Toggle* autoFireToggle = nullptr;
    GameObject* fireButton = nullptr;
    Text* grenadeCounter = nullptr;
    std::vector<GameObject*> loadoutButtons;
    std::array<WeaponBehavior*, save::weaponCount> weapons{};

    LevelFlow() {
        save::resetLevelNo();
        std::vector<SceneDefinition> scenes{{"Splash", [](Engine&) {}}};
        // Splash takes position 0, so "Level 1" lands at position 1 and "Level 10" at 10, with the
        // menu last at 11. Adding a scene before the levels would shift that match.
        for (int level = 1; level <= 10; ++level)
            scenes.push_back({"Level " + std::to_string(level), [](Engine&) {}});
        scenes.push_back({"Main Menue", [](Engine&) {}});
        engine.scenes().setBuildList(std::move(scenes));
    }
    // The level number is kept outside the fixture object, so it is reset at both ends: no test
    // inherits it from the one before or leaves it to the next.
    ~LevelFlow() { save::resetLevelNo(); }

    /// Loads the scene, builds the level in it and runs its first frame.
    template <class Configure>
    void startIn(const std::string& scene, Configure&& configure) {
        // A failed assertion returns from startIn only. The calling test goes on with null
        // pointers unless it checks for a fatal failure itself.
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        // The level is wired first and the caller's configure runs after it, so a test can
        // override any field set in buildLevel.
        build([&](FPSPlayer& p) {
            buildLevel(p);
            configure(p);
        });
        step();
    }
    void startIn(const std::string& scene = "Level 3") {
        startIn(scene, [](FPSPlayer&) {});
    }

    // Looks the object up by name on each call instead of returning playerObject, so the answer
    // follows what the engine holds now, for instance after a scene change.
    GameObject* playerInScene() const { return engine.find("FPS Player"); }
    const std::string& activeScene() { return engine.scenes().activeSceneName(); }
    int clicks() const { return timesPlayed("click"); }
    int drawnWeapon() const { return inventory->currentWeapon; }
    /// The time a weapon switch takes (the weapon in hand is lowered first).
    void finishSwitch() { runFor(inventory->switchTime + 2 * kFrame); }

private:
    // Runs inside the base's build, after settingPanel, weaponsObject, input and inventory exist,
    // since it hangs objects on them or sets their fields.
    void buildLevel(FPSPlayer& p) {
        p.SoundMusicAudioClip = {clip("click")};

        gameOverPanel = &panel("GameOver Panel");
        button("GameOver Restart", p, "RestartFunc", {}, gameOverPanel);
        button("GameOver Home", p, "HomeFunc", {}, gameOverPanel);
        pausePanel = &panel("Pause Panel");
        button("Pause Resume", p, "ResumeFunc", {}, pausePanel);
        button("Pause Restart", p, "RestartFunc", {}, pausePanel);
        button("Pause Home", p, "HomeFunc", {}, pausePanel);
        missionCompletePanel = &panel("MissionComplete Panel");
        button("Mission Next", p, "NextFunc", {}, missionCompletePanel);
        button("Mission Restart", p, "RestartFunc", {}, missionCompletePanel);
        button("Mission Home", p, "HomeFunc", {}, missionCompletePanel);
        vaultPanel = &panel("Vault Panel");
        button("Vault Play", p, "VaultPlayFunc", std::string("0"), vaultPanel);
        unEquipedPanel = &panel("UnEquiped Panel");
        button("UnEquiped Back", p, "UnEquipedPanelVaultPanelBackFunc", {}, unEquipedPanel);
        button("UnEquiped Store", p, "UnEquipedPanelVaultPanelPlayFunc", {}, unEquipedPanel);
        button("Pause Button", p, "PauseFunc");
        button("Vault Button", p, "VaultFunc");
        button("Setting Button", p, "SettingFunc");
        button("Setting Back", p, "BackSettingFunc", {}, settingPanel);
        button("Setting Default", p, "DefaultSliderValues", {}, settingPanel);

        GameObject& toggleObject = engine.createObject("AutoFire Toggle", &settingPanel->transform());
        autoFireToggle = &toggleObject.addComponent<Toggle>();
        // The starting value is set without a notification and before the handler is added, so
        // building the level does not call the player's toggle handler.
        autoFireToggle->setIsOnWithoutNotify(false);
        autoFireToggle->onValueChanged.add(HandlerBinding::call(p, "AutomaticFiringToggleFunc"));
        fireButton = &engine.createObject("Fire Button");
        input->FireButton = fireButton;

        // One index ties everything together: for i = 2 the loadout button sends 2, the weapon
        // gets weaponNumber 2, and it sits at weapons[2] and third in weaponOrder. Keep all these
        // steps in the same loop and order.
        for (std::size_t i = 0; i < save::weaponCount; ++i) {
            const std::string name(save::weaponNames[i]);
            GameObject& loadout =
                button("Equip " + name, p, "EquipedWeaponsFunc", static_cast<int>(i), vaultPanel);
            loadout.addComponent<Image>();
            loadoutButtons.push_back(&loadout);
            p.EquipeButtons.emplace_back(&loadout);
            // These are clickable buttons named after the weapon, such as "NotOwned " plus its
            // name; the base's notOwnedButtons are separate plain objects named "Not Owned 0" and
            // so on.
            button("NotOwned " + name, p, "UnEquipedWeaponsFunc", static_cast<int>(i), vaultPanel);

            GameObject& object = engine.createObject(name, &weaponsObject->transform());
            WeaponBehavior& weaponHere = object.addComponent<WeaponBehavior>();
            weaponHere.setEnabled(false);
            weaponHere.weaponNumber = static_cast<int>(i);
            weaponHere.weaponDropObj = &engine.createObject("Pickup_" + dropName(name));
            weapons[i] = &weaponHere;
            inventory->weaponOrder.emplace_back(&object);
        }
        weapons[kGrenade]->maxAmmo = 3;
        weapons[kGrenade]->ammo = 3;
        inventory->grenadeWeapon = kGrenade;
        grenadeCounter = &engine.createObject("Grenade Counter").addComponent<Text>();
        inventory->GrenadeCounterText = grenadeCounter;
        // The base leaves the inventory switched off. It is switched on only after the weapon
        // order, grenade index and counter text are filled in.
        inventory->setEnabled(true);

        p.GameOverPanelInstace = gameOverPanel;
        p.PausePanel = pausePanel;
        p.MissionCompletePanel = missionCompletePanel;
        p.VaultPanel = vaultPanel;
        p.UnEquipedPanel = unEquipedPanel;
        p.AutomaticFiringToggle = autoFireToggle;
    }

    // The pickup name drops the first word for one weapon: "Frag Grenade" gives "Pickup_Grenade".
    // Other names pass through unchanged.
    static std::string dropName(const std::string& weapon) {
        if (weapon == "Frag Grenade") return "Grenade";
        return weapon;
    }
    GameObject& panel(const std::string& name) { return content::buildPanel(engine, name); }
    GameObject& button(const std::string& name, FPSPlayer& p, const std::string& handler,
                       MessageArg argument = {}, GameObject* parent = nullptr) {
        return content::buildButton(engine, name, p, handler, std::move(argument), parent);
    }
};

class LevelFlowTest : public ::testing::Test, public LevelFlow {};

// Each case of a table is named in the test list by its own name.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        // The test framework needs these names to be unique within a table and made of letters,
        // digits and underscores.
        return param.param.name;
    }
};

} // namespace player_testing
