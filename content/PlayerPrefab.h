#pragma once
// The player's rig as a level holds it, with the HUD and the in-level panels his handlers drive:
//
//   "Player Holder" > "FPS Player" (layer 11: capsule, kinematic body, pain and hit-marker
//   sources, movement, aiming, controls, player, the pause on focus loss)
//     > "Camera Parent" (look, the kit's menu) > "Main Camera" (tagged "MainCamera": camera,
//     camera clips, bob, the ears) > "Weapon Pivot" (pivot) > "Weapons" (inventory, sway, impact effects,
//     three sound sources) > the seven weapons of the weapon table in slot order.
//
// Beside it: the "NPC Manager", the health number tagged "PlayerHealth", the HUD templates
// (health, hunger, thirst and ammunition displays, crosshair, hit marker, pain flash, level
// fade), the music and effects sources, the coin text, the grenade counter, the touch controls (the
// move and look sticks, the fire, zoom, reload, jump and crouch buttons) and the grenade button,
// the device's own settings panels over the settings panel (content/SettingsPanels.h), the panels
// (game over, pause, mission complete, settings with its sliders and automatic-firing switch, loadout, not
// owned) with their buttons bound to the player's handlers by name.

#include "content/SettingsPanels.h"
#include "platform/core/Vector.h"
#include "platform/ui/HandlerBinding.h"
#include "save/PrefKeys.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class AimController;
class AudioSource;
class BobController;
class CameraController;
class Component;
class Engine;
class GameObject;
class ImpactEffects;
class KitPauseMenu;
class MouseLook;
class MovementController;
class Slider;
class SwayController;
class Text;
class Toggle;
class TouchButton;
class TouchStick;
class WeaponPivotController;
} // namespace platform

class FPSPlayer;
class InputControl;
class PlayerWeapons;
class WeaponBehavior;

namespace content {

// Standing on a floor at y = 0: the capsule's centre half its height (and the skin gap) above it.
inline constexpr float kPlayerCapsuleRadius = 0.4f;
inline constexpr float kPlayerCapsuleHeight = 1.8f;
inline constexpr float kPlayerStandHeight = kPlayerCapsuleHeight / 2.0f + 0.02f;

/// The in-level panels and the controls on them.
struct LevelPanels {
    platform::GameObject* gameOver = nullptr;
    platform::GameObject* pause = nullptr;
    platform::GameObject* missionComplete = nullptr;
    platform::GameObject* setting = nullptr;
    platform::GameObject* vault = nullptr;
    platform::GameObject* unEquiped = nullptr;
    platform::Slider* musicSlider = nullptr;
    platform::Slider* soundSlider = nullptr;
    platform::Slider* sensitivitySlider = nullptr;
    platform::Toggle* autoFireToggle = nullptr;
    std::vector<platform::GameObject*> equipButtons;    ///< the loadout, by slot
    std::vector<platform::GameObject*> notOwnedButtons; ///< "not owned" marks, by slot
    /// Over the settings panel: the extra settings and the controls.
    DeviceSettingsPanels device;
};

/// What a level and its tests reach of the rig.
struct PlayerRig {
    platform::GameObject* holderObject = nullptr;
    platform::GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    platform::MovementController* movement = nullptr;
    platform::AimController* aim = nullptr;
    platform::GameObject* cameraParent = nullptr;
    platform::MouseLook* look = nullptr;
    platform::KitPauseMenu* kitMenu = nullptr;
    platform::GameObject* camera = nullptr;
    platform::CameraController* cameraController = nullptr;
    platform::BobController* bob = nullptr;
    platform::WeaponPivotController* pivot = nullptr;
    platform::GameObject* weaponsObject = nullptr;
    platform::SwayController* sway = nullptr;
    PlayerWeapons* inventory = nullptr;
    platform::ImpactEffects* effects = nullptr;
    std::array<WeaponBehavior*, save::weaponCount> weapons{};

    platform::GameObject* healthNumber = nullptr; ///< tagged "PlayerHealth"
    platform::Text* coinsText = nullptr;
    platform::Text* grenadeCounter = nullptr;
    platform::GameObject* fireButton = nullptr; ///< the touch "Fire" button
    platform::GameObject* grenadeButton = nullptr;
    /// The on-screen touch controls: the two sticks and the right thumb's buttons.
    platform::TouchStick* moveStick = nullptr;
    platform::TouchStick* lookStick = nullptr;
    std::vector<platform::TouchButton*> touchButtons; ///< fire first
    platform::AudioSource* music = nullptr;
    platform::AudioSource* effectsSource = nullptr;
    LevelPanels panels;
};

/// Builds the rig with its feet at `feet`, facing +z, with the level's object pool its weapons
/// draw their grenades and casings from. Inside an open build scope of `engine` nothing wakes
/// before the scope closes, so a level may still change the player's scene values.
PlayerRig buildPlayer(platform::Engine& engine, platform::Vector3 feet = {});

/// The level's object pool with the pools the weapons name: grenades (kGrenadeProjectilePool)
/// and pistol, rifle and shotgun casings. A level holds one; buildPlayer makes it when missing.
platform::GameObject& buildWeaponPools(platform::Engine& engine);

// ---- Parts the rig is made of, for levels and tests that put a player together otherwise ----

/// A HUD number display template (inactive): a HudText on a text element, and its shadow copy.
platform::GameObject& buildNumberDisplay(platform::Engine& engine, const std::string& name);
/// A HUD texture template (inactive): the crosshair, the hit marker.
platform::GameObject& buildHudTexture(platform::Engine& engine, const std::string& name);
/// An inactive panel.
platform::GameObject& buildPanel(platform::Engine& engine, const std::string& name,
                                 platform::GameObject* parent = nullptr);
/// A button under `parent` whose click calls `handler` of `target` by name.
platform::GameObject& buildButton(platform::Engine& engine, const std::string& name,
                                  platform::Component& target, const std::string& handler,
                                  platform::MessageArg argument = {}, platform::GameObject* parent = nullptr);

} // namespace content
