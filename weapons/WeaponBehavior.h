#pragma once
// Every weapon the player can hold carries one: the pistol, the shotgun, the rifles, the sniper
// rifle, the grenade, the bow, the melee weapons and the empty hands. It holds the weapon's whole
// configuration (set by the scene's prefab) and run-time state, and owns its behaviour.
//
// Sources by concern: WeaponBehavior.cpp (fields, start-up, draw, pull cancel, what the kit
// reads), WeaponBehaviorFrame.cpp (the frame step's decisions), WeaponBehaviorPresentation.cpp
// (aim ray, model, shading, ammunition display, sprint pose, pitch, flash, gun angles,
// flashlight, and the roll of the late frame step), WeaponBehaviorFiring.cpp (shots and hits),
// WeaponBehaviorReload.cpp (reload, shells and recoil).

#include "platform/audio/AudioClip.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Reference.h"
#include "platform/core/TransformRef.h"
#include "platform/core/Vector.h"
#include "platform/graphics/Material.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/KitWeapon.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "save/PrefKeys.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class AimController;
class Animation;
class AudioSource;
class BodyModel;
class CameraController;
class CapsuleCollider;
class GameObject;
class HudText;
class ImpactEffects;
class Light;
class MeshRenderer;
class MouseLook;
class MovementController;
class ObjectPool;
class Renderer;
class Rigidbody;
class WeaponPivotController;
} // namespace platform

class FPSPlayer;
class InputControl;
class PlayerWeapons;

class WeaponBehavior : public platform::Component, public platform::KitWeapon {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;
    using TransformRef = platform::TransformRef;
    using Vector3 = platform::Vector3;
    using Color = platform::Color;
    using SoundClip = platform::AudioClipPtr;

    // Pickup names that tell the weapon kinds this component treats apart.
    static constexpr std::string_view kBowPickup = save::bowPickupName;
    static constexpr std::string_view kGrenadePickup = save::weaponPickupName(save::WeaponSlot::FragGrenade);
    static constexpr std::string_view kSniperPickup = save::weaponPickupName(save::WeaponSlot::Sniper);
    static constexpr std::string_view kPistolPickup = save::weaponPickupName(save::WeaponSlot::M1911);

    // ---- Scene objects and components ----
    GameObjectRef playerObj;
    GameObjectRef weaponObj;
    GameObjectRef ammoGuiObj;
    Ref<platform::HudText> AmmoText1;
    std::vector<Ref<platform::HudText>> AmmoText2;
    TransformRef myTransform;
    TransformRef mainCamTransform;
    Ref<platform::MovementController> FPSWalkerComponent;
    Ref<PlayerWeapons> PlayerWeaponsComponent;
    Ref<platform::AimController> IronsightsComponent;
    Ref<FPSPlayer> FPSPlayerComponent;
    Ref<InputControl> InputComponent;
    Ref<platform::MouseLook> MouseLookComponent;
    Ref<platform::ImpactEffects> WeaponEffectsComponent;
    /// The level's pool of casings and projectiles, found once (see ObjectPool::instance).
    Ref<platform::ObjectPool> levelPool_;
    Ref<platform::CameraController> CameraControlComponent;
    Ref<platform::WeaponPivotController> WeaponPivotComponent;
    Ref<platform::BodyModel> VisibleBodyComponent;
    GameObjectRef weaponDropObj;
    GameObjectRef weaponMesh;
    Vector3 initialWeaponMeshScale;
    bool thirdpersonState = false;
    Vector3 weaponMeshInitalPos;
    Ref<platform::Animation> AnimationComponent;
    Ref<platform::Animation> WeaponAnimationComponent;
    Ref<platform::Animation> CameraAnimationComponent;

    // ---- Inventory flags ----
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    int weaponNumber = 0;

    // ---- Ammunition ----
    int ammo = 150;
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int maxAmmo = 999;

    // ---- Damage, range and projectiles ----
    int damage = 10;
    float damageAmt = 0.0f;
    int force = 200;
    float range = 100.0f;
    float rangeAmt = 0.0f;
    float fireRate = 0.097f;
    int projectileCount = 1;
    int hitCount = 0;
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    GameObjectRef projectile;
    Ref<platform::Rigidbody> projBody;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0.0f;
    float projRotUp = 0.0f;
    float projRotSide = 0.0f;

    // ---- Pull and release (bow and grenade) ----
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;
    bool doReleaseFire = false;
    bool doCamReleaseAnim1 = false;
    float CamReleaseAnim1speed = 1.0f;
    bool doCamReleaseAnim2 = false;
    float CamReleaseAnim2speed = 1.0f;
    bool doCamPullAnim1 = false;
    float CamPullAnim1speed = 1.0f;
    bool doCamPullAnim2 = false;
    float CamPullAnim2speed = 1.0f;
    bool useWeaponKick = true;
    float pullTime = 0.5f;
    float pullTimer = 0.5f;
    float releaseTime = 0.5f;
    float releaseTimer = 0.5f;
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;
    float pullBackAmt = 0.0f;
    bool pullAnimState = false;
    bool releaseAnimState = false;
    float fuseTime = 2.0f;

    // ---- Fire modes, weapon kind and crosshair ----
    bool fireModeSelectable = false;
    bool fireModeState = false;
    bool semiAuto = false;
    bool semiState = false;
    bool burstFire = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool burstState = false;
    int burstShotsFired = 0;
    bool burstHold = false;
    bool silentShots = false;
    bool initialSilentShots = false;
    bool fireableUnderwater = true;
    bool waterFireState = false;
    bool unarmed = false;
    bool doReload = true;
    bool nonReloadWeapon = false;
    bool swingSide = false;
    float shootStartTime = -16.0f;
    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = false;

    // ---- Melee and offhand strike ----
    float meleeSwingDelay = 0.0f;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100.0f;
    bool allowDownwardMelee = true;
    bool meleeIfNoAmmo = false;
    float lastMeleeTime = 0.0f;
    bool meleeBlendState = false;
    bool meleeActive = false;
    bool dropWillDupe = false;

    // ---- Model placement and roll targets (local offsets in scene units, angles in degrees) ----
    float weaponUnzoomXPosition = -0.02f;
    float weaponUnzoomYPosition = 0.0127f;
    float weaponUnzoomZPosition = 0.0f;
    float weaponZoomXPosition = -0.07f;
    float weaponZoomYPosition = 0.032f;
    float weaponZoomZPosition = 0.0f;
    float blockRoll = 30.0f;
    float weaponBackstabXPosition = -0.07f;
    float weaponBackstabYPosition = 0.032f;
    float weaponBackstabZPosition = 0.0f;
    float backstabRoll = 30.0f;
    float weapRollAmt = 1.0f;
    float strafeSmoothed = 0.0f;
    float weaponSprintXPosition = 0.075f;
    float weaponSprintYPosition = 0.0075f;
    float weaponSprintZPosition = 0.0f;
    float verticalDZUpper = 31.0f;
    float verticalDZLower = 12.0f;
    float horizontalDZ = 48.0f;

    // ---- Zoom, block and sway ----
    bool canZoom = true;
    bool zoomIsBlock = false;
    bool canJumpZoom = false;
    bool hitCancelsBlock = true;
    bool slomoBackstab = true;
    float blockDefenseAmt = 0.5f;
    float blockCoverage = 0.45f;
    bool onlyBlockMelee = false;
    bool shootFromBlock = false;
    float zoomFOV = 55.0f;
    float zoomFOVDz = 53.0f;
    float zoomSensitivity = 0.3f;
    float swayAmountUnzoomed = 1.0f;
    float swayAmountZoomed = 1.0f;
    float idleSwayAmt = 1.0f;
    float swimIdleSwayAmt = 1.0f;
    float zoomIdleSwayAmt = 1.0f;

    // ---- Bob and sprint animation choice ----
    bool pivotWhenZoomed = true;
    bool PistolSprintAnim = false;
    bool verticalWeapon = false;
    bool hideAnimState = false;
    float sprintBobAmountX = 1.0f;
    float sprintBobAmountY = 1.0f;
    float walkBobAmountX = 1.0f;
    float walkBobAmountY = 1.0f;
    float zBobWalk = 0.5f;
    float zBobSprint = 0.5f;
    float pivotBob = 2.0f;
    float pivotBobSpeed = 1.0f;

    // ---- Weapon roll (late frame step) ----
    bool doWeaponRoll = true;
    float rollRot = 0.0f;
    float rollNeutralAngle = 0.0f;
    float rollVel = 0.0f;
    float rollBobAmt = 0.0f;
    float initialRollAngle = 0.0f;
    float rollSmoothSpeed = 0.15f;
    float rollSmoothSpeedAmt = 0.0f;
    float rollSwayAmt = 30.0f;
    float zoomRollBob = 6.0f;
    float walkRollBob = 1.5f;
    float sprintRollBob = 3.5f;
    float strafeRoll = 0.5f;
    float strafeSideUnzoom = 0.5f;
    float strafeSideZoom = 0.2f;
    float strafeSideSprint = 0.2f;

    // ---- Animation speeds ----
    float fireAnimSpeed = 1.0f;
    float fireAnimFadeSpeed = 0.35f;
    float meleeAnimSpeed = 1.0f;
    float PullAnimSpeed = 1.0f;

    // ---- Ray masks and gun angles ----
    platform::LayerMask bulletMask = 0;
    platform::LayerMask liquidMask = 0;
    Vector3 gunAngleVel;
    Vector3 gunAnglesTarget;
    Vector3 gunAngles;

    // ---- Run-time state: shooting, sprint, reload and draw timing ----
    bool canShoot = true;
    bool shooting = false;
    bool sprintAnimState = false;
    bool sprintState = false;
    float recoveryTime = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    float reloadTime = 1.75f;
    float reloadStartTime = 0.0f;
    bool reloadState = false;
    bool sprintReloadState = false;
    float reloadEndTime = 0.0f;
    float reloadAnimSpeed = 1.15f;
    float shellRldAnimSpeed = 0.7f;
    float readyAnimSpeed = 1.0f;
    float readyTime = 0.6f;
    float offhandThrowReadyMod = 0.4f;
    float readyTimeAmt = 0.0f;
    bool isOffhandThrow = false;
    float recoveryTimeAmt = 0.0f;
    float startTime = 0.0f;
    float reloadLastTime = 1.2f;
    float reloadLastStartTime = 0.0f;
    bool lastReload = false;
    bool cantFireState = false;

    // ---- Shot origin and aim ----
    TransformRef shotOrigin;
    Vector3 origin;
    Vector3 direction;
    float shotOriginDist = 0.5f;
    platform::Ray weaponRay;
    Vector3 weaponLookDirection;
    Vector3 lookDirection;

    // ---- Muzzle flash, muzzle light and smoke ----
    TransformRef muzzleFlash;
    float muzzleFlashReduction = 6.5f;
    Color muzzleFlashColor{1.0f, 1.0f, 1.0f, 0.0f};
    GameObjectRef muzzleLightObj;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100.0f;
    Ref<platform::Renderer> muzzleRendererComponent;
    Ref<platform::Light> muzzleLightComponent;
    Ref<platform::Renderer> muzzleSmokeComponent;
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 0;
    float smokeForward = 0.15f;
    Vector3 barrelSmokeOffset;
    int bulletsJustFired = 0;
    bool emitBarrelSmoke = false;
    float barrelSmokeTime = 0.0f;
    bool useMuzzleSmoke = true;
    Vector3 muzzleSmokeOffset;
    Color muzzleSmokeColor = Color::white();
    float muzzleSmokeAlpha = 0.25f;

    // ---- Tracers and collision ----
    bool useTracers = true;
    Vector3 tracerOffset;
    float tracerDist = 0.0f;
    float tracerSwimDist = 0.0f;
    float tracerDistTp = 0.0f;
    Ref<platform::CapsuleCollider> capsule;

    // ---- Model shading ----
    bool shadeWeapon = false;
    bool manualShadingMode = false;
    bool shaded = false;
    TransformRef sunLightObj;
    Vector3 litPos;
    Ref<platform::Renderer> ignoreMeshShading;
    std::vector<Ref<platform::Renderer>> meshRenderers;
    std::vector<platform::MaterialPtr> tempWeapMaterials;
    std::vector<platform::MaterialPtr> materialList;
    float updateInterval = 0.25f;
    float lastUpdate = 0.0f;
    Color shadeColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color smoothedColor = Color::white();
    float initSpec = 0.0f;
    float smoothedSpec = 0.0f;

    // ---- Spread ----
    float shotSpread = 0.0f;
    float shotSpreadAmt = 0.0f;

    // ---- Recoil ----
    platform::Quaternion kickRotation{0.0f, 0.0f, 0.0f, 0.0f};
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    float kickRoll = 15.0f;
    bool kickRollState = false;
    float kickUpAmt = 0.0f;
    float kickSideAmt = 0.0f;
    float kickRollAmt = 20.0f;
    float kickBackAmtUnzoom = -0.025f;
    float kickBackAmtZoom = -0.0175f;
    bool useViewClimb = false;
    float viewClimbUp = 1.0f;
    float viewClimbSide = 1.0f;
    float viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;
    float randZkick = 0.0f;

    // ---- Shell ejection ----
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    GameObjectRef shell;
    GameObjectRef shell2;
    Vector3 shellEjectDirection;
    TransformRef shellEjectPosition;
    TransformRef shellEjectPositionZoom;
    TransformRef shellEjectPos;
    Vector3 shellScale{1.0f, 1.0f, 1.0f};
    float shellEjectDelay = 0.0f;
    float shellForce = 0.2f;
    float shellUp = 0.75f;
    float shellSide = 1.0f;
    float shellForward = 0.1f;
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5;

    // ---- Sound: holder sources 0 shots, 1 everything else, 2 the second shot source ----
    std::vector<Ref<platform::AudioSource>> aSources;
    Ref<platform::AudioSource> firefx;
    Ref<platform::AudioSource> otherfx;
    SoundClip fireSnd;
    SoundClip meleeSnd;
    float fireVol = 0.9f;
    SoundClip reloadSnd;
    SoundClip reloadLastSnd;
    SoundClip noammoSnd;
    SoundClip readySnd;
    SoundClip pullSnd;
    SoundClip blockSound;

    // ---- Shot timing on the audio clock, alternating shot sources ----
    double nextFireTime = 0.0;
    double schedulingTime = 0.1;
    double lastFireTime = 0.0;
    double firingPauseMinimumTime = 0.05;
    Ref<platform::AudioSource> autoFireAsource1;
    Ref<platform::AudioSource> autoFireAsource2;
    bool curAutofireAsource = false;
    float firePitch = 0.0f;

    // ---- Weapon light ----
    bool useLight = false;
    TransformRef lightBaseObj;
    bool flipLightFacing = false;
    bool lightOnState = false;
    bool useZoomSwitch = false;
    bool lightOn = false;
    Ref<platform::MeshRenderer> lightConeMesh;
    Ref<platform::Light> spot;
    Ref<platform::Light> point;

    WeaponBehavior() = default;
    WeaponBehavior(const WeaponBehavior& other) = default;

    int executionOrder() const override { return platform::executionOrder::kWeapon; }
    const platform::HandlerTable* handlers() const override;

    // ---- Start-up and draw (WeaponBehavior.cpp) ----
    /// Each time this weapon becomes the weapon in hand (the inventory's switch).
    void InitializeWeapon() override;
    /// Aborts a bow or grenade pull in progress.
    void CancelWeaponPull() override;

    // ---- Firing and hits (WeaponBehaviorFiring.cpp) ----
    void WeaponAutomaticallyFiringRaycast();
    void Fire();
    void PlayerAltAutoFireSources(double playTime);
    void MuzzFlash();
    platform::Sequence FireOneShot();
    Vector3 SprayDirection();
    void HitObject(const platform::RaycastHit& hit, Vector3 directionArg, bool isSecondCast);

    // ---- Reload, shells and recoil (WeaponBehaviorReload.cpp) ----
    void WeaponKick();
    platform::Sequence SpawnShell();
    platform::Sequence Reload();
    /// The movement's reload while sprinting; true when a reload began.
    bool CheckForReload() override;

    // ---- Presentation steps of the frame step (WeaponBehaviorPresentation.cpp) ----
    void UpdateAimRay();
    void UpdateThirdPersonModel();
    void UpdateModelShading();
    void UpdateShotOrigin();
    void UpdateAmmoDisplay();
    void UpdateSprintPose();
    void UpdateSoundPitch();
    void FadeMuzzleFlash();
    void EaseGunAngles();
    void UpdateFlashlight();
    /// The whole late frame step: the model's roll about the muzzle axis.
    void WeaponRoll();

    // ---- What the kit and the player read and write (KitWeapon) ----
    platform::WeaponHandling handling() const override;
    platform::WeaponBlocking blocking() const override;
    platform::WeaponAiming aiming() const override;
    /// The pistol fires on its own like a machine pistol, the sniper rifle at a slower pace; other
    /// kinds are left as they are. Switching automatic firing off does not undo it.
    void AdjustForAutomaticFiring() override;
    int weaponNumberValue() const override { return weaponNumber; }
    int maxAmmoValue() const override { return maxAmmo; }
    bool cyclesOnSelect() const override { return cycleSelect; }
    bool addsToTotalWeapons() const override { return addsToTotalWeaps; }
    bool& haveWeaponFlag() override { return haveWeapon; }
    bool& droppableFlag() override { return droppable; }
    bool& dropWillDupeFlag() override { return dropWillDupe; }
    bool& offhandThrowFlag() override { return isOffhandThrow; }
    bool& shootingFlag() override { return shooting; }
    int& ammoCount() override { return ammo; }
    platform::Transform* muzzleFlashTransform() const override { return muzzleFlash.get(); }
    platform::GameObject* weaponMeshObject() const override { return weaponMesh.get(); }
    platform::GameObject* weaponDropObject() const override { return weaponDropObj.get(); }

    /// The weapon kind by the name of `weaponDropObj` ("Pickup_Grenade", ...).
    bool isKind(std::string_view pickupName) const;
    /// The clip name of the sprint pose on `AnimationComponent`.
    std::string_view sprintPoseClip() const {
        return PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
    }

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    // ---- Values the sources share ----
    /// Cross-fade of the model's, the view's and the sprint pose's clips, in seconds.
    static constexpr float kClipFade = 0.35f;
    /// The recoil increase's factor through a short string of fire, before it grows with each shot
    /// (the spread and the view's climb both use it).
    static constexpr float kRecoilFloor = 1.2f;
    /// A level's first seconds belong to its opening: the first draw is silent and ready at once,
    /// and no reload starts.
    static constexpr double kLevelOpeningSeconds = 2.0;

    // ---- Frame step decisions (WeaponBehaviorFrame.cpp) ----
    void ReloadInterplay();
    void UpdateReadiness();
    void RefusedShotClick();
    void FireModeSwitch();
    void BarrelSmokeTimer();
    void ManualReload();
    void PullAndRelease();
    void OffhandStrike();
    void TriggerAndFireModes();
    /// Ends a running reload (sprint, fire or hiding); past half-way a magazine is kept.
    void CancelReload();
    /// A sprint or climb lowering ends: the recovery before the next shot starts.
    void EndOfSprint();
    /// How far the sprint pose clip is through (0 without one).
    float sprintPoseProgress() const;
    /// The offhand strike may be asked for (not carrying, not looking at the ground).
    bool OffhandStrikeAllowed() const;
    void BeginOffhandStrike();

    // ---- Parts of a pellet (WeaponBehaviorFiring.cpp) ----
    /// Where one pellet starts and aims this time.
    struct ShotGeometry {
        Vector3 camera;
        Vector3 forward;
        Vector3 chest;
        bool thirdPerson = false;
    };
    /// Spread and third-person aim of a pellet; false without a camera or player to shoot from.
    bool AimPellet(ShotGeometry& shot);
    void GunRay(const ShotGeometry& shot);
    void MeleeSweep(const ShotGeometry& shot);
    void LaunchProjectile(const ShotGeometry& shot);

    // ---- Parts of a reload (WeaponBehaviorReload.cpp) ----
    /// One loading step: a whole magazine, or a step of shells and the start of the next.
    void LoadReloadStep();

    // ---- Shared helpers ----
    float now() const;
    float frameTime() const;
    float smoothedFrameTime() const;
    /// The "SoundValue" preference, the effects volume (1 without a store).
    float soundVolume() const;
    /// Plays `clip` once on `otherfx` as the menus' click plays: at the saved effects volume.
    void PlayClick(const SoundClip& clip);
    /// Own transform, the view, and the player and weapons holder as the main camera names them.
    platform::CameraController* FollowCamera();
    void FindHolderSources();
    void SetLightParts(bool on);
    /// Whether something on the shot layers stands between the model and the sun.
    bool SunBlocked();

    /// Whether the automatic-firing ray last showed the hit marker for a target; empty until this
    /// weapon has set crosshair and hit marker itself since it was drawn (the weapon before it
    /// may have left them either way).
    std::optional<bool> autoFireTargetShown_;
};
