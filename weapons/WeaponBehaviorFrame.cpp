// The frame step of the weapon in hand: the order in which it follows the player's movement,
// answers the buttons and keeps its presentation current.

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/AimController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

#include <algorithm>

using namespace platform;

namespace {
// Past this much of the sprint pose the weapon counts as lowered: no click, no mode switch, no burst.
constexpr float kLoweredPose = 0.35f;
// Looking down steeper than this (degrees) keeps the offhand strike from the ground.
constexpr float kDownwardMeleeLimit = -70.0f;
// A reload cancelled past this share of `reloadTime` keeps the new magazine.
constexpr float kMagazineChangedShare = 0.5f;
// Back-to-neutral after an abandoned shell reload, and the pull and release fades.
constexpr float kNeutralSpeed = 1.5f;
constexpr float kShortFade = 0.1f;
constexpr float kReleaseFade = 0.15f;
// Reset stamp of the shell reload clocks: long before any level starts.
constexpr float kLongAgo = -16.0f;
// How a climb lowers the weapon (a blade further than a gun).
constexpr float kClimbLowerGun = -0.4f;
constexpr float kClimbLowerMelee = -1.4f;
// Muzzle flash fade rates: a shotgun's lingers, a single shot's a little, automatic fire's least.
constexpr float kPelletFlashFade = 2.0f;
constexpr float kSingleFlashFade = 3.5f;
constexpr float kAutoFlashFade = 6.5f;
constexpr float kBarrelSmokeSeconds = 0.5f;
constexpr float kShootingLinger = 0.2f;
} // namespace

void WeaponBehavior::update() {
    const Time& time = engine().time();

    // 1. The controls learn which kind of weapon is in hand; the bow always shows its button.
    if (InputControl* input = InputComponent.get()) {
        input->CurrentWeapon = weaponDropObj;
        if (isKind(kBowPickup) && input->FireButton) input->FireButton->setActive(true);
    }

    // 2. The automatic-firing ray holds the fire input for everything below.
    WeaponAutomaticallyFiringRaycast();

    // The HUD shows the rounds in hand even while time stands still: behind a briefing the
    // weapon is drawn and loaded, and an empty "0 / 0" would tell the player otherwise.
    UpdateAmmoDisplay();

    // 3. While time stands still only the pitch follows.
    const bool running = time.timeScale() > 0.0f && time.deltaTime() > 0.0f;
    if (running) {
        MovementController* walker = FPSWalkerComponent.get();
        const FPSPlayer* player = FPSPlayerComponent.get();

        // 4. Movement input of this frame.
        horizontal = walker ? walker->inputX : 0.0f;
        vertical = walker ? walker->inputY : 0.0f;

        // 5. Aim ray, third-person model.
        UpdateAimRay();
        UpdateThirdPersonModel();

        // 6. An empty throw-away weapon stays out of sight.
        if (!doReload && !nonReloadWeapon && ammo <= 0 && walker) walker->hideWeapon = true;

        // 7. Shading and shot origin (the ammunition display is shown above).
        UpdateModelShading();
        UpdateShotOrigin();

        // 8. The empty hands have nothing more to decide.
        if (!unarmed) {
            // 9. A dead player's weapon only keeps its pose.
            if (player && player->hitPoints >= 1.0f) {
                // 10. The last shell of a shell-by-shell reload is going in.
                lastReload = now() < reloadLastStartTime + reloadLastTime;
                // 11. Reloads meet sprinting, firing and hiding.
                if (doReload && !meleeActive) ReloadInterplay();
                // 12. Readiness, the empty click, fire modes, barrel smoke, the end of a string of fire.
                UpdateReadiness();
                RefusedShotClick();
                FireModeSwitch();
                BarrelSmokeTimer();
                if (now() - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
            }
            // 13. Sprint pose clips.
            UpdateSprintPose();
        }
    }

    // 14. Sound pitch follows the time scale, also while time stands still.
    UpdateSoundPitch();
    if (!(time.timeScale() > 0.0f)) return;

    // 15. Fades, reloads, pulls, strikes and the trigger.
    if (!unarmed) {
        const FPSPlayer* player = FPSPlayerComponent.get();
        if (player && player->hitPoints > 0.0f) {
            FadeMuzzleFlash();
            ManualReload();
            PullAndRelease();
            OffhandStrike();
            TriggerAndFireModes();
        } else {
            // A throw in progress dies with the player.
            Animation* model = WeaponAnimationComponent.get();
            if (doReleaseFire) {
                if (model) model->stop("Pull");
                if (PlayerWeaponsComponent) PlayerWeaponsComponent->offhandThrowActive = false;
            }
            if (model) model->stop("Fire");
        }
    }

    // 16. Gun angles, flashlight.
    EaseGunAngles();
    UpdateFlashlight();
}

// ---- Decisions of the frame step ----

float WeaponBehavior::sprintPoseProgress() const {
    const Animation* pose = AnimationComponent.get();
    const AnimationState* clip = pose ? pose->state(sprintPoseClip()) : nullptr;
    return clip ? clip->normalizedTime() : 0.0f;
}

void WeaponBehavior::ReloadInterplay() {
    MovementController* walker = FPSWalkerComponent.get();
    AimController* aim = IronsightsComponent.get();
    const InputControl* input = InputComponent.get();
    const bool fireHold = input && input->fireHold;
    const bool shellLoader = bulletsPerClip != bulletsToReload;
    const float t = now();

    // Starting to sprint while moving, firing into a shell reload that has loaded enough, or
    // putting the weapon away ends the reload.
    const bool sprintStarts = walker && walker->sprintActive && !walker->sprintReload && !fireHold &&
                              !walker->cancelSprint && walker->moving;
    const bool fireInterrupts =
        fireHold && shellLoader && bulletsReloaded >= 2 * bulletsToReload && t > reloadEndTime + reloadTime;
    const bool hidden = walker && walker->hideWeapon;

    if (sprintStarts || fireInterrupts || hidden) {
        if (aim && aim->reloading) CancelReload();
        return;
    }

    // An empty magazine reloads by itself once the last shot is out and the weapon is up.
    const bool sprintReload = walker && walker->sprintReload;
    const bool reloading = aim && aim->reloading;
    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    if (bulletsLeft <= 0 && t - shootStartTime > fireRate && (canShoot || sprintReload) && ammo >= 1 &&
        !reloading && !switching && t > startTime + readyTimeAmt) {
        startSequence("Reload");
        if (Animation* model = WeaponAnimationComponent.get()) {
            if (!shellLoader) (*model)["Reload"].speed = reloadAnimSpeed;
            (*model)["Ready"].speed = readyAnimSpeed;
        }
    }
}

void WeaponBehavior::CancelReload() {
    AimController* aim = IronsightsComponent.get();
    Animation* model = WeaponAnimationComponent.get();
    const bool magazine = bulletsPerClip == bulletsToReload;

    // 1. The reload stops.
    if (aim) aim->reloading = false;
    stopSequence("Reload");

    // 2. A shell loader starts its count afresh and eases back to neutral.
    if (!magazine) {
        reloadStartTime = kLongAgo;
        bulletsReloaded = 0;
        reloadEndTime = kLongAgo;
        reloadLastStartTime = kLongAgo;
        if (model) {
            (*model)["Neutral"].speed = kNeutralSpeed;
            model->play("Neutral");
        }
    }

    // 3. The view's reload moves end where they are.
    if (Animation* view = CameraAnimationComponent.get())
        for (const char* name : {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol",
                                 "CameraReloadSingle", "CameraSwitch"})
            if (AnimationState* clip = view->state(name)) clip->setNormalizedTime(1.0f);

    // 4. Past half-way the new magazine is already in.
    if (magazine && now() > reloadStartTime + reloadTime * kMagazineChangedShare && !sprintReloadState) {
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        sprintReloadState = true;
        return;
    }

    // 5. Otherwise the reload sound stops and the magazine goes back out the way it came.
    if (AudioSource* other = otherfx.get()) other->clip = nullptr;
    if (magazine && model) {
        (*model)["Reload"].speed = reloadAnimSpeed * -1.5f;
        model->crossFade("Reload", kClipFade);
    }
}

void WeaponBehavior::EndOfSprint() {
    if (sprintState) return;
    recoveryTime = now();
    sprintState = true;
}

void WeaponBehavior::UpdateReadiness() {
    MovementController* walker = FPSWalkerComponent.get();
    AimController* aim = IronsightsComponent.get();
    const InputControl* input = InputComponent.get();
    const FPSPlayer* player = FPSPlayerComponent.get();

    if (walker && walker->hideWeapon) {
        // 1. Putting the weapon away lets go of any pull.
        CancelWeaponPull();
        hideAnimState = true;
        if (walker->lowerGunForClimb) {
            // 2. Climbing: the weapon drops out of the way and cannot shoot.
            if (aim) aim->climbMove = meleeSwingDelay == 0.0f ? kClimbLowerGun : kClimbLowerMelee;
            sprintState = false;
            canShoot = false;
        } else {
            // 3. Put away for any other reason it counts as out of a sprint, ready to shoot.
            EndOfSprint();
            canShoot = true;
        }
        return;
    }

    // 1. Back from hiding the weapon snaps into its ready pose.
    if (hideAnimState)
        if (Animation* model = WeaponAnimationComponent.get()) {
            model->crossFade("Ready", 0.001f, PlayMode::StopAll);
            (*model)["Ready"].setNormalizedTime(1.0f);
            hideAnimState = false;
        }
    // 2. Not climbing: the weapon comes back up to where it is held.
    if (aim) aim->climbMove = 0.0f;

    // 3. Does the player sprint with the weapon lowered?
    if (!walker) {
        EndOfSprint();
        sprintReloadState = false;
        canShoot = true;
        return;
    }
    const bool fireHold = input && input->fireHold;
    const bool reloading = aim && aim->reloading;
    const bool zoomed = player && player->zoomed;
    const bool sprintConditions = (walker->sprintActive || walker->prone) &&
                                  (!reloading || walker->sprintReload) && !walker->crouched &&
                                  !(zoomed && meleeSwingDelay == 0.0f) && !walker->cancelSprint &&
                                  (walker->grounded || !walker->jumping) &&
                                  walker->fallingDistance <= 0.75f && (!fireHold || walker->prone);
    const bool movingOn = (walker->forwardSprintOnly ? vertical != 0.0f : walker->moving) ||
                          (horizontal != 0.0f && walker->prone);

    if (sprintConditions && movingOn) {
        // 4. Sprinting on: the weapon stays lowered and cannot shoot.
        sprintState = false;
        canShoot = false;
    } else if (!sprintConditions) {
        // 5. No sprint: out of it, ready to shoot, and no reload waits for its end.
        EndOfSprint();
        sprintReloadState = false;
        canShoot = true;
    } else {
        // 6. Only standing still: a reload asked for during the sprint stays asked for.
        EndOfSprint();
        canShoot = true;
    }
}

void WeaponBehavior::RefusedShotClick() {
    const InputControl* input = InputComponent.get();
    if (input && input->fireHold) {
        if (cantFireState && canShoot && bulletsLeft <= 0 && doReload && ammo <= 0 && !meleeIfNoAmmo &&
            sprintPoseProgress() < kLoweredPose) {
            PlayClick(noammoSnd);
            cantFireState = false;
            shooting = false;
        }
    } else {
        // Letting go of fire re-arms the click for the next press.
        waterFireState = false;
        cantFireState = true;
    }
}

void WeaponBehavior::FireModeSwitch() {
    const InputControl* input = InputComponent.get();
    if (!input || !(input->fireModePress || input->xboxDpadUpPress)) {
        fireModeState = true;
        return;
    }
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    if (!fireModeState || !canShoot || reloading || !(sprintPoseProgress() < kLoweredPose)) return;

    burstShotsFired = 0;
    burstState = false;
    doReleaseFire = false;
    if (!fireModeSelectable) return;

    if (semiAuto) {
        // Single shot to burst (when the weapon has both) or to automatic.
        fireModeState = false;
        semiAuto = false;
        muzzleFlashReduction = projectileCount > 1 ? kPelletFlashFade : kAutoFlashFade;
        PlayClick(noammoSnd);
        if (burstAndAuto && !burstFire) burstFire = true;
    } else {
        // Burst to automatic, or back to single shot.
        if (burstAndAuto && burstFire)
            burstFire = false;
        else
            semiAuto = true;
        muzzleFlashReduction = projectileCount > 1 ? kPelletFlashFade : kSingleFlashFade;
        fireModeState = false;
        PlayClick(noammoSnd);
    }
}

void WeaponBehavior::BarrelSmokeTimer() {
    const MovementController* walker = FPSWalkerComponent.get();
    const bool underWater = walker && walker->holdingBreath;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    if (useBarrelSmoke && !underWater && !thirdPerson && emitBarrelSmoke &&
        now() >= barrelSmokeTime + kBarrelSmokeSeconds)
        emitBarrelSmoke = false;
}

void WeaponBehavior::ManualReload() {
    const InputControl* input = InputComponent.get();
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    if (input && input->reloadPress && !reloading && ammo >= 1 && doReload && bulletsLeft < bulletsPerClip &&
        now() - shootStartTime > fireRate && !input->fireHold) {
        sprintReloadState = true;
        startSequence("Reload");
    }
}

void WeaponBehavior::PullAndRelease() {
    PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    const MovementController* walker = FPSWalkerComponent.get();
    const InputControl* input = InputComponent.get();
    if (!fireOnRelease || ammo < 1 || meleeActive) return;
    if ((weapons && weapons->displayingGrenade) || (walker && walker->holdingObject)) return;

    Animation* model = WeaponAnimationComponent.get();
    Animation* view = CameraAnimationComponent.get();
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool offhandThrow = weapons && weapons->offhandThrowActive;
    const bool grenadeInHand = weapons && weaponNumber == weapons->grenadeWeapon;
    const bool fireHold = input && input->fireHold;
    const bool pullWanted = (fireHold && !offhandThrow) || (grenadeInHand && weapons->pullGrenadeState);
    const float t = now();

    const auto playView = [&](const char* name, float speed, float fade) {
        if (!view) return;
        view->rewind(name);
        (*view)[name].speed = speed;
        view->crossFade(name, fade);
    };

    if (pullWanted && t - shootStartTime > fireRate && t > releaseTimer + releaseTime) {
        // 1. The longer the pull, the stronger the shot, up to full strength: the timer may pass
        // the longest hold by a frame, the strength must not (it would cut a grenade's fuse short).
        if (fireHoldTimer < maxHoldTime) {
            fireHoldTimer += frameTime();
            fireHoldMult = std::clamp(fireHoldTimer / maxHoldTime, 0.0f, 1.0f);
        }
        // 2. The pull begins.
        if (!pullAnimState && !releaseAnimState) {
            if (model)
                if (AnimationState* pull = model->state("Pull")) {
                    pull->layer = 1;
                    model->rewind("Pull");
                    pull->speed = PullAnimSpeed * (offhandThrow ? 1.25f : 1.0f);
                    model->crossFade("Pull", kClipFade);
                }
            if (doCamPullAnim1) playView("CameraMeleeSwingRight", CamPullAnim1speed, kClipFade);
            if (doCamPullAnim2) playView("CameraSwitch", CamPullAnim2speed, kShortFade);
            if (pullSnd) PlayClick(pullSnd);
            pullAnimState = true;
            releaseAnimState = true;
            pullTimer = t;
            fireOnReleaseState = true;
            doReleaseFire = false;
        }
        // 3. The offhand grenade button was let go.
        if (weapons && weapons->pullGrenadeState && grenadeInHand && !(input && input->grenadeHold))
            weapons->pullGrenadeState = false;
    } else if (fireOnReleaseState && t > pullTimer + pullTime && t > startTime + readyTimeAmt) {
        // The release.
        pullAnimState = false;
        releaseTimer = t;
        if (!(doReload && reloading)) {
            if (model) {
                AnimationState& fire = (*model)["Fire"];
                fire.time = 0.0f;
                fire.layer = 1;
                model->rewind("Fire");
                fire.speed = fireAnimSpeed;
                model->crossFade("Fire", kReleaseFade, PlayMode::StopAll);
            }
            if (doCamReleaseAnim1) playView("CameraMeleeSwingRight", CamReleaseAnim1speed, kClipFade);
            if (doCamReleaseAnim2) playView("CameraSwitch", CamReleaseAnim2speed, kShortFade);
        }
        fireOnReleaseState = false;
    }

    // 3. The release completes: the shot is armed.
    if (!fireOnReleaseState && t > releaseTimer + releaseTime && releaseAnimState) {
        if (!(doReload && reloading)) {
            doReleaseFire = true;
            if (AudioSource* other = otherfx.get()) other->stop();
        }
        releaseAnimState = false;
        // The inventory brings back the weapon the offhand grenade interrupted.
        if (weapons && weapons->offhandThrowActive && grenadeInHand) weapons->grenadeThrownState = true;
    }
}

void WeaponBehavior::OffhandStrike() {
    const float t = now();
    if (OffhandStrikeAllowed()) {
        const MovementController* walker = FPSWalkerComponent.get();
        const InputControl* input = InputComponent.get();
        // 1. Asked for by the melee button, or by fire on an empty gun that strikes instead.
        const bool asked = input->meleePress || (meleeIfNoAmmo && meleeSwingDelay == 0.0f && ammo == 0 &&
                                                 bulletsLeft == 0 && input->firePress);
        // 2. The strike begins.
        const bool offhandThrow = PlayerWeaponsComponent && PlayerWeaponsComponent->offhandThrowActive;
        const bool proneMoving = walker && walker->prone && walker->moving;
        if (asked && !meleeActive && t - shootStartTime > fireRate && t > lastMeleeTime + meleeAttackTime &&
            !offhandThrow && fireHoldMult == 0.0f && t > startTime + readyTimeAmt && !proneMoving &&
            !burstState)
            BeginOffhandStrike();
    }

    // 3. The strike ends after its time, whatever the player does meanwhile (looking down, say).
    if (t > lastMeleeTime + meleeAttackTime) {
        meleeActive = false;
        if (meleeBlendState && bulletsPerClip != bulletsToReload) {
            if (Animation* model = WeaponAnimationComponent.get()) {
                model->crossFade("Ready", kClipFade);
                (*model)["Ready"].setNormalizedTime(1.0f);
            }
            meleeBlendState = false;
        }
    }
}

bool WeaponBehavior::OffhandStrikeAllowed() const {
    const MovementController* walker = FPSWalkerComponent.get();
    const MouseLook* look = MouseLookComponent.get();
    if (!offhandMeleeAttack || !InputComponent || (walker && walker->holdingObject)) return false;
    // The strike is a blow ahead, not at the ground below.
    return (look ? look->inputY : 0.0f) > kDownwardMeleeLimit || allowDownwardMelee;
}

void WeaponBehavior::BeginOffhandStrike() {
    meleeActive = true;
    // The strike is not held back by the shot rhythm.
    nextFireTime = 0.0;
    lastFireTime = 0.0;
    lastMeleeTime = now();
    meleeBlendState = true;
    stopSequence("Reload");
    if (AimController* aim = IronsightsComponent.get()) aim->reloading = false;
    if (AudioSource* other = otherfx.get()) other->clip = nullptr;
    if (Animation* view = CameraAnimationComponent.get()) {
        if (view->has("Reload")) view->rewind("Reload");
        for (const char* name : {"CameraReloadAK47", "CameraReloadPistol", "CameraReloadMP5"})
            if (view->has(name)) view->rewind(name);
    }
    if (Animation* model = WeaponAnimationComponent.get()) {
        if (AnimationState* reload = model->state("Reload")) reload->setNormalizedTime(1.0f);
        if (AnimationState* fire = model->state("Fire")) fire->setNormalizedTime(1.0f);
    }
    Fire();
}

void WeaponBehavior::TriggerAndFireModes() {
    const InputControl* input = InputComponent.get();
    const bool fireHold = input && input->fireHold;

    // 1. What pulls the trigger: a completed release for bow and grenade, the fire button otherwise.
    const bool triggerOn = fireOnRelease ? (doReleaseFire && !waterFireState) : (fireHold && !meleeActive);

    if (!triggerOn) {
        // 2. Trigger let go: the next press may start a shot or a burst again.
        burstHold = false;
        semiState = false;
    } else if (semiAuto) {
        // 3.1 One shot per press.
        if (!semiState) {
            Fire();
            semiState = true;
        }
    } else if (burstFire) {
        // 3.2 A press starts a burst; the burst itself runs below.
        if (!burstState && !burstHold) {
            burstState = true;
            if (burstShotsFired < burstShots) burstHold = true;
        }
    } else {
        // 3.3 Automatic: the shot rhythm decides.
        Fire();
    }

    // 4. A running burst asks for a shot every frame until its shots are out.
    if (burstState && burstFire) {
        const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
        const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
        const Animation* pose = AnimationComponent.get();
        const AnimationState* rifle = pose ? pose->state("RifleSprinting") : nullptr;
        const bool lowered = rifle && rifle->normalizedTime() > kLoweredPose;
        // Lowering, reloading or switching ends the burst as its last shot does; it does not go on.
        const bool interrupted =
            !canShoot || reloading || switching || lowered || now() < startTime + readyTimeAmt;
        if (interrupted || burstShotsFired >= burstShots) {
            burstShotsFired = 0;
            burstState = false;
        } else {
            Fire();
        }
    }

    // 5. The weapon counts as shooting a moment past its last shot.
    if (now() - shootStartTime > kShootingLinger) shooting = false;
}
