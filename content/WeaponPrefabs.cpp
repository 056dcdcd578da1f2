// The seven weapons of the game: a table with one entry per weapon (its body, magazine, firing,
// reload, zoom, throw and sounds), and the one build that puts an entry together.

#include "content/WeaponPrefabs.h"

#include "content/WeaponModels.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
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

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
            sound,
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

// ---- What a weapon is made of ----

// The muzzle flash's star across, metres.
constexpr float kFlashSize = 0.16f;

// The silhouette's parts are the weapon's own (WeaponModels); the table says where it is held.
struct ModelShape {
    Vector3 restPosition; // the model's place in the hands
};

// The model's "Fire" clip: how long the kick of one shot lasts, how far back and how far up.
struct FireKick {
    float length = 0.0f;
    float back = 0.0f;
    float up = 0.0f;
};

// The level's pool the casings come from; they leave at the model's shell port.
struct ShellPort {
    int pool = 0;
};

// The model, its clips and parts, what it drops, and what shows at the barrel and the port.
struct WeaponBody {
    ModelShape shape;
    bool pistolPose = false; // the pistol's own sprint pose, besides the rifle's
    FireKick fireKick;
    std::optional<float> reloadLength{}; // the model's "Reload" clip; none: as long as the reload
    bool pullClip = false;               // the grenade's "Pull", held over the shoulder until the throw
    int pickupAmmo = 0;                  // what the dropped pickup gives
    bool muzzleFlash = true;
    std::optional<ShellPort> shells{}; // none: no casings
};

// The weapon component's fields by their names; a field left out keeps the component's default.
struct Firing {
    std::optional<bool> semiAuto{}, fireModeSelectable{}, burstAndAuto{};
    std::optional<int> projectileCount{}; // pellets of one shot
    std::optional<int> damage{}, force{};
    std::optional<float> range{}, fireRate{}, shotSpread{};
    std::optional<float> kickUp{}, kickSide{};
    std::optional<bool> useRecoilIncrease{}, useViewClimb{}, useWeaponKick{}, useTracers{},
        offhandMeleeAttack{};
};

struct Magazine {
    int bulletsPerClip = 0;
    int bulletsToReload = 0; // all at once, or shell by shell
    int bulletsLeft = 0;
    int ammo = 0; // the reserve
    int maxAmmo = 0;
};

struct Reloading {
    std::optional<bool> doReload{};
    std::optional<float> reloadTime{}, reloadLastTime{}, shellRldAnimSpeed{}, readyTime{}, shellEjectDelay{};
};

struct Zooming {
    std::optional<bool> canZoom{}, showZoomedCrosshair{};
    std::optional<float> zoomFOV{}, zoomSensitivity{}, weaponZoomXPosition{}, weaponZoomYPosition{};
};

// A weapon pulled while fire is held and released on letting go: it throws a projectile.
struct Throwing {
    std::optional<bool> fireOnRelease{}, pullProjectileForce{};
    std::optional<int> projectilePoolIndex{};
    std::optional<float> projectileForce{}, minimumProjForce{}, projSpawnForward{}, projRotUp{},
        projRotSide{};
    std::optional<float> fuseTime{}, pullTime{}, releaseTime{}, maxHoldTime{};
};

// Synthesised sounds: a gunshot (a noise crack over a falling boom), a mechanism (metal on metal
// at the given moments) or the whoosh of a throw.
struct Gunshot {
    std::string_view name;
    float seconds = 0.0f;
    float lowPass = 0.0f;
    float boomHz = 0.0f;
    std::uint64_t seed = 0;
};
struct Mechanism {
    std::string_view name;
    std::vector<float> clacks;
    float hz = 0.0f;
    std::uint64_t seed = 0;
};
struct Whoosh {
    std::string_view name;
};
using Sound = std::variant<std::monostate, Gunshot, Mechanism, Whoosh>;

struct WeaponSounds {
    Sound fireSnd{}, reloadSnd{}, reloadLastSnd{}, readySnd{}, pullSnd{};
};

struct WeaponEntry {
    WeaponSlot slot;
    WeaponBody body{};
    Magazine magazine{};
    Firing firing{};
    Reloading reloading{};
    Zooming zooming{};
    Throwing throwing{};
    WeaponSounds sounds{};
};

// The three rifles share their kick, shell port, pickup and magazine.
const FireKick kRifleKick{.length = 0.12f, .back = 0.02f, .up = 3.0f};
const ShellPort kRifleShells{.pool = kRifleShellPool};
constexpr int kRiflePickupAmmo = 60;
const Magazine kRifleMagazine{
    .bulletsPerClip = 30, .bulletsToReload = 30, .bulletsLeft = 30, .ammo = 90, .maxAmmo = 300};

// ---- The weapons, by slot ----

// clang-format off
const std::array<WeaponEntry, save::weaponCount>& weaponTable() {
    static const std::array<WeaponEntry, save::weaponCount> table{{
        {
            .slot = WeaponSlot::M1911,
            .body = {.shape = {.restPosition = {0.0f, 0.035f, 0.09f}},
                     .pistolPose = true,
                     .fireKick = {.length = 0.25f, .back = 0.03f, .up = 8.0f},
                     .pickupAmmo = 21,
                     .shells = ShellPort{.pool = kPistolShellPool}},
            .magazine = {.bulletsPerClip = 7, .bulletsToReload = 7, .bulletsLeft = 7, .ammo = 35, .maxAmmo = 140},
            .firing = {.semiAuto = true, .damage = 25, .force = 150, .range = 80.0f, .fireRate = 0.25f,
                       .shotSpread = 0.012f, .kickUp = 6.0f, .kickSide = 1.5f},
            .reloading = {.reloadTime = 1.5f, .readyTime = 0.45f},
            .zooming = {.zoomFOV = 50.0f, .zoomSensitivity = 0.6f, .weaponZoomXPosition = -0.085f},
            .sounds = {.fireSnd = Gunshot{"M1911Shot", 0.28f, 4200.0f, 170.0f, 101},
                       .reloadSnd = Mechanism{"M1911Reload", {0.2f, 0.8f, 1.25f}, 900.0f, 201},
                       .readySnd = Mechanism{"M1911Ready", {0.05f, 0.2f}, 1100.0f, 301}},
        },
        {
            .slot = WeaponSlot::Shotgun,
            .body = {.shape = {.restPosition = {0.0f, 0.0f, 0.1f}},
                     .fireKick = {.length = 0.6f, .back = 0.06f, .up = 14.0f},
                     .pickupAmmo = 8,
                     .shells = ShellPort{.pool = kShotgunShellPool}},
            // Loaded shell by shell.
            .magazine = {.bulletsPerClip = 6, .bulletsToReload = 1, .bulletsLeft = 6, .ammo = 24, .maxAmmo = 60},
            // Pumped at its fire rate while the trigger is held, so automatic firing keeps shooting
            // at a zombie that stays under the aim.
            .firing = {.semiAuto = false, .projectileCount = 8, .damage = 14, .force = 120, .range = 45.0f,
                       .fireRate = 0.9f, .shotSpread = 0.07f, .kickUp = 14.0f, .kickSide = 3.0f},
            // The pump throws the shell out.
            .reloading = {.reloadTime = 0.55f, .reloadLastTime = 0.65f, .shellRldAnimSpeed = 0.7f,
                          .readyTime = 0.6f, .shellEjectDelay = 0.45f},
            .zooming = {.zoomFOV = 55.0f},
            .sounds = {.fireSnd = Gunshot{"ShotgunShot", 0.55f, 2200.0f, 110.0f, 102},
                       .reloadSnd = Mechanism{"ShotgunShell", {0.1f}, 700.0f, 202},
                       .reloadLastSnd = Mechanism{"ShotgunPump", {0.1f, 0.35f}, 600.0f, 212},
                       .readySnd = Mechanism{"ShotgunReady", {0.05f, 0.3f}, 650.0f, 302}},
        },
        {
            .slot = WeaponSlot::MP5,
            .body = {.shape = {.restPosition = {0.0f, 0.0f, 0.08f}},
                     .fireKick = kRifleKick,
                     .pickupAmmo = kRiflePickupAmmo, .shells = kRifleShells},
            .magazine = kRifleMagazine,
            .firing = {.fireModeSelectable = true, .damage = 16, .fireRate = 0.075f, .shotSpread = 0.02f,
                       .kickUp = 3.0f, .kickSide = 1.2f, .useRecoilIncrease = true},
            .reloading = {.reloadTime = 1.9f},
            .sounds = {.fireSnd = Gunshot{"MP5Shot", 0.3f, 3500.0f, 140.0f, 103},
                       .reloadSnd = Mechanism{"MP5Reload", {0.3f, 1.0f, 1.55f}, 800.0f, 203},
                       .readySnd = Mechanism{"MP5Ready", {0.05f, 0.25f}, 900.0f, 303}},
        },
        {
            .slot = WeaponSlot::AK47,
            .body = {.shape = {.restPosition = {0.0f, 0.0f, 0.12f}},
                     .fireKick = kRifleKick, .pickupAmmo = kRiflePickupAmmo,
                     .shells = kRifleShells},
            .magazine = kRifleMagazine,
            // The heavy rifle climbs.
            .firing = {.fireModeSelectable = true, .damage = 30, .fireRate = 0.1f, .shotSpread = 0.025f,
                       .kickUp = 5.0f, .kickSide = 2.0f, .useRecoilIncrease = true, .useViewClimb = true},
            .reloading = {.reloadTime = 2.2f},
            .sounds = {.fireSnd = Gunshot{"AK47Shot", 0.3f, 3500.0f, 140.0f, 104},
                       .reloadSnd = Mechanism{"AK47Reload", {0.3f, 1.0f, 1.85f}, 800.0f, 204},
                       .readySnd = Mechanism{"AK47Ready", {0.05f, 0.25f}, 900.0f, 304}},
        },
        {
            .slot = WeaponSlot::M4,
            .body = {.shape = {.restPosition = {0.0f, 0.0f, 0.12f}},
                     .fireKick = kRifleKick, .pickupAmmo = kRiflePickupAmmo,
                     .shells = kRifleShells},
            .magazine = kRifleMagazine,
            // Single shot, three-round burst and automatic.
            .firing = {.fireModeSelectable = true, .burstAndAuto = true, .damage = 27, .fireRate = 0.085f,
                       .shotSpread = 0.018f, .kickUp = 4.0f, .kickSide = 1.6f, .useRecoilIncrease = true},
            .reloading = {.reloadTime = 2.0f},
            .sounds = {.fireSnd = Gunshot{"M4Shot", 0.3f, 3500.0f, 140.0f, 105},
                       .reloadSnd = Mechanism{"M4Reload", {0.3f, 1.0f, 1.65f}, 800.0f, 205},
                       .readySnd = Mechanism{"M4Ready", {0.05f, 0.25f}, 900.0f, 305}},
        },
        {
            .slot = WeaponSlot::Sniper,
            .body = {.shape = {.restPosition = {0.0f, 0.0f, 0.15f}},
                     .fireKick = {.length = 0.5f, .back = 0.05f, .up = 10.0f},
                     .pickupAmmo = 10,
                     .shells = ShellPort{.pool = kRifleShellPool}},
            .magazine = {.bulletsPerClip = 5, .bulletsToReload = 5, .bulletsLeft = 5, .ammo = 20, .maxAmmo = 50},
            // The bolt sets the pace (its fire rate), not the trigger: automatic firing keeps shooting.
            .firing = {.semiAuto = false, .damage = 120, .force = 400, .range = 300.0f, .fireRate = 1.5f,
                       .shotSpread = 0.0f, .kickUp = 12.0f, .kickSide = 2.0f},
            // The bolt throws the shell out.
            .reloading = {.reloadTime = 2.6f, .readyTime = 0.8f, .shellEjectDelay = 0.6f},
            // The scope: a narrow view, slow look, and the model hidden behind the scope picture.
            .zooming = {.showZoomedCrosshair = false, .zoomFOV = 15.0f, .zoomSensitivity = 0.25f,
                        .weaponZoomYPosition = 0.06f},
            .sounds = {.fireSnd = Gunshot{"SniperShot", 0.7f, 5000.0f, 90.0f, 106},
                       .reloadSnd = Mechanism{"SniperReload", {0.3f, 1.1f, 2.2f}, 750.0f, 206},
                       .readySnd = Mechanism{"SniperReady", {0.1f, 0.45f}, 700.0f, 306}},
        },
        {
            .slot = WeaponSlot::FragGrenade,
            .body = {.shape = {.restPosition = {0.02f, -0.02f, 0.05f}},
                     .fireKick = {.length = 0.4f, .back = 0.0f, .up = -30.0f},
                     .reloadLength = 0.5f,
                     .pullClip = true,
                     .pickupAmmo = 1,
                     .muzzleFlash = false},
            // The stock is the grenades themselves.
            .magazine = {.bulletsPerClip = 1, .bulletsToReload = 1, .bulletsLeft = 1, .ammo = 3, .maxAmmo = 10},
            .firing = {.fireRate = 0.6f, .useWeaponKick = false, .useTracers = false, .offhandMeleeAttack = false},
            .reloading = {.doReload = false},
            .zooming = {.canZoom = false},
            // Pulled while fire is held, thrown on letting go. Launch impulses for the level's 0.4 kg
            // grenade: the grenade button holds the pin for a moment only, and even that short pull
            // throws it some 15 m/s, well clear of the blast; a longer offhand hold throws a little
            // further. Pull and release fit inside the grenade button's hold and its return to the
            // weapon before.
            .throwing = {.fireOnRelease = true, .pullProjectileForce = true,
                         .projectilePoolIndex = kGrenadeProjectilePool, .projectileForce = 2.0f,
                         .minimumProjForce = 6.0f, .projSpawnForward = 0.6f, .projRotUp = 6.0f, .projRotSide = 3.0f,
                         .fuseTime = 3.0f, .pullTime = 0.15f, .releaseTime = 0.25f, .maxHoldTime = 2.0f},
            .sounds = {.fireSnd = Whoosh{"GrenadeThrow"},
                       .readySnd = Mechanism{"GrenadeReady", {0.05f}, 1200.0f, 308},
                       .pullSnd = Mechanism{"GrenadePin", {0.05f, 0.15f}, 1500.0f, 307}},
        },
    }};
    return table;
}
// clang-format on

// ---- Putting a weapon together ----

struct WeaponParts {
    GameObject* object = nullptr;
    WeaponBehavior* weapon = nullptr;
    GameObject* model = nullptr;
    Animation* modelClips = nullptr;
};

// The flash star and its flare at the barrel's end, facing out of the barrel, a hand across.
void addMuzzleFlash(Engine& engine, WeaponParts& parts, Vector3 tip) {
    GameObject& flash = engine.createObject("Muzzle Flash", &parts.model->transform());
    flash.transform().setLocalPosition(tip);
    flash.transform().setLocalScale({kFlashSize, kFlashSize, kFlashSize});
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

void addShellEject(Engine& engine, WeaponParts& parts, Vector3 at, const ShellPort& port) {
    GameObject& eject = engine.createObject("Shell Eject", &parts.model->transform());
    eject.transform().setLocalPosition(at);
    parts.weapon->shellRBPoolIndex = port.pool;
    parts.weapon->shellEjectPosition = eject.transform();
    parts.weapon->shellEjectPositionZoom = eject.transform();
}

// What the weapon leaves when dropped; its name tells the weapon's kind.
GameObject& addPickup(Engine& engine, GameObject& weaponObject, WeaponSlot slot, int ammoToAdd) {
    const std::string name(save::weaponPickupName(slot));
    GameObject& pickup = engine.createObject(name, &weaponObject.transform());
    pickup.setTag(std::string(scene::kUsableTag));
    pickup.setActive(false);
    SphereCollider& reach = pickup.addComponent<SphereCollider>();
    reach.isTrigger = true;
    reach.radius = 0.4f;
    WeaponPickup& give = pickup.addComponent<WeaponPickup>();
    give.weaponNumber = save::slotIndex(slot);
    give.ammoToAdd = ammoToAdd;
    // On the ground it looks like what it gives.
    buildWeaponModel(engine, pickup, slot);
    return pickup;
}

// The weapon object with its sprint poses, the model with its clips and parts, the weapon
// component, the pickup, the flash and the shell port.
WeaponParts buildBody(Engine& engine, Transform& holder, const WeaponEntry& entry) {
    const WeaponSlot slot = entry.slot;
    const WeaponBody& body = entry.body;
    WeaponParts parts;
    parts.object = &engine.createObject(std::string(save::weaponName(slot)), &holder);

    // The sprint pose belongs to the weapon object, so it adds to whatever the model plays.
    Animation& pose = parts.object->addComponent<Animation>();
    pose.playAutomatically = false;
    pose.addClip(sprintPose("RifleSprinting", {0.06f, -0.05f, 0.0f}, {20, -40, 15}));
    if (body.pistolPose) pose.addClip(sprintPose("PistolSprinting", {0.0f, -0.08f, 0.0f}, {45, -10, 0}));

    const ModelShape& shape = body.shape;
    parts.model = &engine.createObject("Model", &parts.object->transform());
    parts.model->transform().setLocalPosition(shape.restPosition);
    parts.modelClips = &parts.model->addComponent<Animation>();
    parts.modelClips->playAutomatically = false;
    parts.modelClips->addClip(fireClip(body.fireKick.length, body.fireKick.back, body.fireKick.up));
    parts.modelClips->addClip(readyClip());
    parts.modelClips->addClip(
        reloadClip(body.reloadLength.value_or(entry.reloading.reloadTime.value_or(0.0f))));
    parts.modelClips->addClip(neutralClip());
    parts.modelClips->addClip(meleeClip());
    if (body.pullClip) parts.modelClips->addClip(pullClip());

    const WeaponModel silhouette = buildWeaponModel(engine, *parts.model, slot);

    parts.weapon = &parts.object->addComponent<WeaponBehavior>();
    WeaponBehavior& w = *parts.weapon;
    w.weaponNumber = save::slotIndex(slot);
    w.weaponMesh = parts.model;
    w.weaponDropObj = &addPickup(engine, *parts.object, slot, body.pickupAmmo);
    w.PistolSprintAnim = body.pistolPose;
    w.bulletMask = kWeaponShotLayers;
    w.offhandMeleeAttack = true; // any weapon strikes
    w.shadeWeapon = true;
    w.noammoSnd = click("EmptyClick", 1800.0f);
    w.meleeSnd = whoosh("MeleeSwing");
    if (body.muzzleFlash) addMuzzleFlash(engine, parts, silhouette.muzzle);
    w.spawnShell = body.shells.has_value();
    if (body.shells) addShellEject(engine, parts, silhouette.shellPort, *body.shells);
    return parts;
}

template <class T>
void setGiven(T& field, const std::optional<T>& value) {
    if (value) field = *value;
}

void applyNumbers(WeaponBehavior& w, const WeaponEntry& entry) {
    const Magazine& m = entry.magazine;
    w.bulletsPerClip = m.bulletsPerClip;
    w.bulletsToReload = m.bulletsToReload;
    w.bulletsLeft = m.bulletsLeft;
    w.ammo = m.ammo;
    w.maxAmmo = m.maxAmmo;

    const Firing& f = entry.firing;
    setGiven(w.semiAuto, f.semiAuto);
    setGiven(w.fireModeSelectable, f.fireModeSelectable);
    setGiven(w.burstAndAuto, f.burstAndAuto);
    setGiven(w.projectileCount, f.projectileCount);
    setGiven(w.damage, f.damage);
    setGiven(w.force, f.force);
    setGiven(w.range, f.range);
    setGiven(w.fireRate, f.fireRate);
    setGiven(w.shotSpread, f.shotSpread);
    setGiven(w.kickUp, f.kickUp);
    setGiven(w.kickSide, f.kickSide);
    setGiven(w.useRecoilIncrease, f.useRecoilIncrease);
    setGiven(w.useViewClimb, f.useViewClimb);
    setGiven(w.useWeaponKick, f.useWeaponKick);
    setGiven(w.useTracers, f.useTracers);
    setGiven(w.offhandMeleeAttack, f.offhandMeleeAttack);

    const Reloading& r = entry.reloading;
    setGiven(w.doReload, r.doReload);
    setGiven(w.reloadTime, r.reloadTime);
    setGiven(w.reloadLastTime, r.reloadLastTime);
    setGiven(w.shellRldAnimSpeed, r.shellRldAnimSpeed);
    setGiven(w.readyTime, r.readyTime);
    setGiven(w.shellEjectDelay, r.shellEjectDelay);

    const Zooming& z = entry.zooming;
    setGiven(w.canZoom, z.canZoom);
    setGiven(w.showZoomedCrosshair, z.showZoomedCrosshair);
    setGiven(w.zoomFOV, z.zoomFOV);
    setGiven(w.zoomSensitivity, z.zoomSensitivity);
    setGiven(w.weaponZoomXPosition, z.weaponZoomXPosition);
    setGiven(w.weaponZoomYPosition, z.weaponZoomYPosition);

    const Throwing& t = entry.throwing;
    setGiven(w.fireOnRelease, t.fireOnRelease);
    setGiven(w.pullProjectileForce, t.pullProjectileForce);
    setGiven(w.projectilePoolIndex, t.projectilePoolIndex);
    setGiven(w.projectileForce, t.projectileForce);
    setGiven(w.minimumProjForce, t.minimumProjForce);
    setGiven(w.projSpawnForward, t.projSpawnForward);
    setGiven(w.projRotUp, t.projRotUp);
    setGiven(w.projRotSide, t.projRotSide);
    setGiven(w.fuseTime, t.fuseTime);
    setGiven(w.pullTime, t.pullTime);
    setGiven(w.releaseTime, t.releaseTime);
    setGiven(w.maxHoldTime, t.maxHoldTime);
}

// Each sound of the table is made once per run, whatever the number of levels building it.
AudioClipPtr synthesise(const Sound& sound) {
    const auto once = [](std::string_view name, const ClipCache::Recipe& recipe) {
        return ClipCache::shared().get("weapon/" + std::string(name), recipe);
    };
    if (const auto* shot = std::get_if<Gunshot>(&sound))
        return once(shot->name, [&] {
            return gunshot(std::string(shot->name), shot->seconds, shot->lowPass, shot->boomHz, shot->seed);
        });
    if (const auto* parts = std::get_if<Mechanism>(&sound))
        return once(parts->name, [&] {
            return mechanism(std::string(parts->name), parts->clacks, parts->hz, parts->seed);
        });
    if (const auto* throwSound = std::get_if<Whoosh>(&sound))
        return once(throwSound->name, [&] { return whoosh(std::string(throwSound->name)); });
    return nullptr;
}

void applySounds(WeaponBehavior& w, const WeaponSounds& sounds) {
    w.fireSnd = synthesise(sounds.fireSnd);
    w.reloadSnd = synthesise(sounds.reloadSnd);
    w.reloadLastSnd = synthesise(sounds.reloadLastSnd);
    w.readySnd = synthesise(sounds.readySnd);
    w.pullSnd = synthesise(sounds.pullSnd);
}

GameObject& buildEntry(Engine& engine, Transform& holder, const WeaponEntry& entry) {
    WeaponParts parts = buildBody(engine, holder, entry);
    applyNumbers(*parts.weapon, entry);
    applySounds(*parts.weapon, entry.sounds);
    return *parts.object;
}

} // namespace

GameObject& buildWeapon(Engine& engine, WeaponSlot slot, Transform& holder) {
    Engine::BuildScope build(engine);
    const auto index = static_cast<std::size_t>(save::slotIndex(slot));
    const auto& table = weaponTable();
    GameObject* built = nullptr;
    if (index < table.size()) {
        built = &buildEntry(engine, holder, table[index]);
    } else {
        // Not a slot of the weapon table: the pistol stands in, so the rig still has a weapon.
        log::error("WeaponPrefabs: no weapon for slot " + std::to_string(static_cast<int>(slot)) +
                   "; building the M1911");
        built = &buildEntry(engine, holder, table[save::slotIndex(WeaponSlot::M1911)]);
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
