// Shots and strikes: the automatic-firing ray, the gates of a shot, its sound on the audio clock,
// the muzzle flash, the shot sequence with its spread, and what a hit does.

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/AimController.h"
#include "platform/kit/ArrowProjectile.h"
#include "platform/kit/BodyModel.h"
#include "platform/kit/BreakableProp.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/ExplosiveProp.h"
#include "platform/kit/FallingFruit.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/LandMine.h"
#include "platform/kit/LimbDamage.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/SceneContract.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/HudTextureElement.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

#include <cmath>

using namespace platform;

namespace {
// Layers whose objects take a weapon's damage: zombie colliders, breakable props, the level's props.
constexpr int kZombieLayer = scene::kNpcLayer;
constexpr int kPropLayer = 1;
constexpr int kDefaultLayer = 0;
// A strike begun while sprinting waits for the weapon to come up first.
constexpr double kSprintStrikeWait = 0.15;
// Shots are aimed from the chest, this far above the player's feet.
constexpr float kChestHeight = 0.8f;
// With nothing on the aim ray the shot aims at a point this far out.
constexpr float kFallbackAimDistance = 20.0f;
// A shot's gate: the next shot may leave no sooner than this share of `fireRate`.
constexpr double kRateShare = 0.8;
// The melee sweep's sphere against the player's capsule radius.
constexpr float kSweepRadiusShare = 0.3f;
// Pushes on loose bodies are tuned against the physics step: force / (step × 600).
constexpr float kPushScale = 600.0f;
// The spread shrinks crouched, and more down the sights in single shot.
constexpr float kCrouchSpread = 0.75f;
// An arrow stays hidden this long when it would flash in front of a close camera.
constexpr float kArrowHiddenSeconds = 0.2f;
constexpr float kCloseNearClip = 0.1f;
constexpr float kSpinningBodyLimit = 10.0f;
constexpr float kGrenadeFuseExtra = 0.2f;
constexpr float kSwingRightViewSpeed = 1.7f;
constexpr float kSwingLeftViewSpeed = 1.6f;
constexpr float kSwingFade = 0.1f;
constexpr float kMuzzleLightIntensity = 8.0f;
// With automatic firing the pistol fires on its own like a machine pistol, the sniper rifle slower.
constexpr float kAutomaticSniperFireRate = 1.5f;
constexpr float kAutomaticPistolFireRate = 0.2f;
} // namespace

// ---- Automatic firing ----

void WeaponBehavior::WeaponAutomaticallyFiringRaycast() {
    // 1. Bow and grenade are never fired automatically.
    InputControl* input = InputComponent.get();
    if (!input || !input->AutomaticFiring) return;
    if (isKind(kBowPickup) || isKind(kGrenadePickup)) return;

    // 2. The aim point's ray, against what rays meet by default.
    bool target = false;
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    // Without an aim point (the scene sets it) nothing is on the ray.
    GameObject* start = input->AutomaticFiringRaycastStartPoint.get();
    if (start && physics) {
        const Transform& from = start->transform();
        if (std::optional<RaycastHit> hit = physics->raycast(from.position(), from.forward(), range))
            if (GameObject* object = hit->gameObject) {
                // 3. A zombie (tagged at its root) or an explosive barrel.
                target = object->transform().root().gameObject().compareTag(scene::kFleshTag) ||
                         object->name() == "ExplosiveBarrel";
            }
    }

    // 4. The hit marker stands in for the crosshair while the weapon fires by itself, in every frame
    // a target is on the ray: the player takes the marker down 0.3 s after each hit, which with a
    // slow gun would leave no reticle at all between shots. The crosshair comes back only when the
    // target goes (or on the first ray after a draw), so that otherwise the player's own rules (no
    // crosshair down the sniper's scope, its return 0.2 s after zooming out) keep their say.
    const bool targetWent = !target && (!autoFireTargetShown_ || *autoFireTargetShown_);
    if (target || targetWent) {
        FPSPlayer* player = FPSPlayerComponent.get();
        if (player && player->hitmarkerGuiTexture) player->hitmarkerGuiTexture->setEnabled(target);
        if (player && player->CrosshairGuiTexture) player->CrosshairGuiTexture->setEnabled(!target);
    }
    autoFireTargetShown_ = target;
    input->fireHold = target;
}

void WeaponBehavior::AdjustForAutomaticFiring() {
    if (isKind(kSniperPickup)) {
        fireRate = kAutomaticSniperFireRate;
    } else if (isKind(kPistolPickup)) {
        semiAuto = false;
        burstFire = false;
        fireModeSelectable = true;
        burstAndAuto = true;
        fireRate = kAutomaticPistolFireRate;
    }
}

// ---- May a shot leave now? ----

void WeaponBehavior::Fire() {
    const Time& clock = engine().time();
    MovementController* walker = FPSWalkerComponent.get();
    AimController* aim = IronsightsComponent.get();
    const bool reloading = aim && aim->reloading;
    const bool shellLoader = bulletsToReload != bulletsPerClip;
    const float t = now();

    // 1. Something to fire, and one shot per press in single shot.
    if (!meleeActive) {
        if (doReload && bulletsLeft < 1) return;
        if (!doReload && ammo < 1) return;
        if (semiAuto && semiState) return;
    }

    // 2. Not while the view swings round the player.
    if (CameraControlComponent && CameraControlComponent->rotating) return;

    // 3. Under water most weapons only click, once per press.
    const bool underWater = walker && walker->holdingBreath;
    if (underWater && !meleeActive && (!fireableUnderwater || (walker && walker->lowerGunForSwim))) {
        if (cantFireState) {
            PlayClick(noammoSnd);
            waterFireState = true;
            cantFireState = false;
        }
        return;
    }

    // 4. A reload holds the shot, except a shell reload that has loaded enough and finished a step.
    if ((shellLoader || reloading) && !meleeActive && (doReload || ammo < 1)) {
        if (reloading || !shellLoader || bulletsLeft < 1) {
            const bool interrupts = reloading && shellLoader && bulletsLeft >= 2 * bulletsToReload &&
                                    t > reloadEndTime + reloadTime;
            if (!interrupts) return;
        }
    }

    // 5. The weapon is up and in hand; a release shot and a strike go anyway.
    const bool released = doReleaseFire || meleeActive;
    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    if (!(canShoot && !switching) && !released) return;

    // 6. Just out of a sprint the weapon still comes up.
    if (t <= recoveryTime + recoveryTimeAmt && !released) return;

    // 7. Not while drawing.
    if (!(t > startTime + readyTimeAmt)) return;

    // 8. The shot rhythm runs on the audio clock.
    const double audioNow = clock.audioTime();
    const double rate = static_cast<double>(fireRate);
    if (audioNow < lastFireTime + rate * kRateShare) return;

    // 9. After a pause the rhythm starts again from now.
    if (audioNow > lastFireTime + firingPauseMinimumTime) nextFireTime = audioNow;

    // 10. In bullet time the game clock also holds the rate.
    if (clock.timeScale() < 1.0f && !(t >= shootStartTime + fireRate)) return;

    // 11. A shot leaves up to `schedulingTime` ahead of its sound.
    if (!(audioNow > nextFireTime - schedulingTime)) return;

    // 12. The shot fires.
    // 12.1 Each shot sounds a little different.
    firePitch = engine().random().range(0.96f, 1.0f);

    // 12.2 Its sound: the strike's swish, or the shot on the next free shot source.
    if (meleeActive) {
        if (AudioSource* fire = firefx.get()) {
            fire->clip = meleeSnd;
            if (meleeSnd) fire->playOneShot(meleeSnd, soundVolume());
        }
        silentShots = true;
    } else {
        if (clock.timeScale() == 1.0f) {
            PlayerAltAutoFireSources(nextFireTime);
        } else if (AudioSource* fire = firefx.get()) {
            fire->clip = fireSnd;
            if (fireSnd) fire->playOneShot(fireSnd, soundVolume());
        }
        silentShots = initialSilentShots;
    }

    // 12.3 The next shot's moment on the audio clock.
    lastFireTime = nextFireTime;
    nextFireTime += rate;

    // 12.4 A shot into a shell reload starts its count afresh.
    if (shellLoader) {
        reloadStartTime = -16.0f;
        bulletsReloaded = 0;
        reloadEndTime = -16.0f;
        reloadLastStartTime = -16.0f;
    }

    // 12.5 One shot sequence at a time; the shot ends any reload.
    stopSequence("FireOneShot");
    startSequence("FireOneShot");
    stopSequence("Reload");
    if (aim) aim->reloading = false;
    if (AudioSource* other = otherfx.get()) other->clip = nullptr;

    // 12.6 A gun's flash, its spent shell, and the string of fire grows.
    if (meleeSwingDelay == 0.0f && !meleeActive) {
        if (!(CameraControlComponent && CameraControlComponent->thirdPersonActive)) MuzzFlash();
        if (spawnShell) startSequence("SpawnShell");
        ++bulletsJustFired;
    }

    // 12.7 The weapon is shooting from now (not while the player carries something), and a
    // bow's or grenade's armed release is spent.
    if (!(walker && walker->holdingObject)) {
        shootStartTime = t;
        shooting = true;
        doReleaseFire = false;
    }
}

// ---- Shot sound on the audio clock ----

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    // Two sources take turns, so a shot's tail is not cut off by the next one.
    if (AudioSource* fire = firefx.get()) fire->clip = fireSnd;
    if (AudioSource* second = autoFireAsource2.get()) second->clip = fireSnd;
    AudioSource* next = curAutofireAsource ? autoFireAsource1.get() : autoFireAsource2.get();
    if (next) {
        next->volume = soundVolume();
        if (fireSnd) next->playScheduled(playTime);
    }
    curAutofireAsource = !curAutofireAsource;
}

// ---- Muzzle flash ----

void WeaponBehavior::MuzzFlash() {
    // 1. Only a weapon with a flash shows one.
    Transform* flash = muzzleFlash.get();
    if (!flash) return;
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    Random& random = engine().random();

    // 2. Above water the flare lights the surroundings.
    if (!underWater && muzzleLightObj)
        if (Light* light = muzzleLightComponent.get()) {
            light->setEnabled(true);
            light->intensity = kMuzzleLightIntensity;
        }

    // 3. Under water the flash takes the water's colour.
    if (underWater && PlayerWeaponsComponent) {
        const Color water = PlayerWeaponsComponent->waterMuzzleFlashColor;
        muzzleFlashColor.r = water.r;
        muzzleFlashColor.g = water.g;
        muzzleFlashColor.b = water.b;
    } else {
        muzzleFlashColor.r = muzzleFlashColor.g = muzzleFlashColor.b = 1.0f;
    }
    muzzleFlashColor.a = random.range(0.4f, 0.5f);

    // 4.–6. Every flash turned differently, so a string of fire does not repeat one picture.
    Renderer* renderer = muzzleRendererComponent.get();
    if (renderer)
        if (Material* material = renderer->material()) material->setColor("_TintColor", muzzleFlashColor);
    Vector3 angles = flash->localEulerAngles();
    angles.z = random.range(0.0f, 360.0f);
    flash->setLocalEulerAngles(angles);
    if (renderer) renderer->setEnabled(true);
}

// ---- The shot sequence ----

Sequence WeaponBehavior::FireOneShot() {
    // What this shot is, fixed when it leaves: a strike may run out its time while its sweep waits.
    const bool strike = meleeActive;
    const bool gunShot = meleeSwingDelay == 0.0f && !strike;
    const MovementController* walker = FPSWalkerComponent.get();

    // 1. A strike begun while sprinting waits for the weapon to come up.
    if (strike && walker && walker->sprintActive) co_await wait(kSprintStrikeWait);

    // 2. Nothing is hit yet by this shot.
    hitCount = 0;

    if (gunShot) {
        // 3. The gun kicks and takes one round.
        if (useWeaponKick) {
            if (Animation* model = WeaponAnimationComponent.get()) {
                model->rewind("Fire");
                (*model)["Fire"].speed = fireAnimSpeed;
                model->crossFade("Fire", fireAnimFadeSpeed);
            }
            WeaponKick();
        }
        if (doReload)
            --bulletsLeft;
        else
            --ammo;
        if (burstFire) ++burstShotsFired;
    } else {
        // 4. A swing, right or left in turn; the strike always comes from the left.
        Animation* model = WeaponAnimationComponent.get();
        Animation* view = CameraAnimationComponent.get();
        const auto play = [](Animation* clips, const char* name, float speed, float fade) {
            if (!clips || !clips->has(name)) return; // a weapon without swing clips still strikes
            clips->rewind(name);
            (*clips)[name].speed = speed;
            clips->crossFade(name, fade);
        };
        const bool canBackstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
        if ((swingSide || canBackstab) && !strike) {
            play(view, "CameraMeleeSwingRight", kSwingRightViewSpeed, kClipFade);
            play(model, "MeleeSwingRight", fireAnimSpeed, kSwingFade);
            swingSide = false;
        } else {
            play(view, "CameraMeleeSwingLeft", kSwingLeftViewSpeed, kClipFade);
            if (!strike) {
                play(model, "MeleeSwingLeft", fireAnimSpeed, kSwingFade);
                swingSide = true;
            } else {
                play(model, "Melee", meleeAnimSpeed, kSwingFade);
            }
        }
        if (strike)
            co_await wait(offhandMeleeDelay);
        else
            co_await wait(meleeSwingDelay);
    }

    // 5. Each pellet aims, then strikes, casts or launches.
    for (int pellet = 0; pellet < projectileCount; ++pellet) {
        ShotGeometry shot;
        if (!AimPellet(shot)) co_return;

        // 7. A strike or a ray weapon casts; a projectile weapon launches.
        if (projectilePoolIndex == 0 || strike) {
            if (strike || meleeSwingDelay != 0.0f) {
                // 8.2 The strike's sweep counts as the strike even past its time.
                const bool wasActive = meleeActive;
                meleeActive = strike;
                MeleeSweep(shot);
                meleeActive = wasActive;
                if (strike) co_return; // one sweep per strike
            } else {
                GunRay(shot);
            }
        } else {
            LaunchProjectile(shot);
        }
    }
    // 10. The shot is over once every pellet has gone.
}

bool WeaponBehavior::AimPellet(ShotGeometry& shot) {
    Transform* camera = mainCamTransform.get();
    GameObject* playerObject = playerObj.get();
    if (!camera || !playerObject) return false;
    PhysicsWorld* physics = engine().service<PhysicsWorld>();

    // 6. The pellet's spread, and where it would land seen from the chest (for third-person shots).
    direction = SprayDirection();
    shot.camera = camera->position();
    shot.forward = camera->forward();
    shot.thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const Transform& body = playerObject->transform();
    shot.chest = body.position() + body.up() * kChestHeight;
    const float d = (shot.chest - shot.camera).magnitude();
    const Vector3 aimAlong = shot.forward + direction;
    Vector3 target = shot.camera + aimAlong * kFallbackAimDistance;
    if (physics)
        if (std::optional<RaycastHit> hit =
                physics->raycast(shot.camera + shot.forward * d, aimAlong, range, bulletMask))
            target = hit->point;
    lookDirection = (target - shot.chest).normalized();
    return true;
}

void WeaponBehavior::GunRay(const ShotGeometry& shot) {
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!physics) return;
    const bool dzAiming = MouseLookComponent && MouseLookComponent->dzAiming;

    // 8.1 From the eye in first person, from the chest in third person.
    if (!shot.thirdPerson) {
        const Vector3 along = dzAiming ? weaponLookDirection + direction : direction;
        if (std::optional<RaycastHit> hit = physics->raycast(shot.camera, along, range, bulletMask))
            HitObject(*hit, weaponLookDirection + direction, false);
    } else if (std::optional<RaycastHit> hit =
                   physics->raycast(shot.chest, lookDirection, range, bulletMask)) {
        const Ref<GameObject> first = hit->gameObject;
        const Vector3 surface = hit->point;
        HitObject(*hit, lookDirection, false);
        // Through the water's surface the shot still reaches what is under it.
        if (first && first->compareTag("Water"))
            if (std::optional<RaycastHit> under = physics->raycast(surface, direction, range, liquidMask))
                HitObject(*under, lookDirection, true);
    }

    if (!useTracers) return;
    ImpactEffects* effects = WeaponEffectsComponent.get();
    if (!effects) return;
    if (!shot.thirdPerson) {
        Transform* camera = mainCamTransform.get();
        const Vector3 start = shot.camera + camera->right() * tracerOffset.x + camera->up() * tracerOffset.y +
                              shot.forward * smokeForward + weaponLookDirection * tracerOffset.z;
        effects->BulletTracers(weaponLookDirection + direction, start, tracerDist, tracerSwimDist, true);
    } else if (VisibleBodyComponent && VisibleBodyComponent->weaponMesh) {
        const Transform& mesh = VisibleBodyComponent->weaponMesh->transform();
        // The body's weapon points where the chest aims.
        effects->BulletTracers(lookDirection, mesh.position() + mesh.up() * 0.2f, tracerDist, tracerSwimDist,
                               true);
    }
}

void WeaponBehavior::MeleeSweep(const ShotGeometry& shot) {
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!physics) return;
    const MovementController* walker = FPSWalkerComponent.get();
    const float heightMod = walker ? walker->playerHeightMod : 0.0f;

    // 8.2 A sphere swept ahead, then a thin ray if the sphere found nothing.
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    const float radius = capsule ? kSweepRadiusShare * capsule->radius : 0.0f;
    Vector3 along;
    float sweepLength = 0.0f;
    float rayLength = 0.0f;
    Vector3 attack;
    if (!shot.thirdPerson) {
        along = weaponLookDirection + direction;
        sweepLength = rangeAmt + rangeAmt * heightMod * 0.5f;
        rayLength = rangeAmt;
        attack = direction;
    } else {
        const float zoomDistance = CameraControlComponent ? CameraControlComponent->zoomDistance : 0.0f;
        along = shot.forward;
        sweepLength = rangeAmt + zoomDistance + rangeAmt * heightMod * 0.5f;
        rayLength = rangeAmt + zoomDistance;
        attack = shot.forward;
    }
    std::optional<RaycastHit> hit = physics->sphereCast(shot.camera, radius, along, sweepLength, bulletMask);
    if (!hit) hit = physics->raycast(shot.camera, along, rayLength, bulletMask);
    if (hit) HitObject(*hit, attack, false);
}

void WeaponBehavior::LaunchProjectile(const ShotGeometry& shot) {
    ObjectPool* pool = ObjectPool::instance(engine(), levelPool_);
    if (!pool) return;
    const bool dzAiming = MouseLookComponent && MouseLookComponent->dzAiming;
    Random& random = engine().random();

    // 9.1–9.2 Just ahead of the eye, or of the body in third person.
    const float spawnDistance = dzAiming ? 0.5f : projSpawnForward;
    Vector3 position;
    Quaternion rotation;
    if (!shot.thirdPerson) {
        const Transform& camera = *mainCamTransform;
        position = shot.camera + shot.forward * spawnDistance;
        rotation = camera.rotation();
    } else {
        const Transform& body = playerObj->transform();
        position = body.position() + body.forward() * spawnDistance + body.up() * kChestHeight;
        rotation = body.rotation();
    }

    // 9.3 The projectile must not hit the thrower.
    projectile = pool->SpawnPooledObj(projectilePoolIndex, position, rotation);
    GameObject* launched = projectile.get();
    if (!launched) return;
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (Collider* collider = launched->getComponent<Collider>(); collider && physics && FPSWalkerComponent)
        if (CapsuleCollider* own = FPSWalkerComponent->capsule.get())
            physics->ignoreCollision(*collider, *own);

    // 9.4 An arrow's damage and push grow with the pull.
    if (ArrowProjectile* arrow = launched->getComponent<ArrowProjectile>()) {
        arrow->InitializeProjectile();
        arrow->damageAddAmt = fireHoldMult * arrow->damageAdd;
        // projectileForce × fireHoldMult / projectileForce, without the 0 ÷ 0 of a weapon with no force.
        arrow->velFactor = fireHoldMult;
        arrow->objectPoolIndex = projectilePoolIndex;
        const float nearClip = CameraControlComponent ? CameraControlComponent->nearClipPlane : 1.0f;
        arrow->visibleDelay =
            (nearClip < kCloseNearClip || shot.thirdPerson) && !dzAiming ? kArrowHiddenSeconds : 0.0f;
    }

    // 9.5–9.8 The throw.
    projBody = launched->getComponent<Rigidbody>();
    if (Rigidbody* body = projBody.get()) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
        projectileForceAmt =
            pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
        body->addForce((shot.thirdPerson ? lookDirection : direction) * projectileForceAmt,
                       ForceMode::Impulse);
        if (projRotUp > 0.0f || projRotSide > 0.0f) {
            body->maxAngularVelocity = kSpinningBodyLimit;
            body->addRelativeTorque(Vector3{0, 1, 0} * random.range(projRotSide, 1.5f * projRotSide));
            body->addRelativeTorque(Vector3{1, 0, 0} * random.range(projRotUp, 1.5f * projRotUp));
        }
    }

    // 9.9 A long pull leaves less fuse.
    if (GrenadeProjectile* grenade = launched->getComponent<GrenadeProjectile>())
        grenade->fuseTimeAmt = fuseTime * (1.0f - fireHoldMult) + kGrenadeFuseExtra;

    // 9.10 Further pellets of the shot get no hold bonus.
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
}

// ---- Spread ----

Vector3 WeaponBehavior::SprayDirection() {
    const MovementController* walker = FPSWalkerComponent.get();
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool singleShot = fireModeSelectable && semiAuto;

    // 1.–3. Tighter crouched, down the sights, and in single shot.
    const float crouch = walker && walker->crouched ? kCrouchSpread : 1.0f;
    float base = 0.0f;
    if (zoomed && meleeSwingDelay == 0.0f)
        base = singleShot ? shotSpread / 5.0f : shotSpread / 3.0f;
    else
        base = singleShot ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = crouch * base;

    // 4. A long string of fire spreads wider.
    float factor = 1.0f;
    if (useRecoilIncrease) {
        factor = bulletsJustFired <= shotsBeforeRecoil
                     ? kRecoilFloor
                     : std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                                1.2f / aimDirRecoilIncrease);
    }

    // 5.–6. A square of that half-width at unit distance ahead of the weapon.
    Random& random = engine().random();
    const float u1 = random.value();
    const float u2 = random.value();
    const float half = factor * shotSpreadAmt;
    const Vector3 local{half * (1.0f - 2.0f * u1), half * (1.0f - 2.0f * u2), 1.0f};
    const Transform* self = myTransform.get();
    return self ? self->transformDirection(local) : local;
}

// ---- What a hit does ----

void WeaponBehavior::HitObject(const RaycastHit& hit, Vector3 directionArg, bool isSecondCast) {
    // 1. Loose bodies are pushed.
    if (Rigidbody* body = hit.rigidbody; body && body->useGravity)
        body->addForceAtPosition(
            directionArg * (static_cast<float>(force) / (engine().time().fixedDeltaTime() * kPushScale)),
            hit.point);

    // 2. A strike deals the offhand damage, a shot the weapon's own.
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);

    // 3. Damage by what was hit.
    GameObject* object =
        hit.gameObject ? hit.gameObject : (hit.collider ? &hit.collider->gameObject() : nullptr);
    if (!object) return;
    const Ref<GameObject> hitObject = object;
    const Vector3 attackerPos = mainCamTransform ? mainCamTransform->position() : Vector3::zero();
    FPSPlayer* player = FPSPlayerComponent.get();
    const auto hitMarker = [&] {
        if (player) player->UpdateHitTime();
    };
    const auto damageProp = [&](DamageableProp* prop) {
        if (!prop) return false;
        prop->ApplyDamage(damageAmt);
        hitMarker();
        return true;
    };
    switch (object->layer()) {
    case kZombieLayer:
        if (NpcDamageReceiver* zombie = object->getComponent<NpcDamageReceiver>()) {
            zombie->ApplyDamage(damageAmt, directionArg, attackerPos, myTransform.get(), true, false, nullptr,
                                0.0f);
            hitMarker();
        }
        // A collider that is both the zombie and one of its parts takes the hit twice.
        if (hitObject)
            if (LimbDamage* limb = object->getComponent<LimbDamage>()) {
                limb->ApplyDamage(damageAmt, directionArg, attackerPos, myTransform.get(), true, false);
                hitMarker();
            }
        break;
    case kPropLayer:
        damageProp(object->getComponent<BreakableProp>());
        break;
    case kDefaultLayer:
        damageProp(object->getComponent<FallingFruit>());
        if (hitObject)
            damageProp(object->getComponent<BreakableProp>()) ||
                damageProp(object->getComponent<ExplosiveProp>()) ||
                damageProp(object->getComponent<LandMine>());
        break;
    default:
        break;
    }

    // 4. What the liquid ray meets shows nothing.
    if (isSecondCast || !hitObject) return;

    // 5.–7. One blood burst per shot, however many pellets hit flesh; marks on everything else.
    const bool meleeAttack = meleeSwingDelay != 0.0f || meleeActive;
    ImpactEffects* effects = WeaponEffectsComponent.get();
    Collider* collider = hit.collider;
    if (hitObject->compareTag(scene::kFleshTag)) {
        ++hitCount;
        if (hitCount == 1 && effects)
            effects->ImpactEffect(collider, hit.point, false, meleeAttack, hit.normal);
        return;
    }
    if (!effects) return;
    effects->ImpactEffect(collider, hit.point, false, meleeAttack, hit.normal);
    if (!(collider && collider->isTrigger)) effects->BulletMarks(hit, meleeAttack);
}
