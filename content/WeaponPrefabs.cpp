// The seven weapons of the game, put together from a shared body (model, clips, flash, pickup)
// and each weapon's own numbers and sounds.

#include "content/WeaponPrefabs.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/SceneContract.h"
#include "platform/kit/WeaponPickup.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/WeaponBehavior.h"

#include <string>

using namespace platform;
using save::WeaponSlot;

namespace content {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;

// ---- Clips ----

// The weapon lowered and turned aside for a sprint; held at either end, since the weapon plays it
// forwards into the pose and backwards out of it.
ClipPtr sprintPose(const std::string& name, Vector3 offset, Vector3 turn) {
    return AnimationClip::build(name, 0.5f)
        .clampForever()
        .smooth()
        .position(0.0f, {})
        .position(0.5f, offset)
        .rotation(0.0f, {})
        .rotation(0.5f, turn)
        .make();
}

// The kick of one shot: back and up at once, settling over the rest of the clip.
ClipPtr fireClip(float length, float kickBack, float kickUp) {
    return AnimationClip::build("Fire", length)
        .once()
        .position(0.0f, {})
        .position(length * 0.15f, {0, 0, -kickBack})
        .smooth()
        .position(length, {})
        .linear()
        .rotation(0.0f, {})
        .rotation(length * 0.15f, {-kickUp, 0, 0})
        .smooth()
        .rotation(length, {})
        .make();
}

// Brought up from below the view into the hands.
ClipPtr readyClip() {
    return AnimationClip::build("Ready", 0.5f)
        .once()
        .smooth()
        .position(0.0f, {0, -0.18f, -0.05f})
        .position(0.5f, {})
        .rotation(0.0f, {35, 0, 0})
        .rotation(0.5f, {})
        .make();
}

// Tipped down and over while the hands change the magazine (or load a shell), then back.
ClipPtr reloadClip(float length) {
    return AnimationClip::build("Reload", length)
        .once()
        .smooth()
        .position(0.0f, {})
        .position(length * 0.3f, {0.02f, -0.06f, 0})
        .position(length * 0.75f, {0.02f, -0.06f, 0})
        .position(length, {})
        .rotation(0.0f, {})
        .rotation(length * 0.3f, {15, -10, 30})
        .rotation(length * 0.75f, {15, -10, 30})
        .rotation(length, {})
        .make();
}

// The rest pose, which shell-by-shell loaders return to after a cancelled reload.
ClipPtr neutralClip() {
    return AnimationClip::build("Neutral", 0.3f).once().position(0.0f, {}).position(0.3f, {}).make();
}

// A quick jab with the weapon itself: any weapon can strike.
ClipPtr meleeClip() {
    return AnimationClip::build("Melee", 0.3f)
        .once()
        .smooth()
        .position(0.0f, {})
        .position(0.1f, {-0.05f, 0.02f, 0.12f})
        .position(0.3f, {})
        .rotation(0.0f, {})
        .rotation(0.1f, {-10, 20, -15})
        .rotation(0.3f, {})
        .make();
}

// The grenade drawn back over the shoulder and held there until the throw.
ClipPtr pullClip() {
    return AnimationClip::build("Pull", 0.4f)
        .clampForever()
        .smooth()
        .position(0.0f, {})
        .position(0.4f, {0.05f, 0.08f, -0.15f})
        .rotation(0.0f, {})
        .rotation(0.4f, {-40, 0, 10})
        .make();
}

ClipPtr cameraSway(const std::string& name, float length, Vector3 turn) {
    return AnimationClip::build(name, length)
        .once()
        .smooth()
        .rotation(0.0f, {})
        .rotation(length * 0.35f, turn)
        .rotation(length, {})
        .make();
}

// ---- Sounds ----

AudioClip crack(float seconds, float lowPass, std::uint64_t seed) {
    return synth::noise(seconds, synth::Envelope::percussive(seconds * 0.8f), seed, lowPass);
}

AudioClipPtr gunshot(const std::string& name, float seconds, float lowPass, float boomHz,
                     std::uint64_t seed) {
    return synth::finish(
        name, synth::normalize(synth::mix({crack(seconds, lowPass, seed),
                                           synth::sweep(boomHz, boomHz * 0.35f, seconds,
                                                        synth::Envelope::percussive(seconds * 0.9f))})));
}

AudioClipPtr click(const std::string& name, float hz) {
    return synth::finish(
        name, synth::normalize(
                  synth::mix({synth::tone(hz, 0.03f, synth::Envelope::percussive(0.02f), synth::Wave::Square),
                              crack(0.02f, 6000.0f, 11)}),
                  0.5f));
}

// Metal against metal at the given moments: magazines, bolts, slides.
AudioClipPtr mechanism(const std::string& name, const std::vector<float>& clacks, float hz,
                       std::uint64_t seed) {
    AudioClip sound = synth::silence(clacks.empty() ? 0.1f : clacks.back() + 0.1f);
    std::uint64_t next = seed;
    for (float at : clacks)
        sound = synth::overlay(
            std::move(sound),
            synth::mix({crack(0.06f, 5000.0f, next++),
                        synth::tone(hz, 0.05f, synth::Envelope::percussive(0.04f), synth::Wave::Triangle)}),
            at, 0.8f);
    return synth::finish(name, synth::normalize(std::move(sound), 0.7f));
}

AudioClipPtr whoosh(const std::string& name) {
    return synth::finish(
        name, synth::normalize(
                  synth::noise(0.25f, synth::Envelope::adsr(0.08f, 0.1f, 0.4f, 0.07f), 23, 1800.0f), 0.5f));
}

// ---- The shared body of a weapon ----

struct ModelShape {
    Vector3 body;         // receiver
    Vector3 barrel;       // barrel, in front of the receiver
    Vector3 grip;         // grip, under the receiver
    Color finish;         // the model's tint in full light
    Vector3 restPosition; // the model's place in the hands
};

struct WeaponParts {
    GameObject* object = nullptr;
    WeaponBehavior* weapon = nullptr;
    GameObject* model = nullptr;
    Animation* modelClips = nullptr;
};

MeshRenderer& addPart(Engine& engine, GameObject& model, const std::string& name, Vector3 size, Vector3 at,
                      Color tint) {
    GameObject& part = engine.createObject(name, &model.transform());
    part.transform().setLocalPosition(at);
    part.transform().setLocalScale(size);
    MeshRenderer& renderer = part.addComponent<MeshRenderer>();
    renderer.meshName = "Box";
    auto material = std::make_shared<Material>(name);
    material->setColor("_Color", tint);
    renderer.materials = {material}; // each part its own, so shading tints this weapon alone
    return renderer;
}

// The flash quad and its flare at the barrel's end, facing out of the barrel.
void addMuzzleFlash(Engine& engine, WeaponParts& parts, Vector3 tip) {
    GameObject& flash = engine.createObject("Muzzle Flash", &parts.model->transform());
    flash.transform().setLocalPosition(tip);
    Renderer& quad = flash.addComponent<Renderer>();
    quad.meshName = "MuzzleFlash";
    auto material = std::make_shared<Material>("MuzzleFlash");
    material->setColor("_TintColor", Color{1.0f, 0.86f, 0.55f, 0.45f});
    quad.materials = {material};
    Light& flare = flash.addComponent<Light>();
    flare.type = LightType::Point;
    flare.color = Color{1.0f, 0.78f, 0.45f, 1.0f};
    flare.intensity = 8.0f;
    flare.range = 6.0f;
    parts.weapon->muzzleFlash = flash.transform();
    parts.weapon->muzzleLightObj = &flash;
}

void addShellEject(Engine& engine, WeaponParts& parts, Vector3 at, int pool) {
    GameObject& port = engine.createObject("Shell Eject", &parts.model->transform());
    port.transform().setLocalPosition(at);
    parts.weapon->spawnShell = true;
    parts.weapon->shellRBPoolIndex = pool;
    parts.weapon->shellEjectPosition = port.transform();
    parts.weapon->shellEjectPositionZoom = port.transform();
}

// What the weapon leaves when dropped; its name tells the weapon's kind.
GameObject& addPickup(Engine& engine, GameObject& weaponObject, const std::string& name, WeaponSlot slot,
                      int ammoToAdd, const ModelShape& shape) {
    GameObject& pickup = engine.createObject(name, &weaponObject.transform());
    pickup.setTag(std::string(scene::kUsableTag));
    pickup.setActive(false);
    SphereCollider& reach = pickup.addComponent<SphereCollider>();
    reach.isTrigger = true;
    reach.radius = 0.4f;
    WeaponPickup& give = pickup.addComponent<WeaponPickup>();
    give.weaponNumber = save::slotIndex(slot);
    give.ammoToAdd = ammoToAdd;
    MeshRenderer& look = pickup.addComponent<MeshRenderer>();
    look.meshName = "Box";
    auto material = std::make_shared<Material>(name);
    material->setColor("_Color", shape.finish);
    look.materials = {material};
    return pickup;
}

WeaponParts makeWeapon(Engine& engine, Transform& holder, WeaponSlot slot, const std::string& pickupName,
                       const ModelShape& shape, bool pistolPose, float fireLength, float kickBack,
                       float kickUp, float reloadLength, int ammoToAdd) {
    WeaponParts parts;
    parts.object = &engine.createObject(std::string(save::weaponName(slot)), &holder);

    // The sprint pose belongs to the weapon object, so it adds to whatever the model plays.
    Animation& pose = parts.object->addComponent<Animation>();
    pose.playAutomatically = false;
    pose.addClip(sprintPose("RifleSprinting", {0.06f, -0.05f, 0.0f}, {20, -40, 15}));
    if (pistolPose) pose.addClip(sprintPose("PistolSprinting", {0.0f, -0.08f, 0.0f}, {45, -10, 0}));

    parts.model = &engine.createObject("Model", &parts.object->transform());
    parts.model->transform().setLocalPosition(shape.restPosition);
    parts.modelClips = &parts.model->addComponent<Animation>();
    parts.modelClips->playAutomatically = false;
    parts.modelClips->addClip(fireClip(fireLength, kickBack, kickUp));
    parts.modelClips->addClip(readyClip());
    parts.modelClips->addClip(reloadClip(reloadLength));
    parts.modelClips->addClip(neutralClip());
    parts.modelClips->addClip(meleeClip());

    const Color dark{shape.finish.r * 0.6f, shape.finish.g * 0.6f, shape.finish.b * 0.6f, 1.0f};
    addPart(engine, *parts.model, "Receiver", shape.body, {}, shape.finish);
    addPart(engine, *parts.model, "Barrel", shape.barrel,
            {0, shape.body.y * 0.2f, (shape.body.z + shape.barrel.z) * 0.5f}, dark);
    addPart(engine, *parts.model, "Grip", shape.grip,
            {0, -(shape.body.y + shape.grip.y) * 0.5f, -shape.body.z * 0.25f}, dark);

    parts.weapon = &parts.object->addComponent<WeaponBehavior>();
    WeaponBehavior& w = *parts.weapon;
    w.weaponNumber = save::slotIndex(slot);
    w.weaponMesh = parts.model;
    w.weaponDropObj = &addPickup(engine, *parts.object, pickupName, slot, ammoToAdd, shape);
    w.PistolSprintAnim = pistolPose;
    w.bulletMask = kWeaponShotLayers;
    w.offhandMeleeAttack = true;
    w.shadeWeapon = true;
    w.noammoSnd = click("EmptyClick", 1800.0f);
    w.meleeSnd = whoosh("MeleeSwing");
    return parts;
}

Vector3 barrelTip(const ModelShape& shape) {
    return {0, shape.body.y * 0.2f, shape.body.z * 0.5f + shape.barrel.z};
}

// ---- The weapons ----

GameObject& buildM1911(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.03f, 0.04f, 0.16f},
                           {0.02f, 0.02f, 0.04f},
                           {0.028f, 0.09f, 0.035f},
                           {0.55f, 0.56f, 0.6f, 1},
                           {0.0f, 0.0f, 0.05f}};
    WeaponParts parts = makeWeapon(engine, holder, WeaponSlot::M1911, "Pickup_M1911", shape, true, 0.25f,
                                   0.03f, 8.0f, 1.5f, 21);
    addMuzzleFlash(engine, parts, barrelTip(shape));
    addShellEject(engine, parts, {0.02f, 0.03f, 0.02f}, kPistolShellPool);
    WeaponBehavior& w = *parts.weapon;
    w.semiAuto = true;
    w.bulletsPerClip = 7;
    w.bulletsToReload = 7;
    w.bulletsLeft = 7;
    w.ammo = 35;
    w.maxAmmo = 140;
    w.damage = 25;
    w.force = 150;
    w.range = 80.0f;
    w.fireRate = 0.25f;
    w.shotSpread = 0.012f;
    w.reloadTime = 1.5f;
    w.readyTime = 0.45f;
    w.kickUp = 6.0f;
    w.kickSide = 1.5f;
    w.zoomFOV = 50.0f;
    w.zoomSensitivity = 0.6f;
    w.weaponZoomXPosition = -0.085f;
    w.fireSnd = gunshot("M1911Shot", 0.28f, 4200.0f, 170.0f, 101);
    w.reloadSnd = mechanism("M1911Reload", {0.2f, 0.8f, 1.25f}, 900.0f, 201);
    w.readySnd = mechanism("M1911Ready", {0.05f, 0.2f}, 1100.0f, 301);
    return *parts.object;
}

GameObject& buildShotgun(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.04f, 0.05f, 0.3f},
                           {0.025f, 0.025f, 0.4f},
                           {0.035f, 0.08f, 0.05f},
                           {0.35f, 0.25f, 0.18f, 1},
                           {0.0f, 0.0f, 0.1f}};
    WeaponParts parts = makeWeapon(engine, holder, WeaponSlot::Shotgun, "Pickup_Shotgun", shape, false, 0.6f,
                                   0.06f, 14.0f, 0.55f, 8);
    addMuzzleFlash(engine, parts, barrelTip(shape));
    addShellEject(engine, parts, {0.03f, 0.02f, 0.05f}, kShotgunShellPool);
    WeaponBehavior& w = *parts.weapon;
    // Pumped at its fire rate while the trigger is held, so automatic firing keeps shooting at a
    // zombie that stays under the aim.
    w.semiAuto = false;
    w.projectileCount = 8; // pellets
    w.bulletsPerClip = 6;
    w.bulletsToReload = 1; // shell by shell
    w.bulletsLeft = 6;
    w.ammo = 24;
    w.maxAmmo = 60;
    w.damage = 14;
    w.force = 120;
    w.range = 45.0f;
    w.fireRate = 0.9f;
    w.shotSpread = 0.07f;
    w.reloadTime = 0.55f;
    w.reloadLastTime = 0.65f;
    w.shellRldAnimSpeed = 0.7f;
    w.readyTime = 0.6f;
    w.kickUp = 14.0f;
    w.kickSide = 3.0f;
    w.shellEjectDelay = 0.45f; // the pump throws it out
    w.zoomFOV = 55.0f;
    w.fireSnd = gunshot("ShotgunShot", 0.55f, 2200.0f, 110.0f, 102);
    w.reloadSnd = mechanism("ShotgunShell", {0.1f}, 700.0f, 202);
    w.reloadLastSnd = mechanism("ShotgunPump", {0.1f, 0.35f}, 600.0f, 212);
    w.readySnd = mechanism("ShotgunReady", {0.05f, 0.3f}, 650.0f, 302);
    return *parts.object;
}

WeaponParts buildRifle(Engine& engine, Transform& holder, WeaponSlot slot, const std::string& pickupName,
                       const ModelShape& shape, int damage, float fireRate, float spread, float reloadTime,
                       float kickUp, std::uint64_t seed) {
    WeaponParts parts =
        makeWeapon(engine, holder, slot, pickupName, shape, false, 0.12f, 0.02f, 3.0f, reloadTime, 60);
    addMuzzleFlash(engine, parts, barrelTip(shape));
    addShellEject(engine, parts, {0.025f, 0.02f, 0.03f}, kRifleShellPool);
    WeaponBehavior& w = *parts.weapon;
    w.bulletsPerClip = 30;
    w.bulletsToReload = 30;
    w.bulletsLeft = 30;
    w.ammo = 90;
    w.maxAmmo = 300;
    w.damage = damage;
    w.fireRate = fireRate;
    w.shotSpread = spread;
    w.reloadTime = reloadTime;
    w.kickUp = kickUp;
    w.kickSide = kickUp * 0.4f;
    w.fireModeSelectable = true;
    w.useRecoilIncrease = true;
    const std::string name(save::weaponName(slot));
    w.fireSnd = gunshot(name + "Shot", 0.3f, 3500.0f, 140.0f, seed);
    w.reloadSnd = mechanism(name + "Reload", {0.3f, 1.0f, reloadTime - 0.35f}, 800.0f, seed + 100);
    w.readySnd = mechanism(name + "Ready", {0.05f, 0.25f}, 900.0f, seed + 200);
    return parts;
}

GameObject& buildMP5(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.035f, 0.05f, 0.25f},
                           {0.02f, 0.02f, 0.1f},
                           {0.03f, 0.08f, 0.04f},
                           {0.2f, 0.2f, 0.22f, 1},
                           {0.0f, 0.0f, 0.08f}};
    return *buildRifle(engine, holder, WeaponSlot::MP5, "Pickup_MP5", shape, 16, 0.075f, 0.02f, 1.9f, 3.0f,
                       103)
                .object;
}

GameObject& buildAK47(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.04f, 0.06f, 0.35f},
                           {0.022f, 0.022f, 0.3f},
                           {0.03f, 0.09f, 0.045f},
                           {0.45f, 0.3f, 0.15f, 1},
                           {0.0f, 0.0f, 0.12f}};
    WeaponParts parts =
        buildRifle(engine, holder, WeaponSlot::AK47, "Pickup_AK47", shape, 30, 0.1f, 0.025f, 2.2f, 5.0f, 104);
    parts.weapon->useViewClimb = true; // the heavy rifle climbs
    return *parts.object;
}

GameObject& buildM4(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.035f, 0.06f, 0.32f},
                           {0.02f, 0.02f, 0.28f},
                           {0.03f, 0.09f, 0.04f},
                           {0.18f, 0.18f, 0.16f, 1},
                           {0.0f, 0.0f, 0.12f}};
    WeaponParts parts =
        buildRifle(engine, holder, WeaponSlot::M4, "Pickup_M4", shape, 27, 0.085f, 0.018f, 2.0f, 4.0f, 105);
    parts.weapon->burstAndAuto = true; // single shot, three-round burst, automatic
    return *parts.object;
}

GameObject& buildSniper(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.04f, 0.06f, 0.45f},
                           {0.02f, 0.02f, 0.5f},
                           {0.03f, 0.09f, 0.045f},
                           {0.25f, 0.3f, 0.22f, 1},
                           {0.0f, 0.0f, 0.15f}};
    WeaponParts parts = makeWeapon(engine, holder, WeaponSlot::Sniper, "Pickup_Sniper", shape, false, 0.5f,
                                   0.05f, 10.0f, 2.6f, 10);
    addMuzzleFlash(engine, parts, barrelTip(shape));
    addShellEject(engine, parts, {0.03f, 0.03f, 0.04f}, kRifleShellPool);
    WeaponBehavior& w = *parts.weapon;
    // The bolt sets the pace (its fire rate), not the trigger: automatic firing keeps shooting.
    w.semiAuto = false;
    w.bulletsPerClip = 5;
    w.bulletsToReload = 5;
    w.bulletsLeft = 5;
    w.ammo = 20;
    w.maxAmmo = 50;
    w.damage = 120;
    w.force = 400;
    w.range = 300.0f;
    w.fireRate = 1.5f;
    w.shotSpread = 0.0f;
    w.reloadTime = 2.6f;
    w.readyTime = 0.8f;
    w.kickUp = 12.0f;
    w.kickSide = 2.0f;
    w.shellEjectDelay = 0.6f; // the bolt throws it out
    // The scope: a narrow view, slow look, and the model hidden behind the scope picture.
    w.zoomFOV = 15.0f;
    w.zoomSensitivity = 0.25f;
    w.showZoomedCrosshair = false;
    w.weaponZoomYPosition = 0.06f;
    w.fireSnd = gunshot("SniperShot", 0.7f, 5000.0f, 90.0f, 106);
    w.reloadSnd = mechanism("SniperReload", {0.3f, 1.1f, 2.2f}, 750.0f, 206);
    w.readySnd = mechanism("SniperReady", {0.1f, 0.45f}, 700.0f, 306);
    return *parts.object;
}

GameObject& buildFragGrenade(Engine& engine, Transform& holder) {
    const ModelShape shape{{0.06f, 0.07f, 0.06f},
                           {0.015f, 0.02f, 0.015f},
                           {0.02f, 0.03f, 0.02f},
                           {0.25f, 0.32f, 0.2f, 1},
                           {0.02f, -0.02f, 0.05f}};
    WeaponParts parts = makeWeapon(engine, holder, WeaponSlot::FragGrenade, "Pickup_Grenade", shape, false,
                                   0.4f, 0.0f, -30.0f, 0.5f, 1);
    parts.modelClips->addClip(pullClip());
    WeaponBehavior& w = *parts.weapon;
    // Pulled while fire is held, thrown on letting go; the stock is the grenades themselves.
    w.fireOnRelease = true;
    w.doReload = false;
    w.bulletsPerClip = 1;
    w.bulletsToReload = 1;
    w.bulletsLeft = 1;
    w.ammo = 3;
    w.maxAmmo = 10;
    w.projectilePoolIndex = kGrenadeProjectilePool;
    // Launch impulses for the level's 0.4 kg grenade. The grenade button holds the pin for a
    // moment only: even that short pull throws it some 15 m/s, well clear of the blast; a longer
    // offhand hold throws a little further.
    w.projectileForce = 2.0f;
    w.pullProjectileForce = true;
    w.minimumProjForce = 6.0f;
    w.projSpawnForward = 0.6f;
    w.projRotUp = 6.0f;
    w.projRotSide = 3.0f;
    w.fuseTime = 3.0f;
    w.fireRate = 0.6f;
    // Pull and release fit inside the grenade button's hold and its return to the weapon before.
    w.pullTime = 0.15f;
    w.releaseTime = 0.25f;
    w.maxHoldTime = 2.0f;
    w.useWeaponKick = false;
    w.useTracers = false;
    w.canZoom = false;
    w.offhandMeleeAttack = false;
    w.spawnShell = false;
    w.fireSnd = whoosh("GrenadeThrow");
    w.pullSnd = mechanism("GrenadePin", {0.05f, 0.15f}, 1500.0f, 307);
    w.readySnd = mechanism("GrenadeReady", {0.05f}, 1200.0f, 308);
    return *parts.object;
}

} // namespace

GameObject& buildWeapon(Engine& engine, WeaponSlot slot, Transform& holder) {
    Engine::BuildScope build(engine);
    GameObject* built = nullptr;
    switch (slot) {
    case WeaponSlot::M1911:
        built = &buildM1911(engine, holder);
        break;
    case WeaponSlot::Shotgun:
        built = &buildShotgun(engine, holder);
        break;
    case WeaponSlot::MP5:
        built = &buildMP5(engine, holder);
        break;
    case WeaponSlot::AK47:
        built = &buildAK47(engine, holder);
        break;
    case WeaponSlot::M4:
        built = &buildM4(engine, holder);
        break;
    case WeaponSlot::Sniper:
        built = &buildSniper(engine, holder);
        break;
    case WeaponSlot::FragGrenade:
        built = &buildFragGrenade(engine, holder);
        break;
    }
    if (!built) {
        // Not a slot of the weapon table: the pistol stands in, so the rig still has a weapon.
        log::error("WeaponPrefabs: no weapon for slot " + std::to_string(static_cast<int>(slot)) +
                   "; building the M1911");
        built = &buildM1911(engine, holder);
    }
    built->setActive(false); // the inventory draws it
    return *built;
}

std::vector<Ref<GameObject>> buildAllWeapons(Engine& engine, Transform& holder) {
    std::vector<Ref<GameObject>> order;
    for (std::size_t index = 0; index < save::weaponCount; ++index)
        order.emplace_back(&buildWeapon(engine, *save::weaponSlotAt(static_cast<int>(index)), holder));
    return order;
}

void addWeaponSoundSources(GameObject& holder) {
    // Element 0 plays the shots, 1 every other sound, 2 every second shot of automatic fire.
    for (int source = 0; source < 3; ++source)
        holder.addComponent<AudioSource>().playOnAwake = false;
}

void addWeaponCameraClips(Animation& cameraAnimation) {
    cameraAnimation.addClip(cameraSway("CameraReloadMP5", 1.9f, {4, 0, -6}));
    cameraAnimation.addClip(cameraSway("CameraReloadAK47", 2.2f, {5, 2, -8}));
    cameraAnimation.addClip(cameraSway("CameraReloadPistol", 1.5f, {3, 0, -4}));
    cameraAnimation.addClip(cameraSway("CameraReloadSingle", 0.55f, {2, 0, -3}));
    cameraAnimation.addClip(cameraSway("Reload", 1.5f, {3, 0, -4}));
    cameraAnimation.addClip(cameraSway("CameraSwitch", 0.3f, {4, 0, 0}));
    cameraAnimation.addClip(cameraSway("CameraMeleeSwingRight", 0.4f, {-3, 6, 4}));
    cameraAnimation.addClip(cameraSway("CameraMeleeSwingLeft", 0.4f, {-3, -6, -4}));
}

} // namespace content
