// Reloading (whole magazines or shell by shell), spent shells and the kick of a shot.

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BodyModel.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/ShellCasing.h"
#include "platform/kit/WeaponPivotController.h"
#include "platform/physics/Rigidbody.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "weapons/WeaponBehavior.h"

#include <cmath>

using namespace platform;

namespace {
// A strong push of the stick while sprinting keeps the weapon lowered.
constexpr float kHardSprintInput = 0.75f;
// Rifles of these numbers (AK-style) load with the long camera move.
constexpr int kLongReloadWeapons[] = {5, 6, 7};
// Recoil: how much harder the kick is from the hip, and harder still crouched on the move.
constexpr float kHipKick = 1.75f;
constexpr float kCrouchMovingKick = 2.75f;
constexpr float kHipRoll = 0.5f;
constexpr float kKickBlend = 0.1f;
constexpr float kProneClimb = 0.5f;
// Shells from the third-person body's weapon are sized for that model.
constexpr float kLargeShell = 3.0f;
constexpr float kThirdPersonLargeShellScale = 0.75f;
constexpr float kThirdPersonShellScale = 2.0f;
constexpr float kThirdPersonShellForce = 1.5f;
} // namespace

// ---- The movement's reload while sprinting ----

bool WeaponBehavior::CheckForReload() {
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool fireHold = InputComponent && InputComponent->fireHold;
    if (reloading || ammo < 1 || !doReload || bulletsLeft >= bulletsPerClip ||
        now() - shootStartTime <= fireRate || fireHold)
        return false;
    sprintReloadState = true;
    startSequence("Reload");
    return true;
}

// ---- Reload ----

Sequence WeaponBehavior::Reload() {
    MovementController* walker = FPSWalkerComponent.get();

    // 1. Not during a strike, nor in a level's opening seconds.
    if (meleeActive || engine().time().timeSinceLevelLoad() <= kLevelOpeningSeconds) co_return;
    // 2. Not while sprinting hard, unless the sprint gives way or reloads itself.
    if (walker && walker->sprintActive &&
        (std::abs(horizontal) > kHardSprintInput || std::abs(vertical) > kHardSprintInput) &&
        !walker->cancelSprint && !walker->sprintReload)
        co_return;
    // 3. Not with the weapon away, nor without rounds to load.
    if ((walker && walker->hideWeapon) || ammo < 1) co_return;

    // 4. Reloading takes the weapon down from the eye.
    if (FPSPlayer* player = FPSPlayerComponent.get()) player->zoomed = false;

    // 5. A magazine change sounds and moves as one.
    const bool magazine = bulletsToReload == bulletsPerClip;
    if (magazine) {
        if (AudioSource* other = otherfx.get()) {
            other->volume = soundVolume();
            other->clip = reloadSnd;
            if (reloadSnd) other->play();
        }
        if (Animation* view = CameraAnimationComponent.get()) {
            const char* move = "CameraReloadMP5";
            if (PistolSprintAnim)
                move = "CameraReloadPistol";
            else
                for (int number : kLongReloadWeapons)
                    if (weaponNumber == number) move = "CameraReloadAK47";
            view->rewind(move);
            (*view)[move].speed = 1.0f;
            view->crossFade(move, kClipFade);
        }
        if (Animation* model = WeaponAnimationComponent.get()) {
            model->rewind("Reload");
            (*model)["Reload"].speed = reloadAnimSpeed;
            model->crossFade("Reload", kClipFade);
        }
    }

    // 6. The reload is under way: the aim knows, and a running burst ends.
    if (AimController* aim = IronsightsComponent.get()) aim->reloading = true;
    reloadStartTime = now();
    burstState = false;
    burstShotsFired = 0;

    // 7. The first shell goes in at once; a magazine and every further shell take `reloadTime`.
    if (magazine || bulletsReloaded > 0) co_await wait(reloadTime);

    LoadReloadStep();
}

void WeaponBehavior::LoadReloadStep() {
    AimController* aim = IronsightsComponent.get();

    // 8. What the magazine lacks.
    bulletsNeeded = bulletsPerClip - bulletsLeft;

    // 9. A magazine: as full as the reserve allows.
    if (bulletsToReload == bulletsPerClip) {
        if (aim) aim->reloading = false;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        return;
    }

    // 10. One step of shells.
    if (bulletsNeeded < bulletsToReload) {
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
            bulletsReloaded += bulletsToReload;
        }
    } else if (ammo < bulletsToReload) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsToReload;
        bulletsLeft += bulletsToReload;
        bulletsReloaded += bulletsToReload;
    }

    // 11. Already full: the reload is over.
    if (bulletsNeeded < 1) {
        if (aim) aim->reloading = false;
        bulletsReloaded = 0;
        return;
    }

    // 12. The next step (it ends at once when the reserve is empty).
    startSequence("Reload");

    // 13. More steps follow, or this was the last one.
    AudioSource* other = otherfx.get();
    Animation* model = WeaponAnimationComponent.get();
    if (bulletsToReload < bulletsNeeded && ammo > 0) {
        if (other) other->clip = reloadSnd;
        if (model) (*model)["Reload"].speed = shellRldAnimSpeed;
    } else {
        if (other) other->clip = reloadLastSnd;
        if (model) (*model)["Reload"].speed = 1.0f;
        reloadLastStartTime = now();
        if (aim) aim->reloading = false;
    }

    // 14. Each shell sounds a little different, and slows with bullet time.
    if (other) {
        const float timeScale = engine().time().timeScale();
        other->volume = soundVolume();
        other->pitch = engine().random().range(0.95f * timeScale, timeScale);
        if (other->clip && other->volume > 0.0f) other->playOneShot(other->clip, 1.0f / other->volume);
    }

    // 15. Each shell's clip plays from its start, on the model and the view.
    if (model) {
        model->rewind("Reload");
        model->crossFade("Reload", kClipFade);
    }
    if (Animation* view = CameraAnimationComponent.get()) {
        view->rewind("CameraReloadSingle");
        (*view)["CameraReloadSingle"].speed = 1.0f;
        view->crossFade("CameraReloadSingle", kClipFade);
    }

    // 16. This shell is in.
    reloadEndTime = now();
}

// ---- Spent shells ----

Sequence WeaponBehavior::SpawnShell() {
    // 1. A pump or a bolt throws the shell out a moment after the shot.
    if (shellEjectDelay > 0.0f) co_await wait(shellEjectDelay);

    // 2. Out of the body's weapon in third person, else the port of the weapon in hand.
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool deadzoneZooming = WeaponPivotComponent && WeaponPivotComponent->deadzoneZooming;
    if (thirdPerson) {
        GameObject* bodyWeapon = VisibleBodyComponent ? VisibleBodyComponent->weaponMesh.get() : nullptr;
        shellEjectPos = bodyWeapon ? &bodyWeapon->transform() : nullptr;
    } else if (shellEjectPositionZoom && zoomed && !deadzoneZooming) {
        shellEjectPos = shellEjectPositionZoom;
    } else {
        shellEjectPos = shellEjectPosition;
    }
    Transform* port = shellEjectPos.get();
    ObjectPool* pool = ObjectPool::instance(engine(), levelPool_);
    if (!port || !pool) co_return;

    // 3. A casing from the level's pool, at the port.
    shell = pool->SpawnPooledObj(shellRBPoolIndex, port->position(), port->rotation());
    GameObject* casingObject = shell.get();
    if (!casingObject) co_return;

    // 4. The casing learns who threw it.
    Rigidbody* casingBody = casingObject->getComponent<Rigidbody>();
    if (ShellCasing* casing = casingObject->getComponent<ShellCasing>()) {
        casing->playerObj = playerObj;
        casing->dzAiming = MouseLookComponent && MouseLookComponent->dzAiming;
        casing->PlayerRigidbodyComponent = playerObj ? playerObj->getComponent<Rigidbody>() : nullptr;
        casing->WeaponBehaviorComponent = this;
        casing->RigidbodyComponent = casingBody;
        casing->FPSPlayerComponent = FPSPlayerComponent.get();
        casing->gunObj = &gameObject();
        casing->RBPoolIndex = shellRBPoolIndex;
    }
    if (shellEjectPosition) casingObject->transform().setParent(shellEjectPosition->parent());

    // 5. The body's weapon is drawn at another scale.
    Vector3 scale = shellScale;
    if (thirdPerson)
        scale =
            shellScale * (shellScale.x > kLargeShell ? kThirdPersonLargeShellScale : kThirdPersonShellScale);
    casingObject->transform().setLocalScale(scale);

    // 6. Out to the side, up and a little forward, never twice the same.
    Random& random = engine().random();
    const float u1 = random.value();
    const float u2 = random.value();
    const float u3 = random.value();
    shellEjectDirection = {shellSide * (0.7f + 0.4f * u1), shellUp * (0.6f + 0.5f * u2),
                           shellForward * (0.4f + 0.2f * u3)};

    // 7. The casing is thrown out along that direction.
    if (casingBody) {
        float push = shellForce;
        if (thirdPerson && shellScale.x <= kLargeShell) push *= kThirdPersonShellForce;
        const Vector3 worldDirection =
            myTransform ? myTransform->transformDirection(shellEjectDirection) : shellEjectDirection;
        casingBody->addForce(worldDirection * push, ForceMode::Impulse);
    }

    // 8. From here the casing looks after itself: its flight, its landing sound, its return.
    if (ShellCasing* casing = casingObject->getComponent<ShellCasing>()) casing->InitializeShell();
}

// ---- Recoil ----

void WeaponBehavior::WeaponKick() {
    // 1. No kick in third-person view.
    if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return;
    const MovementController* walker = FPSWalkerComponent.get();
    MouseLook* look = MouseLookComponent.get();
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool prone = walker && walker->prone;
    const bool dzAiming = look && look->dzAiming;
    Random& random = engine().random();

    // 2. A gun held to the eye (or lying down) kicks least; from the hip more, crouched on the move most.
    if ((zoomed || prone) && meleeSwingDelay == 0.0f) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        kickRollAmt = kHipRoll * kickRoll;
        const bool crouchedMoving = walker && walker->crouched && (horizontal != 0.0f || vertical != 0.0f);
        const float factor = crouchedMoving ? kCrouchMovingKick : kHipKick;
        kickUpAmt = kickUp * factor;
        kickSideAmt = kickSide * factor;
    }

    // 3. The kick sideways and up, at random within its amounts.
    const float side = random.range(-2.0f * kickSideAmt, 2.0f * kickSideAmt);
    const float up = random.range(1.5f * kickUpAmt, 2.0f * kickUpAmt);

    // 4. The roll goes either way.
    if (!dzAiming) {
        const float r = random.value();
        const float roll = r > 0.5f ? random.range(0.5f * kickRollAmt, kickRollAmt)
                                    : random.range(-kickRollAmt, -0.5f * kickRollAmt);
        randZkick = 1.5f * roll;
    }

    // 5. The view jerks up and aside.
    if (Transform* camera = mainCamTransform.get()) {
        const Vector3 angles = camera->localEulerAngles();
        kickRotation = Quaternion::euler(angles.x - up, angles.y - side, angles.z);
        camera->setLocalRotation(Quaternion::slerp(camera->localRotation(), kickRotation, kKickBlend));
    }

    // 6. The aim climbs, more and more in a long string of fire.
    if (!useViewClimb || dzAiming || !look) return;
    float m = 1.0f;
    if (useRecoilIncrease) {
        if (prone)
            m = kProneClimb;
        else if (bulletsJustFired <= shotsBeforeRecoil)
            m = kRecoilFloor;
        else
            m = std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                         1.2f / viewKickIncrease);
    }
    if (viewClimbUp > 0.0f)
        look->recoilY += up * 0.125f * viewClimbUp * (useRecoilIncrease ? m / 6.0f : 1.0f);
    if (viewClimbSide > 0.0f || viewClimbRight > 0.0f)
        look->recoilX +=
            (viewClimbRight + side * 0.25f * viewClimbSide) * (useRecoilIncrease ? m * 0.5f : 1.0f);
}
