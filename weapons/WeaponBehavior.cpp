// The weapon's set-up: the start step, the draw (InitializeWeapon), cancelling a pull, and what
// the kit reads of the weapon.

#include "weapons/WeaponBehavior.h"

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BodyModel.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HudText.h"
#include "platform/kit/MovementController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"

using namespace platform;

namespace {
// Layer of water volumes: the second shot ray through water must not stop at the surface.
constexpr int kWaterLayer = 18;
} // namespace

const HandlerTable* WeaponBehavior::handlers() const {
    static const auto table = HandlerTable::of<WeaponBehavior>({
        {"FireOneShot", &WeaponBehavior::FireOneShot},
        {"SpawnShell", &WeaponBehavior::SpawnShell},
        {"Reload", &WeaponBehavior::Reload},
        {"InitializeWeapon", &WeaponBehavior::InitializeWeapon},
        {"CancelWeaponPull", &WeaponBehavior::CancelWeaponPull},
    });
    return &table;
}

// ---- Start step ----

CameraController* WeaponBehavior::FollowCamera() {
    myTransform = transform();
    CameraController* camera = CameraController::main(engine());
    mainCamTransform = camera ? &camera->transform() : nullptr;
    if (camera) {
        playerObj = camera->playerObj;
        weaponObj = camera->weaponObj;
    }
    return camera;
}

void WeaponBehavior::start() {
    // 1. Own transform and the view. 2. The player and the weapons holder, as the camera names them.
    CameraController* camera = FollowCamera();

    // 3. The clips: the sprint pose on this object, the weapon's own on its model, kicks on the camera.
    AnimationComponent = gameObject().getComponent<Animation>();
    WeaponAnimationComponent = weaponMesh ? weaponMesh->getComponent<Animation>() : nullptr;
    CameraAnimationComponent = camera ? camera->gameObject().getComponent<Animation>() : nullptr;

    // 4. The player and the rig parts it gathered.
    FPSPlayerComponent = playerObj ? playerObj->getComponent<FPSPlayer>() : nullptr;
    if (FPSPlayer* player = FPSPlayerComponent.get()) {
        FPSWalkerComponent = player->FPSWalkerComponent;
        IronsightsComponent = player->IronsightsComponent;
        PlayerWeaponsComponent = player->PlayerWeaponsComponent;
        InputComponent = player->InputComponent;
        MouseLookComponent = player->MouseLookComponent;
        WeaponEffectsComponent = player->WeaponEffectsComponent;
        WeaponPivotComponent = player->WeaponPivotComponent;
    }
    if (MovementController* walker = FPSWalkerComponent.get())
        VisibleBodyComponent = walker->VisibleBody ? walker->VisibleBody->getComponent<BodyModel>() : nullptr;
    CameraControlComponent = camera;

    // 5. Where the model rests, for the zoomed slide back and the third-person restore.
    if (weaponMesh) {
        weaponMeshInitalPos = weaponMesh->transform().localPosition();
        initialWeaponMeshScale = weaponMesh->transform().localScale();
    }

    // 6. The ammunition display: the number and its shadow copies.
    if (PlayerWeaponsComponent) ammoGuiObj = PlayerWeaponsComponent->ammoGuiObjInstance;
    AmmoText2.clear();
    if (ammoGuiObj) {
        AmmoText1 = ammoGuiObj->getComponent<HudText>();
        for (HudText* text : ammoGuiObj->getComponentsInChildren<HudText>())
            AmmoText2.emplace_back(text);
    }

    // 7. The holder's sound sources.
    FindHolderSources();
    if (firefx) firefx->clip = fireSnd;

    // 8. Shading colours and the sun.
    if (PlayerWeapons* weapons = PlayerWeaponsComponent.get()) {
        shadeColor = weapons->shadeColor;
        sunLightObj = weapons->sunLightObj ? &weapons->sunLightObj->transform() : nullptr;
    }

    // 9. The materials the shading tints.
    meshRenderers.clear();
    if (weaponMesh)
        for (Renderer* renderer : weaponMesh->getComponentsInChildren<Renderer>())
            meshRenderers.emplace_back(renderer);
    for (const Ref<Renderer>& renderer : meshRenderers) {
        if (!renderer || renderer == ignoreMeshShading) continue;
        tempWeapMaterials = renderer->materials;
        for (const MaterialPtr& material : tempWeapMaterials)
            materialList.push_back(material);
    }

    // 10. The player's capsule sizes the melee sweep.
    capsule = playerObj ? playerObj->getComponent<CapsuleCollider>() : nullptr;

    // 11. Shot origin.
    if (shotOrigin) {
        origin = shotOrigin->position();
    } else if (muzzleFlash) {
        origin = muzzleFlash->position() + muzzleFlash->forward() * shotOriginDist;
        muzzleFlash->setLocalRotation(Quaternion::identity());
    }

    // 12. The flash's renderer and light.
    if (muzzleFlash) {
        muzzleRendererComponent = muzzleFlash->gameObject().getComponent<Renderer>();
        if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->getComponent<Light>();
    }

    // 13. Guns and melee weapons (the empty hands have none of it).
    if (!unarmed) {
        if (meleeSwingDelay != 0.0f) {
            bulletsLeft = bulletsPerClip; // a blade never runs dry
        } else {
            if (muzzleFlash) {
                if (Renderer* flash = muzzleRendererComponent.get()) {
                    flash->setEnabled(false);
                    if (Material* material = flash->material())
                        muzzleFlashColor = material->getColor("_TintColor", muzzleFlashColor);
                }
                if (muzzleLightObj)
                    if (Light* light = muzzleLightComponent.get()) light->setEnabled(false);
            }
            bulletsLeft = math::clamp(bulletsLeft, 0, bulletsPerClip);
        }

        // A shotgun's flash lingers longest, a single shot's a little, automatic fire's least.
        muzzleFlashReduction = projectileCount > 1 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
        liquidMask = bulletMask & ~layerBit(kWaterLayer);

        shootStartTime = -1.0f;
        shotSpreadAmt = shotSpread;
        gunAngles = gunAnglesTarget;

        if (weaponMesh) initialRollAngle = weaponMesh->transform().localEulerAngles().z;
        if (myTransform) myTransform->setLocalEulerAngles(gunAngles);

        if (Animation* pose = AnimationComponent.get()) {
            (*pose)["RifleSprinting"].speed = -1.5f;
            if (PistolSprintAnim) (*pose)["PistolSprinting"].speed = -1.5f;
        }
        if (Animation* model = WeaponAnimationComponent.get()) {
            (*model)["Fire"].speed = fireAnimSpeed;
            (*model)["Ready"].speed = readyAnimSpeed;
            if (AnimationState* reload = model->state("Reload")) reload->speed = reloadAnimSpeed;
            // Shell-by-shell loaders ease back to neutral faster; decided on the scene's value,
            // before the clamp below.
            if (bulletsPerClip != bulletsToReload) (*model)["Neutral"].speed = 1.5f;
        }

        initialSilentShots = silentShots;
        ammo = math::clamp(ammo, 0, maxAmmo);
        bulletsToReload = math::clamp(bulletsToReload, 0, bulletsPerClip);
        recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
    }

    // 14. Hand-released weapons always need the on-screen fire button.
    if (isKind(kBowPickup) || isKind(kGrenadePickup))
        if (InputControl* input = InputComponent.get())
            if (input->FireButton) input->FireButton->setActive(true);
}

// ---- Draw ----

void WeaponBehavior::InitializeWeapon() {
    // 1. The references may have changed since the start (a restarted level, a new holder).
    FollowCamera();
    FPSPlayerComponent = playerObj ? playerObj->getComponent<FPSPlayer>() : nullptr;
    if (FPSPlayer* player = FPSPlayerComponent.get()) {
        IronsightsComponent = player->IronsightsComponent;
        FPSWalkerComponent = player->FPSWalkerComponent;
    }
    PlayerWeaponsComponent = weaponObj ? weaponObj->getComponent<PlayerWeapons>() : nullptr;
    WeaponAnimationComponent = weaponMesh ? weaponMesh->getComponent<Animation>() : nullptr;

    // 2. Shots sound flat in the player's ears, alternating between two sources.
    FindHolderSources();
    if (AudioSource* fire = firefx.get()) {
        fire->clip = fireSnd;
        fire->spatialBlend = 0.0f;
        fire->panStereo = 0.0f;
        // The mixer keeps no Doppler state, so there is no velocity update mode to set.
    }
    if (AudioSource* second = autoFireAsource2.get()) second->clip = fireSnd;

    // 3. A drawn weapon starts with no pull, and its shot rhythm restarts.
    releaseAnimState = false;
    fireOnReleaseState = false;
    pullAnimState = false;
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
    firingPauseMinimumTime = fireRate;
    // Crosshair and hit marker are as the weapon before left them; the first ray sets them afresh.
    autoFireTargetShown_.reset();

    // 4. The capsule.
    capsule = playerObj ? playerObj->getComponent<CapsuleCollider>() : nullptr;

    // 5. An empty throw-away weapon stays out of sight.
    if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0)
        if (MovementController* walker = FPSWalkerComponent.get()) walker->hideWeapon = true;

    // 6. The flashlight comes back as it was left.
    if (useLight) SetLightParts(lightOn);

    // 7. Nothing to draw: the empty hands, an empty throw-away weapon, the level's opening draw, or
    // a draw that is not a switch.
    if (unarmed) return;
    if (ammo <= 0 && !doReload && meleeSwingDelay <= 0.0f) return;
    if (engine().time().timeSinceLevelLoad() <= kLevelOpeningSeconds) return;
    if (!PlayerWeaponsComponent || !PlayerWeaponsComponent->switching) return;

    // 8. A switch ends any reload and stamps the draw.
    stopSequence("Reload");
    if (AimController* aim = IronsightsComponent.get()) aim->reloading = false;
    startTime = now();
    myTransform = transform();
    gunAngles = gunAnglesTarget;
    myTransform->setLocalEulerAngles(gunAngles);

    // 9. Pull weapons and shell loaders must not replay a half-finished shot or draw.
    if (fireOnRelease || bulletsPerClip != bulletsToReload)
        if (Animation* model = WeaponAnimationComponent.get()) {
            model->playAutomatically = true;
            (*model)["Ready"].setNormalizedTime(1.0f);
            (*model)["Fire"].setNormalizedTime(1.0f);
        }

    // 10. Back from an offhand throw: a quick, silent draw.
    if (isOffhandThrow) {
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }

    // 11. The draw sound.
    readyTimeAmt = readyTime;
    PlayClick(readySnd);

    // 12. The grenade of an offhand throw comes up without its draw clip.
    if (PlayerWeaponsComponent->offhandThrowActive) return;

    // 13. The draw clip.
    if (Animation* model = WeaponAnimationComponent.get()) {
        model->rewind("Ready");
        (*model)["Ready"].speed = readyAnimSpeed;
        model->crossFade("Ready", 0.35f, PlayMode::StopSameLayer);
    }
}

void WeaponBehavior::CancelWeaponPull() {
    fireOnReleaseState = false;
    releaseAnimState = false;
    pullAnimState = false;
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
}

// ---- What the kit reads ----

WeaponHandling WeaponBehavior::handling() const {
    WeaponHandling h;
    h.unzoomPosition = {weaponUnzoomXPosition, weaponUnzoomYPosition, weaponUnzoomZPosition};
    h.zoomPosition = {weaponZoomXPosition, weaponZoomYPosition, weaponZoomZPosition};
    h.sprintPosition = {weaponSprintXPosition, weaponSprintYPosition, weaponSprintZPosition};
    h.backstabPosition = {weaponBackstabXPosition, weaponBackstabYPosition, weaponBackstabZPosition};
    h.zoomFOV = zoomFOV;
    h.zoomSensitivity = zoomSensitivity;
    h.meleeSwingDelay = meleeSwingDelay;
    h.shootStartTime = shootStartTime;
    h.pullBackAmt = pullBackAmt;
    h.idleSwayAmt = idleSwayAmt;
    h.swimIdleSwayAmt = swimIdleSwayAmt;
    h.zoomIdleSwayAmt = zoomIdleSwayAmt;
    h.swayAmountUnzoomed = swayAmountUnzoomed;
    h.swayAmountZoomed = swayAmountZoomed;
    h.sprintBobAmountX = sprintBobAmountX;
    h.sprintBobAmountY = sprintBobAmountY;
    h.walkBobAmountX = walkBobAmountX;
    h.walkBobAmountY = walkBobAmountY;
    h.zBobWalk = zBobWalk;
    h.zBobSprint = zBobSprint;
    h.pivotBob = pivotBob != 0.0f;
    h.pivotBobSpeed = pivotBobSpeed;
    h.PistolSprintAnim = PistolSprintAnim;
    h.unarmed = unarmed;
    h.recoveryTime = recoveryTime;
    h.shooting = shooting;
    h.canJumpZoom = canJumpZoom;
    h.meleeActive = meleeActive;
    h.projectileCount = projectileCount;
    h.semiAuto = semiAuto;
    h.shellRBPoolIndex = shellRBPoolIndex;
    h.shellRotateUp = shellRotateUp;
    h.shellRotateSide = shellRotateSide;
    h.shellDuration = shellDuration;
    return h;
}

WeaponBlocking WeaponBehavior::blocking() const {
    WeaponBlocking b;
    b.zoomIsBlock = zoomIsBlock;
    b.hitCancelsBlock = hitCancelsBlock;
    b.onlyBlockMelee = onlyBlockMelee;
    b.blockDefenseAmt = blockDefenseAmt;
    b.blockCoverage = blockCoverage;
    b.shootStartTime = shootStartTime;
    b.fireRate = fireRate;
    b.blockSound = blockSound;
    return b;
}

WeaponAiming WeaponBehavior::aiming() const {
    WeaponAiming a;
    a.canZoom = canZoom;
    a.showAimingCrosshair = showAimingCrosshair;
    a.showZoomedCrosshair = showZoomedCrosshair;
    a.lastReload = lastReload;
    a.bulletsPerClip = bulletsPerClip;
    a.bulletsToReload = bulletsToReload;
    a.reloadLastStartTime = reloadLastStartTime;
    a.reloadLastTime = reloadLastTime;
    a.weaponLookDirection = weaponLookDirection;
    a.origin = origin;
    return a;
}

bool WeaponBehavior::isKind(std::string_view pickupName) const {
    return weaponDropObj && weaponDropObj->name() == pickupName;
}

// ---- Shared helpers ----

float WeaponBehavior::now() const {
    return static_cast<float>(engine().time().time());
}

float WeaponBehavior::frameTime() const {
    return engine().time().deltaTime();
}

float WeaponBehavior::smoothedFrameTime() const {
    return engine().time().smoothDeltaTime();
}

float WeaponBehavior::soundVolume() const {
    const PreferenceStore* store = engine().service<PreferenceStore>();
    return store ? save::read(*store, save::keys::SoundValue) : 1.0f;
}

void WeaponBehavior::PlayClick(const SoundClip& clip) {
    AudioSource* source = otherfx.get();
    if (!source) return;
    source->volume = soundVolume();
    source->clip = clip;
    // Clicks sound at their own level over the effects volume; with the effects muted there is
    // nothing to scale up, so the click stays silent.
    if (!clip || !(source->volume > 0.0f)) return;
    source->playOneShot(clip, 1.0f / source->volume);
}

void WeaponBehavior::FindHolderSources() {
    aSources.clear();
    if (weaponObj)
        for (AudioSource* source : weaponObj->getComponents<AudioSource>())
            aSources.emplace_back(source);
    const auto at = [&](std::size_t index) {
        return index < aSources.size() ? aSources[index] : Ref<AudioSource>();
    };
    otherfx = at(1);
    firefx = at(0);
    autoFireAsource1 = at(0);
    autoFireAsource2 = at(2);
}

void WeaponBehavior::SetLightParts(bool on) {
    if (MeshRenderer* cone = lightConeMesh.get()) cone->setEnabled(on);
    if (Light* light = spot.get()) light->setEnabled(on);
    if (Light* light = point.get()) light->setEnabled(on);
}
