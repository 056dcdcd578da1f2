// How the weapon in hand looks and sounds: the aim ray, the third-person model, shading, the
// shot origin, the ammunition display, the sprint pose, sound pitch, flash and light fades, gun
// angles, the flashlight, and the model's roll in the late frame step.

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BobController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HudText.h"
#include "platform/kit/MovementController.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

#include <algorithm>

using namespace platform;

namespace {
// How far along the aim ray the look direction is taken.
constexpr float kLookPointDistance = 20.0f;
// The model nearly vanishes in third-person view; the body's own weapon shows instead.
constexpr float kThirdPersonScale = 0.001f;
// Melee weapons and empty hands park the ammunition numbers aside.
constexpr float kMeleeAmmoOffset = 5.0f;
constexpr float kGunAngleSmoothTime = 0.14f;
} // namespace

// ---- P1. Aim ray ----

void WeaponBehavior::UpdateAimRay() {
    Transform* self = myTransform.get();
    Transform* camera = mainCamTransform.get();
    if (!self || !camera) return;
    // Shots leave along the holder's aim, which sway and pivot turn away from the view.
    const Transform* aim = self->parent() ? self->parent() : self;
    weaponRay = Ray{camera->position(), aim->forward()};
    weaponLookDirection = (weaponRay.point(kLookPointDistance) - camera->position()).normalized();
}

// ---- P2. Third-person model ----

void WeaponBehavior::UpdateThirdPersonModel() {
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    GameObject* model = weaponMesh.get();
    const bool animated = model && model->getComponent<Animation>();
    if (thirdPerson) {
        if (!thirdpersonState) {
            if (animated)
                model->transform().setLocalScale({kThirdPersonScale, kThirdPersonScale, kThirdPersonScale});
            thirdpersonState = true;
        }
    } else if (thirdpersonState) {
        if (animated) model->transform().setLocalScale(initialWeaponMeshScale);
        thirdpersonState = false;
    }
}

// ---- P3. Model shading ----

void WeaponBehavior::UpdateModelShading() {
    const float rate = smoothedFrameTime() * 5.0f;
    const auto tintTowards = [&](Color target) {
        smoothedColor = Color::lerp(smoothedColor, target, rate);
        for (const MaterialPtr& material : materialList)
            if (material) material->setColor("_Color", smoothedColor);
    };

    if (shadeWeapon) {
        if (sunLightObj && now() > lastUpdate + updateInterval) {
            if (Transform* camera = mainCamTransform.get())
                litPos = camera->position() + camera->up() * -0.25f;
            if (!manualShadingMode) shaded = SunBlocked();
            lastUpdate = now();
        }
        if (shaded && smoothedColor.r > shadeColor.r) tintTowards(shadeColor);
        // Channels run 0 to 1, so this eases back to full light in every unshaded frame.
        if (!shaded && smoothedColor.r < 255.0f) tintTowards(Color::white());
    } else if (smoothedColor.r < 255.0f) {
        tintTowards(Color::white());
        shaded = false;
    }
}

bool WeaponBehavior::SunBlocked() {
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    Transform* sun = sunLightObj.get();
    if (!physics || !sun) return false;
    const Vector3 toSun = sun->position() - litPos;
    const float distance = toSun.magnitude();
    if (!(distance > 0.0f)) return false;
    // Pickups and trigger zones cast no shadow.
    return physics->raycast(litPos, toSun, distance, bulletMask, TriggerHits::Ignore).has_value();
}

// ---- P4. Shot origin ----

void WeaponBehavior::UpdateShotOrigin() {
    if (shotOrigin) {
        origin = shotOrigin->position();
    } else if (Transform* flash = muzzleFlash.get()) {
        // A little behind the muzzle, so a shot with the barrel in a wall still leaves this side.
        origin = flash->position() - flash->forward() * shotOriginDist;
        // Also straightens the random turn a shot gave the flash, one frame later.
        flash->setLocalRotation(Quaternion::identity());
    }
}

// ---- P5. Ammunition display ----

void WeaponBehavior::UpdateAmmoDisplay() {
    HudText* texts[2] = {AmmoText1.get(), AmmoText2.size() > 1 ? AmmoText2[1].get() : nullptr};
    const bool gun = meleeSwingDelay == 0.0f && !unarmed;
    for (HudText* text : texts) {
        if (!text) continue;
        text->ammoGui = bulletsLeft;
        text->ammoGui2 = ammo;
        if (gun) {
            text->horizontalOffsetAmt = text->horizontalOffset;
            text->verticalOffsetAmt = text->verticalOffset;
            text->showMags = doReload;
        } else {
            text->horizontalOffsetAmt = kMeleeAmmoOffset;
            text->verticalOffsetAmt = kMeleeAmmoOffset;
        }
    }
}

// ---- P6. Sprint pose clips ----

void WeaponBehavior::UpdateSprintPose() {
    const MovementController* walker = FPSWalkerComponent.get();
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool leavePose = canShoot || !walker || walker->hideWeapon || walker->crouched ||
                           (walker->midPos < walker->standingCamHeight && walker->proneRisen) || reloading ||
                           walker->cancelSprint || !walker->moving;
    const float clipSpeed = PistolSprintAnim ? 4.0f : 2.0f;
    Animation* animation = AnimationComponent.get();

    if (leavePose) {
        if (!sprintAnimState) return;
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now();
        if (animation) {
            AnimationState& pose = (*animation)[sprintPoseClip()];
            if (pose.normalizedTime() > 1.0f) pose.setNormalizedTime(1.0f);
            pose.speed = -clipSpeed; // the lowering plays back out
            animation->crossFade(sprintPoseClip(), kClipFade);
        }
        sprintAnimState = false;
    } else {
        if (sprintAnimState) return;
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now();
        if (animation) {
            AnimationState& pose = (*animation)[sprintPoseClip()];
            if (pose.normalizedTime() < 0.0f) pose.setNormalizedTime(0.0f);
            pose.speed = clipSpeed;
            animation->crossFade(sprintPoseClip(), kClipFade);
        }
        sprintAnimState = true;
    }
}

// ---- P7. Sound pitch ----

void WeaponBehavior::UpdateSoundPitch() {
    // Bullet time slows the weapon's sounds with everything else.
    const float timeScale = engine().time().timeScale();
    if (AudioSource* other = otherfx.get()) other->pitch = timeScale;
    float shotPitch = firePitch * timeScale;
    if (AudioSource* fire = firefx.get()) {
        fire->pitch = shotPitch;
        shotPitch = fire->pitch;
    }
    if (AudioSource* first = autoFireAsource1.get()) first->pitch = shotPitch;
    if (AudioSource* second = autoFireAsource2.get()) second->pitch = shotPitch;
}

// ---- P8. Flash and light fades ----

void WeaponBehavior::FadeMuzzleFlash() {
    if (!FPSPlayerComponent || !(FPSPlayerComponent->hitPoints > 0.0f)) return;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    Renderer* flash = muzzleRendererComponent.get();

    if (!muzzleFlash || thirdPerson) {
        if (muzzleFlash && flash) flash->setEnabled(false);
    } else if (flash && flash->enabled()) {
        if (muzzleFlashColor.a > 0.0f) {
            muzzleFlashColor.a = std::max(muzzleFlashColor.a - muzzleFlashReduction * frameTime(), 0.0f);
            if (Material* material = flash->material()) material->setColor("_TintColor", muzzleFlashColor);
        } else {
            flash->setEnabled(false);
        }
    }

    Light* light = muzzleLightComponent.get();
    if (muzzleLightObj && !thirdPerson && light && light->enabled()) {
        // The flare holds for a moment after the shot, then dies quickly.
        if (light->intensity > 0.0f && now() - shootStartTime > muzzleLightDelay)
            light->intensity -= muzzleLightReduction * frameTime();
        if (light->intensity <= 0.0f) light->setEnabled(false);
    }
}

// ---- P9. Gun angles ----

void WeaponBehavior::EaseGunAngles() {
    const float step = smoothedFrameTime();
    if (!(step > 0.0f) || unarmed) return;
    gunAngles.x =
        math::smoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, kGunAngleSmoothTime, step);
    gunAngles.y =
        math::smoothDampAngle(gunAngles.y, gunAnglesTarget.y, gunAngleVel.y, kGunAngleSmoothTime, step);
    gunAngles.z =
        math::smoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, kGunAngleSmoothTime, step);
    if (Transform* self = myTransform.get()) self->setLocalEulerAngles(gunAngles);
}

// ---- P10. Flashlight ----

void WeaponBehavior::UpdateFlashlight() {
    if (!useLight) return;

    if (Light* beam = spot.get())
        if (Transform* base = lightBaseObj.get()) {
            Quaternion facing = base->rotation();
            if (flipLightFacing) facing = facing * Quaternion::angleAxis(180.0f, Vector3::up());
            beam->transform().setRotation(facing);
        }

    const InputControl* input = InputComponent.get();
    if (!input) return;
    if (input->flashlightPress || (useZoomSwitch && input->zoomPress)) {
        PlayClick(noammoSnd);
        lightOn = !lightOn;
        SetLightParts(lightOn);
    }
}

// ---- P11. Weapon roll: the late frame step ----

void WeaponBehavior::lateUpdate() {
    WeaponRoll();
}

void WeaponBehavior::WeaponRoll() {
    const Time& time = engine().time();
    if (!doWeaponRoll || !(time.timeScale() > 0.0f) || !(time.deltaTime() > 0.0f)) return;
    GameObject* model = weaponMesh.get();
    if (!model) return;

    const MovementController* walker = FPSWalkerComponent.get();
    const AimController* aim = IronsightsComponent.get();
    const FPSPlayer* player = FPSPlayerComponent.get();
    const bool zoomed = player && player->zoomed;
    const bool canBackstab = player && player->canBackstab;
    const bool reloading = aim && aim->reloading;
    const float smoothed = smoothedFrameTime();

    // 1. How much the bob rolls the weapon.
    if (walker && walker->canRun)
        rollBobAmt = sprintRollBob;
    else if (zoomed && !reloading && meleeSwingDelay == 0.0f)
        rollBobAmt = zoomRollBob;
    else
        rollBobAmt = walkRollBob;

    // 2. A blocking blade returns faster.
    rollSmoothSpeedAmt = meleeSwingDelay != 0.0f && zoomed ? 0.2f : rollSmoothSpeed;

    // 3. The roll target: level right after a shot, else the block or backstab tilt.
    if (now() <= shootStartTime + fireRate)
        weapRollAmt = 0.0f;
    else if (zoomIsBlock && zoomed)
        weapRollAmt = canBackstab ? backstabRoll : blockRoll;
    else
        weapRollAmt = canBackstab ? backstabRoll : 0.0f;

    // 4. Strafing leans the weapon.
    strafeSmoothed = math::lerp(strafeSmoothed, walker ? walker->inputX : 0.0f, smoothed * 7.0f);

    // 5. How far the model's roll is from its target.
    rollNeutralAngle =
        math::deltaAngle(initialRollAngle + weapRollAmt, model->transform().localEulerAngles().z);

    // 6. Per-frame amounts are tuned at 60 frames a second.
    const float d = smoothed * 60.0f;

    if (!zoomed || zoomIsBlock) {
        // 7. Sway, strafe and bob add their lean to the return.
        const float side = aim ? aim->side : 0.0f;
        const BobController* bob = aim ? aim->BobComponent.get() : nullptr;
        const float dampOrg = bob ? bob->dampOrg : 0.0f;
        const float target = d * rollNeutralAngle * rollSmoothSpeedAmt + d * side * rollSwayAmt -
                             d * strafeSmoothed * strafeRoll + d * dampOrg * -2.5f * rollBobAmt;
        rollRot = math::smoothDampAngle(rollRot, target, rollVel, smoothed, time.deltaTime());
    } else {
        // 8. Aiming down the sights: only the return, and the model slides back into place.
        rollRot = math::smoothDampAngle(rollRot, d * rollNeutralAngle * rollSmoothSpeedAmt, rollVel, smoothed,
                                        time.deltaTime());
        Transform& mesh = model->transform();
        mesh.setLocalPosition(
            Vector3::moveTowards(mesh.localPosition(), weaponMeshInitalPos, smoothed * 0.05f));
    }

    // 9. Turn about the barrel. `rollNeutralAngle` is the roll past the target, so the turn takes
    // it back: about the barrel's axis as seen from the player, which is the muzzle's backward axis.
    Transform* pivot = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
    if (pivot) model->transform().rotateAround(pivot->position(), -pivot->forward(), rollRot);
}
