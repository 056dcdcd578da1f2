#pragma once
// The player: health, hunger and thirst, being hurt and dying; the level's start-up (kit parts
// gathered, saved settings applied, HUD built, fade in) and the frame loop (settings panel, menu
// and pause keys, bullet time, zoom, vitals clocks); the level's panels and the use ray.
//
// Sources by concern: FPSPlayerVitals.cpp (damage, healing, hunger, thirst, death, displays),
// FPSPlayerStartup.cpp (start-up and saved state), FPSPlayerFrame.cpp (the frame step, bullet
// time, zoom), FPSPlayerPanels.cpp (level flow), FPSPlayerAiming.cpp (crosshair and use ray).

#include "platform/audio/AudioClip.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/SeamRef.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AimController;
class AudioSource;
class CameraController;
class Collider;
class HudText;
class HudTextElement;
class HudTextureElement;
class ImpactEffects;
class KitPauseMenu;
class MouseLook;
class MovementController;
class NpcBrain;
class NpcRegistry;
class OriginShifter;
class Slider;
class Text;
class Toggle;
class WeaponPivotController;
} // namespace platform

class InputControl;
class PlayerWeapons;

class FPSPlayer : public platform::Component, public platform::PlayerCharacter {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;
    using Texture = std::string; // a HUD texture, by name
    using SoundClip = platform::AudioClipPtr;

    // ---- Kit parts, gathered at start-up ----
    Ref<platform::AimController> IronsightsComponent;
    Ref<InputControl> InputComponent;
    Ref<platform::MovementController> FPSWalkerComponent;
    Ref<PlayerWeapons> PlayerWeaponsComponent;
    Ref<platform::OriginShifter> WorldRecenterComponent;
    /// The weapon in hand, through the kit's weapon seam; kept current by the rig, never set by
    /// the player itself.
    platform::SeamRef<platform::KitWeapon> WeaponBehaviorComponent;
    Ref<platform::MouseLook> MouseLookComponent;
    Ref<platform::ImpactEffects> WeaponEffectsComponent;
    Ref<platform::WeaponPivotController> WeaponPivotComponent;
    Ref<platform::CameraController> CameraControlComponent;
    Ref<platform::NpcRegistry> NPCRegistryComponent;
    GameObjectRef NPCMgrObj;
    Ref<platform::NpcBrain> AIComponent;
    std::vector<GameObjectRef> children;
    GameObjectRef weaponCameraObj;
    GameObjectRef weaponObj;

    // ---- HUD: templates (inactive scene objects, copied at start-up) and their copies ----
    GameObjectRef painFadeObj;
    GameObjectRef levelLoadFadeObj;
    GameObjectRef healthGuiObj;
    GameObjectRef healthGuiObjInstance;
    GameObjectRef ammoGuiObj;
    GameObjectRef hungerGuiObj;
    GameObjectRef hungerGuiObjInstance;
    GameObjectRef thirstGuiObj;
    GameObjectRef thirstGuiObjInstance;
    GameObjectRef helpGuiObj;
    GameObjectRef helpGuiObjInstance;
    GameObjectRef CrosshairGuiObj;
    GameObjectRef CrosshairGuiObjInstance;
    Ref<platform::HudTextureElement> CrosshairGuiTexture;
    GameObjectRef hitmarkerGuiObj;
    GameObjectRef hitmarkerGuiObjInstance;
    Ref<platform::HudTextureElement> hitmarkerGuiTexture;
    Ref<platform::HudText> HealthText;
    std::vector<Ref<platform::HudText>> HealthText2;
    Ref<platform::HudTextElement> healthGuiText;
    Ref<platform::HudText> HungerText;
    std::vector<Ref<platform::HudText>> HungerText2;
    Ref<platform::HudTextElement> HungerGUIText;
    Ref<platform::HudText> ThirstText;
    std::vector<Ref<platform::HudText>> ThirstText2;
    Ref<platform::HudTextElement> ThirstGUIText;
    float crosshairWidth = 0.0f;
    platform::Rect crossRect;
    /// Crosshair width as a share of the screen width; the scene sets it.
    float crosshairSize = 0.0f;
    float oldWidth = 0.0f;
    float hitTime = -10.0f;
    bool hitMarkerState = false;
    /// The main camera's object (its transform is the view).
    GameObjectRef mainCamTransform;
    bool removeParentRoot = true;

    // ---- Vitals ----
    float hitPoints = 100.0f;
    float maximumHitPoints = 200.0f;
    bool showHealth = true;
    bool showAmmo = true;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f;
    float healthRegenDelay = 7.0f;
    float healthRegenRate = 25.0f;
    float timeLastDamaged = 0.0f;
    bool usePlayerHunger = false;
    float maxHungerPoints = 100.0f;
    float hungerInterval = 7.0f;
    float hungerPoints = 0.0f;
    float lastHungerTime = 0.0f;
    float lastStarveTime = 0.0f;
    float starveInterval = 3.0f;
    float starveDmgAmt = -5.0f;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100.0f;
    float thirstInterval = 7.0f;
    float thirstPoints = 0.0f;
    float lastThirstTime = 0.0f;
    float lastThirstDmgTime = 0.0f;
    float thirstDmgInterval = 3.0f;
    float thirstDmgAmt = -5.0f;

    bool allowBulletTime = true;
    bool showHelpText = true;
    float gotHitTimer = -1.0f;
    platform::Color PainColor{0.221f, 0.0f, 0.0f, 0.44f};
    Texture painTexture;
    platform::Color painFadeColor = platform::Color::clear();
    float painScreenKickAmt = 0.016f;
    float bulletTimeSpeed = 0.35f;
    float sloMoMoveSpeed = 2.0f;
    float pausedTime = 0.0f;
    bool bulletTimeActive = false;
    float backstabBtTime = 0.0f;
    bool backstabBtState = false;
    float initialFixedTime = 0.0f;
    float usePressTime = 0.0f;
    float useReleaseTime = -8.0f;
    bool useState = false;
    bool pressButtonUpState = false;
    Ref<platform::Collider> objToPickup;

    // ---- Zoom ----
    bool zoomBtnState = true;
    float zoomStopTime = 0.0f;
    bool zoomed = false;
    float zoomStart = -2.0f;
    bool zoomStartState = false;
    float zoomEnd = 0.0f;
    bool zoomEndState = false;
    float zoomDelay = 0.4f;
    bool dzAiming = false;

    // ---- Crosshair and use ray ----
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    bool crosshairTextureState = false;
    bool useSwapReticle = true;
    Texture aimingReticle;
    Texture hitmarkerReticle;
    Texture pickupReticle;
    Texture swapReticle;
    Texture noPickupReticle;
    Texture pickupTex;
    platform::Color pickupReticleColor = platform::Color::white();
    platform::Color reticleColor = platform::Color::white();
    platform::Color hitmarkerColor = platform::Color::white();
    platform::LayerMask rayMask = platform::kDefaultRaycastLayers;
    float reachDistance = 2.1f;
    platform::RaycastHit hit;
    platform::RaycastHit hit2;
    platform::Vector3 camCrosshairPos;
    platform::Vector3 crosshairPos;
    bool raycastCrosshair = false;
    bool pickUpBtnState = true;
    /// Set when the kit menu's restart begins (RestartMap) and kept until the level is loaded
    /// again: the controls are no longer read, the player stands still and bullet time leaves the
    /// time scale alone through the fade.
    bool restarting = false;

    // ---- Sounds ----
    SoundClip painLittle;
    SoundClip painBig;
    SoundClip painDrown;
    SoundClip gasp;
    SoundClip catchBreath;
    SoundClip die;
    SoundClip dieDrown;
    SoundClip jumpfx;
    SoundClip enterBulletTimeFx;
    SoundClip exitBulletTimeFx;
    SoundClip hitMarker;
    GameObjectRef blockParticles;
    float blockParticlesPos = 0.0f;
    std::vector<Ref<platform::AudioSource>> aSources;
    std::vector<Ref<platform::AudioSource>> aSourcess;
    Ref<platform::AudioSource> otherfx;
    Ref<platform::AudioSource> hitmarkfx;
    bool bullettimefxstate = false;
    bool blockState = false;
    float blockAngle = 0.0f;
    bool canBackstab = false;
    float moveCommandedTime = 0.0f;

    // ---- Menus and level flow ----
    bool menuDisplayed = false;
    float menuTime = 0.0f;
    float pauseTime = 0.0f;
    bool paused = false;
    Ref<platform::KitPauseMenu> MainMenuComponent;
    GameObjectRef PlayerHealth;
    GameObjectRef GameOverPanelInstace;
    GameObjectRef PausePanel;
    int TotalEnemies = 3;
    GameObjectRef MissionCompletePanel;
    Ref<platform::Toggle> AutomaticFiringToggle;
    GameObjectRef VaultPanel;
    GameObjectRef UnEquipedPanel;
    std::vector<GameObjectRef> EquipeButtons;
    std::vector<GameObjectRef> AllWeapons;
    std::vector<GameObjectRef> UnEquipeButtons;
    Ref<platform::Text> PlayerCoinsText;
    int PlayerCoins = 0;
    std::vector<SoundClip> SoundMusicAudioClip;
    std::vector<Ref<platform::AudioSource>> SoundMusicAudioSource;
    Ref<platform::Slider> MusicSlider;
    Ref<platform::Slider> SoundSlider;
    Ref<platform::Slider> SensitivitySlider;
    GameObjectRef FPSWeaponObj;
    std::vector<Ref<platform::AudioSource>> allAudioSources;
    int WinMissions = 0;
    GameObjectRef FPSCameraInstance;
    GameObjectRef SettingPanel;
    float delayInVideoNetworkRewarded = 0.0f;

    int executionOrder() const override { return platform::executionOrder::kPlayer; }
    const platform::HandlerTable* handlers() const override;

    // ---- Vitals (FPSPlayerVitals.cpp) ----
    void ApplyDamage(float damage, platform::Transform* attacker, bool isMeleeAttack) override;
    void HealPlayer(float healAmt, bool isHungryThirsty = false) override;
    void UpdateHunger(float hungerAmt) override;
    void UpdateThirst(float thirstAmt) override;
    void Die() override;
    void UpdateHitTime() override;
    /// Regeneration, then the hunger clock, then the thirst clock; run once per frame step.
    void UpdateVitals();

    // ---- Start-up and frame (FPSPlayerStartup.cpp, FPSPlayerFrame.cpp) ----
    void CurrentStatusOfGame();
    void ActivateBulletTime(float duration) override;

    // ---- Level flow and panels (FPSPlayerPanels.cpp) ----
    void GameOverFunc();
    void RestartMap() override;
    void HomeFunc();
    void RestartFunc();
    void PauseFunc();
    void ResumeFunc();
    void MissionCompleteFunc();
    void NextFunc();
    void AutomaticFiringToggleFunc();
    void VaultFunc();
    void VaultPlayFunc(const std::string& Index);
    void UnEquipedPanelVaultPanelBackFunc();
    void UnEquipedPanelVaultPanelPlayFunc();
    void UnEquipedWeaponsFunc(int Index);
    void EquipedWeaponsFunc(int Index);
    void AutomaticFiringPlayerPref();
    void SettingFunc();
    void BackSettingFunc();
    void DefaultSliderValues();

    // ---- Crosshair and use ray (FPSPlayerAiming.cpp) ----
    /// True: the aiming crosshair; false: `pickupTex`, the reticle of what the use ray rests on.
    void UpdateReticle(bool reticleType);
    void UpdateCrosshairRect();
    void UpdateHitmarker();
    void UpdateCrosshairVisibility();
    void UpdateReticleAlpha();
    void UpdateUseButton();
    void UpdateUseRay();
    void PlaceCrosshair();

    // ---- What the kit reads of the player ----
    float playerHitPoints() const override { return hitPoints; }
    bool playerZoomed() const override { return zoomed; }
    bool playerRestarting() const override { return restarting; }
    bool playerBulletTimeActive() const override { return bulletTimeActive; }
    bool playerCanBackstab() const override { return canBackstab; }
    void setPlayerDeadzoneAiming(bool aiming) override { dzAiming = aiming; }
    void setWeaponInHand(platform::KitWeapon* weapon) override;

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    // Vitals helpers.
    float now() const;
    /// The weapon in hand: the inventory's, else the one the rig last named.
    platform::KitWeapon* CurrentWeapon() const;
    void RefreshHealthDisplay();
    void ShowPainFlash(platform::Color color);
    /// The block of the weapon the rig names in hand; no block without one.
    platform::WeaponBlocking BlockInHand() const;
    /// A hit the raised block weapon stops: sound, effect, `blockState` and the reduced damage.
    void TryBlock(float& damage, platform::Transform* attacker, bool isMeleeAttack);
    void PlayPainSound(float damage);
    void KickCamera(float damage);
    void PlayOnce(platform::AudioSource& source, const SoundClip& clip);
    void UpdateHungerClock();
    void UpdateThirstClock();
    void FadeScene(float seconds, bool fadeIn);

    // Panel helpers.
    void PlayClick();
    void SetTimeScale(float scale);
    void ShowPanel(const GameObjectRef& panel, bool shown);
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    /// Set once the saved automatic-firing setting has been applied (1 s after the start).
    bool automaticFiringApplied = false;

    // Aiming helpers.
    platform::Vector2 ScreenSize() const;
    /// Casts into `hit` (cleared on a miss); `hitCollider` keeps the collider met for later frames.
    bool CastUseRay(platform::Vector3 origin, platform::Vector3 direction, float length);
    platform::Vector3 UseRayOrigin() const;
    platform::Vector3 UseRayDirection(const platform::KitWeapon* weapon) const;
    void ChooseUsableReticle(platform::GameObject& usable);
    void CommandNpcUnderRay(platform::NpcBrain& npc);
    /// The NPC of a collider on the zombie layer: its own brain, else its limb's; null otherwise.
    platform::NpcBrain* NpcUnderRay(platform::GameObject& object) const;
    /// The collider `hit` last met, held safely across frames (the raw one may be removed).
    Ref<platform::Collider> hitCollider;

    // Start-up helpers.
    void DetachFromParent();
    void GatherKitComponents();
    void SwitchOffLayerCollisions();
    void BuildHud();
    GameObjectRef CopyTemplate(const GameObjectRef& original, platform::Vector3 position);

    // Frame helpers.
    void CountDownRewardedVideo();
    void ApplyLiveSettings();
    void HandleMenuKey();
    void HandlePauseKey();
    void UpdateBulletTime();
    void UpdateZoomDelay();
    void UpdateZoom();
    platform::Sequence BulletTimeSequence(float duration);
};
