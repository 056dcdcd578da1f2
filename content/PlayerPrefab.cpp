// The player's rig, his HUD and his in-level panels, put together as the levels hold them.

#include "content/PlayerPrefab.h"

#include "content/EffectPrefabs.h"
#include "content/PlayerLayout.h"
#include "content/ScopeView.h"
#include "content/WeaponPrefabs.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BobController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/HudText.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/KitPauseMenu.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PainFlash.h"
#include "platform/kit/SceneContract.h"
#include "platform/kit/SceneFader.h"
#include "platform/kit/ShellCasing.h"
#include "platform/kit/SwayController.h"
#include "platform/kit/WeaponPivotController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/CrosshairStyle.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PauseOnFocusLoss.h"
#include "player/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

#include <string>
#include <utility>

using namespace platform;

namespace content {
namespace {

// Where the rig's parts sit on the player, metres.
const Vector3 kEyeOffset{0.0f, 0.7f, 0.0f};
// Measured from the weapon pivot, which gets no offset of its own from the camera, so the weapons
// hang 0.2 m right of the eye, 0.2 m under it and 0.4 m ahead.
const Vector3 kWeaponsOffset{0.2f, -0.2f, 0.4f};
// 0.4 + 0.1 = 0.5 m ahead of the camera. Derived from the radius, so a wider capsule pushes the
// point out with it.
const Vector3 kAutoFireAimOffset{0.0f, 0.0f, kPlayerCapsuleRadius + 0.1f};
const Color kHudTextColour{0.9f, 0.9f, 0.9f, 1.0f};
// The settings panel's look sensitivity slider reaches 10.
constexpr float kSensitivityMax = 10.0f;
// Used directly as an index into the inventory's weapon order, so the enum's values and the order
// of the weapon table have to agree.
constexpr int kGrenadeSlot = static_cast<int>(save::WeaponSlot::FragGrenade);
// Casings and thrown grenades keep out of the player's and each other's way (the player
// switches these layer pairs off at start-up).
constexpr int kCasingLayer = 8;
constexpr int kProjectileLayer = 12;
// A casing lies 5 s: enough of them for that long of steady fire (a rifle's is the most).
constexpr int kPistolCasings = 24;
constexpr int kRifleCasings = 64;
constexpr int kShotgunShells = 16;
constexpr int kGrenadesInFlight = 3;
// The frag grenade prefab's launch impulses are sized for this mass.
constexpr float kGrenadeMass = 0.4f;

// Shared by the three casing pools, which differ in name and size alone. The size is in metres
// with z as the length, and it drives both the collider and the look.
GameObject& casing(Engine& engine, const std::string& name, Vector3 size) {
    GameObject& shell = engine.createObject(name);
    shell.setLayer(kCasingLayer);
    shell.addComponent<BoxCollider>().size = size;
    Rigidbody& body = shell.addComponent<Rigidbody>();
    body.mass = 0.01f;
    // A casing through a wall is never missed, and not sweeping dozens of them is much of a burst's cost.
    body.continuousCollision = false;
    shell.addComponent<ShellCasing>();
    // The width tells the kinds apart: a shotgun shell's 0.02 passes the 0.015 test, the 0.01 of
    // pistol and rifle casings does not. A new casing's width has to fall on the right side of it.
    addCasingLook(shell, size.z, size.x > 0.015f);
    return shell;
}

// Makes one grenade for the pool. The blast comes from outside because all the pool's grenades
// refer to the same effect object instead of building one each.
GameObject& grenade(Engine& engine, const Ref<GameObject>& blast) {
    GameObject& thrown = engine.createObject("Frag Grenade Projectile");
    thrown.setLayer(kProjectileLayer);
    thrown.addComponent<SphereCollider>().radius = 0.05f;
    thrown.addComponent<Rigidbody>().mass = kGrenadeMass;
    GrenadeProjectile& projectile = thrown.addComponent<GrenadeProjectile>();
    addGrenadeLook(thrown);
    projectile.explosionEffect = blast;
    return thrown;
}

// The player's voice: short synthesised cries, so a level needs no sound files.
// Each made once per run, whatever the number of levels building the rig.
AudioClipPtr cry(const std::string& name, float hz, float seconds) {
    // The key holds the name but neither pitch nor length, so two different sounds need two
    // different names. beep() uses the same "player/" prefix, which makes the names common to both
    // functions.
    return ClipCache::shared().get("player/" + name, [&] {
        // The pitch falls to 60 % over the cry: one begun at 520 Hz ends at 312 Hz.
        return synth::finish(name, synth::sweep(hz, hz * 0.6f, seconds, synth::Envelope{0.01f, seconds}));
    });
}

AudioClipPtr beep(const std::string& name, float hz, float seconds) {
    return ClipCache::shared().get("player/" + name,
                                   [&] { return synth::finish(name, synth::tone(hz, seconds)); });
}

// Adds a further source at each call, even on an object that already has one; the player's body
// and the music object each get two this way.
AudioSource& quietSource(GameObject& object) {
    AudioSource& source = object.addComponent<AudioSource>();
    source.playOnAwake = false;
    return source;
}

// Fade is the component that does the fading, PainFlash or SceneFader here. The object is switched
// off inside the build scope, before anything wakes, so the template does not start fading by
// itself.
template <class Fade>
GameObject& fadeTemplate(Engine& engine, const std::string& name) {
    GameObject& object = engine.createObject(name);
    object.addComponent<Fade>();
    object.setActive(false);
    return object;
}

// A number display whose texts show ammunition. The shadow is a HudText of its own on a child
// object, so the kind is set on both, or the shadow would show another number than the text over
// it.
GameObject& ammoDisplay(Engine& engine) {
    GameObject& display = buildNumberDisplay(engine, "Ammo Display");
    for (HudText* text : display.getComponentsInChildren<HudText>(true))
        text->kind = HudTextKind::Ammo;
    return display;
}

// First step of the rig: the later ones hang their objects under playerObject and fill in fields
// of the aim and input made here.
void buildBody(Engine& engine, PlayerRig& rig, Vector3 feet) {
    rig.holderObject = &engine.createObject("Player Holder");
    // The holder sits at the capsule's centre, not at the feet: 1.8 / 2 + 0.02 = 0.92 m up, so
    // feet at y = 3 put it at 3.92. The player object below it stays at the holder's origin.
    rig.holderObject->transform().setPosition(feet + Vector3{0.0f, kPlayerStandHeight, 0.0f});
    rig.playerObject = &engine.createObject(std::string(scene::kPlayerName), &rig.holderObject->transform());
    GameObject& body = *rig.playerObject;
    body.setLayer(kPlayerLayer);
    CapsuleCollider& capsule = body.addComponent<CapsuleCollider>();
    capsule.radius = kPlayerCapsuleRadius;
    capsule.height = kPlayerCapsuleHeight;
    Rigidbody& rigidbody = body.addComponent<Rigidbody>();
    // A kinematic body is not moved by forces or collisions, so the player's position is left to
    // the code that sets it.
    rigidbody.isKinematic = true;
    rigidbody.useGravity = false;
    // Element 0 the pain sounds, 1 the hit marker.
    quietSource(body);
    // The two sources are alike and told apart by the order they were added in. Another source on
    // this object has to come after them.
    quietSource(body);
    rig.movement = &body.addComponent<MovementController>();
    rig.aim = &body.addComponent<AimController>();
    rig.input = &body.addComponent<InputControl>();
}

// Needs the body: the camera chain hangs under the player object, and the aim and input components
// get their references to the parts made here.
void buildView(Engine& engine, PlayerRig& rig) {
    rig.cameraParent = &engine.createObject("Camera Parent", &rig.playerObject->transform());
    // 0.7 m over the capsule's centre, which puts the eye 0.92 + 0.7 = 1.62 m above the feet,
    // below the capsule's top at 1.82 m.
    rig.cameraParent->transform().setLocalPosition(kEyeOffset);
    rig.look = &rig.cameraParent->addComponent<MouseLook>();
    // The kit's menu shows while enabled: a level starts with it closed.
    rig.kitMenu = &rig.cameraParent->addComponent<KitPauseMenu>();
    rig.kitMenu->setEnabled(false);

    rig.camera = &engine.createObject("Main Camera", &rig.cameraParent->transform());
    rig.camera->setTag(std::string(scene::kMainCameraTag));
    // The player hears the zombies and the blasts from where he looks.
    rig.camera->addComponent<AudioListener>();
    rig.cameraController = &rig.camera->addComponent<CameraController>();
    rig.cameraController->playerObj = rig.playerObject;
    Animation& cameraClips = rig.camera->addComponent<Animation>();
    // The clips added next wait until something asks for one; otherwise the camera could start a
    // level in the middle of a weapon's movement.
    cameraClips.playAutomatically = false;
    addWeaponCameraClips(cameraClips);
    rig.bob = &rig.camera->addComponent<BobController>();
    // The aim was made with the body, before there was a camera to bob, so the link can be set no
    // earlier than here.
    rig.aim->BobComponent = rig.bob;
    // The automatic-fire ray leaves from just ahead of the eye, outside the player's own capsule.
    GameObject& aimPoint = engine.createObject("AutoFire Aim Point", &rig.camera->transform());
    // As a child of the camera the point turns with the view, so its offset stays straight ahead
    // wherever the player looks.
    aimPoint.transform().setLocalPosition(kAutoFireAimOffset);
    rig.input->AutomaticFiringRaycastStartPoint = &aimPoint;
}

// Needs the camera, its controller and the input from the steps before. The pivot and the weapons
// object are separate so that WeaponPivotController and SwayController each have a transform of
// their own.
void buildWeapons(Engine& engine, PlayerRig& rig) {
    GameObject& pivotObject = engine.createObject("Weapon Pivot", &rig.camera->transform());
    rig.pivot = &pivotObject.addComponent<WeaponPivotController>();
    rig.weaponsObject = &engine.createObject("Weapons", &pivotObject.transform());
    rig.weaponsObject->transform().setLocalPosition(kWeaponsOffset);
    rig.cameraController->weaponObj = rig.weaponsObject;
    rig.sway = &rig.weaponsObject->addComponent<SwayController>();
    rig.effects = &rig.weaponsObject->addComponent<ImpactEffects>();
    addImpactLooks(engine, *rig.effects);
    addWeaponSoundSources(*rig.weaponsObject);

    rig.inventory = &rig.weaponsObject->addComponent<PlayerWeapons>();
    // The list is in slot order, and the grenade slot, the key-one weapon and the loop below all
    // index it by slot.
    rig.inventory->weaponOrder = buildAllWeapons(engine, rig.weaponsObject->transform());
    rig.inventory->grenadeWeapon = kGrenadeSlot;
    // The weapon table starts with a weapon, not with empty hands: "1" draws the M1911.
    rig.inventory->keyOneWeapon = 0;
    rig.inventory->ammoGuiObj = &ammoDisplay(engine);
    // Keeps each slot's behaviour at hand for levels and tests. The list must hold an entry for
    // every one of the save's weapon slots, as the loop runs to weaponCount and not to the list's
    // own size.
    for (std::size_t slot = 0; slot < save::weaponCount; ++slot)
        rig.weapons[slot] = rig.inventory->weaponOrder[slot]->getComponent<WeaponBehavior>();
    rig.input->PlayerWeaponsComponent = rig.inventory;
    rig.input->Grenade = rig.inventory->weaponOrder[kGrenadeSlot].get();
    rig.grenadeCounter = &engine.createObject("Grenade Counter").addComponent<Text>();
    rig.inventory->GrenadeCounterText = rig.grenadeCounter;
}

// The thumbs' controls; where they sit is the layout's.
void buildTouchControls(Engine& engine, PlayerRig& rig) {
    GameObject& moveObject = engine.createObject("Move Stick");
    rig.moveStick = &moveObject.addComponent<TouchStick>();
    GameObject& lookObject = engine.createObject("Look Stick");
    rig.lookStick = &lookObject.addComponent<TouchStick>();
    // The move stick keeps TouchStick's own axis names. Without names of its own the look stick
    // would feed the same axes, and one thumb would both walk and turn.
    rig.lookStick->axisX = "Joystick Look X";
    rig.lookStick->axisY = "Joystick Look Y";
    // Each word is both the control the button presses and the start of its object's name. "Fire"
    // has to stay first, because the fire button is taken from the front of the list below.
    for (const char* control : {"Fire", "Zoom", "Reload", "Jump", "Crouch"}) {
        GameObject& object = engine.createObject(std::string(control) + " Button");
        TouchButton& button = object.addComponent<TouchButton>();
        button.control = control;
        rig.touchButtons.push_back(&button);
    }
    // Hidden while automatic firing is on: the weapon then fires by itself.
    rig.fireButton = &rig.touchButtons.front()->gameObject();
    rig.input->FireButton = rig.fireButton;
}

// Runs after the player component exists, since most of what it makes is handed to him. It also
// needs the inventory for the grenade button, and the weapons object and camera parent for the
// player's references.
void buildHud(Engine& engine, PlayerRig& rig) {
    engine.createObject(std::string(NpcRegistry::kObjectName)).addComponent<NpcRegistry>();
    rig.healthNumber = &engine.createObject("Health Number");
    rig.healthNumber->setTag("PlayerHealth");
    rig.healthNumber->addComponent<Text>();

    GameObject& musicObject = engine.createObject("Music");
    // Music and effects have a source each on the one object, so that a click does not have to
    // share the source the music plays from.
    rig.music = &quietSource(musicObject);
    rig.effectsSource = &quietSource(musicObject);
    rig.coinsText = &engine.createObject("Coins").addComponent<Text>();
    buildTouchControls(engine, rig);
    // Bound to the inventory, unlike the panels' buttons, whose handlers are the player's.
    rig.grenadeButton = &buildButton(engine, "Grenade Button", *rig.inventory, "GrenadeFireDownFunc");

    FPSPlayer& p = *rig.player;
    p.healthGuiObj = &buildNumberDisplay(engine, "Health Display");
    p.hungerGuiObj = &buildNumberDisplay(engine, "Hunger Display");
    p.thirstGuiObj = &buildNumberDisplay(engine, "Thirst Display");
    p.CrosshairGuiObj = &buildHudTexture(engine, "Crosshair");
    p.hitmarkerGuiObj = &buildHudTexture(engine, "Hit Marker");
    p.painFadeObj = &fadeTemplate<PainFlash>(engine, "Pain Flash");
    p.levelLoadFadeObj = &fadeTemplate<SceneFader>(engine, "Level Fade");
    p.aimingReticle = "Crosshair";
    p.hitmarkerReticle = "HitMarker";
    p.pickupReticle = "Pickup";
    p.swapReticle = "Swap";
    p.noPickupReticle = "NoPickup";

    // Worse pain sounds lower and longer: the little cry falls from 520 to 312 Hz in 0.25 s, the
    // big one from 420 to 252 Hz in 0.45 s.
    p.painLittle = cry("painLittle", 520.0f, 0.25f);
    p.painBig = cry("painBig", 420.0f, 0.45f);
    p.painDrown = cry("painDrown", 300.0f, 0.5f);
    p.gasp = cry("gasp", 600.0f, 0.3f);
    p.catchBreath = cry("catchBreath", 350.0f, 0.6f);
    p.die = cry("die", 260.0f, 1.0f);
    p.dieDrown = cry("dieDrown", 200.0f, 1.0f);
    p.jumpfx = cry("jump", 700.0f, 0.15f);
    p.enterBulletTimeFx = cry("enterBulletTime", 900.0f, 0.4f);
    p.exitBulletTimeFx = cry("exitBulletTime", 400.0f, 0.4f);
    p.hitMarker = beep("hitMarker", 1800.0f, 0.05f);
    p.SoundMusicAudioClip = {beep("click", 1200.0f, 0.03f)};

    p.FPSWeaponObj = rig.weaponsObject;
    p.FPSCameraInstance = rig.cameraParent;
    p.PlayerCoinsText = rig.coinsText;
    // The order counts: element 0 is the music source, element 1 the effects source.
    p.SoundMusicAudioSource = {rig.music, rig.effectsSource};
}

// Builds each panel switched off with its buttons as children, so showing or hiding the panel
// takes them along. The handlers are given as strings: the compiler does not notice a misspelt
// name or a renamed handler, so both ends have to change together.
void buildPanels(Engine& engine, PlayerRig& rig) {
    FPSPlayer& p = *rig.player;
    LevelPanels& panels = rig.panels;

    panels.gameOver = &buildPanel(engine, "GameOver Panel");
    buildButton(engine, "GameOver Restart", p, "RestartFunc", {}, panels.gameOver);
    buildButton(engine, "GameOver Home", p, "HomeFunc", {}, panels.gameOver);
    panels.pause = &buildPanel(engine, "Pause Panel");
    buildButton(engine, "Pause Resume", p, "ResumeFunc", {}, panels.pause);
    buildButton(engine, "Pause Restart", p, "RestartFunc", {}, panels.pause);
    buildButton(engine, "Pause Home", p, "HomeFunc", {}, panels.pause);
    panels.missionComplete = &buildPanel(engine, "MissionComplete Panel");
    buildButton(engine, "Mission Next", p, "NextFunc", {}, panels.missionComplete);
    buildButton(engine, "Mission Restart", p, "RestartFunc", {}, panels.missionComplete);
    buildButton(engine, "Mission Home", p, "HomeFunc", {}, panels.missionComplete);
    panels.vault = &buildPanel(engine, "Vault Panel");
    // The argument goes as text here, while the weapon buttons further down send their slot as an
    // int; the handler has to take the matching kind.
    buildButton(engine, "Vault Play", p, "VaultPlayFunc", std::string("0"), panels.vault);
    panels.unEquiped = &buildPanel(engine, "UnEquiped Panel");
    buildButton(engine, "UnEquiped Back", p, "UnEquipedPanelVaultPanelBackFunc", {}, panels.unEquiped);
    buildButton(engine, "UnEquiped Store", p, "UnEquipedPanelVaultPanelPlayFunc", {}, panels.unEquiped);
    // These three have no panel as parent, so they do not vanish with one and can be pressed while
    // the panels are closed.
    buildButton(engine, "Pause Button", p, "PauseFunc");
    buildButton(engine, "Vault Button", p, "VaultFunc");
    buildButton(engine, "Setting Button", p, "SettingFunc");

    panels.setting = &buildPanel(engine, "Setting Panel");
    buildButton(engine, "Setting Back", p, "BackSettingFunc", {}, panels.setting);
    buildButton(engine, "Setting Default", p, "DefaultSliderValues", {}, panels.setting);
    panels.musicSlider =
        &engine.createObject("Music Slider", &panels.setting->transform()).addComponent<Slider>();
    panels.soundSlider =
        &engine.createObject("Sound Slider", &panels.setting->transform()).addComponent<Slider>();
    panels.sensitivitySlider =
        &engine.createObject("Sensitivity Slider", &panels.setting->transform()).addComponent<Slider>();
    // The music and sound sliders keep the range a Slider starts with.
    panels.sensitivitySlider->maxValue = kSensitivityMax;
    GameObject& toggleObject = engine.createObject("AutoFire Toggle", &panels.setting->transform());
    panels.autoFireToggle = &toggleObject.addComponent<Toggle>();
    // Set silently and before the handler is attached, so building the panel does not run
    // AutomaticFiringToggleFunc as if the player had touched the switch.
    panels.autoFireToggle->setIsOnWithoutNotify(false);
    panels.autoFireToggle->onValueChanged.add(HandlerBinding::call(p, "AutomaticFiringToggleFunc"));
    // The two buttons lie side by side: 250 wide and centred at -135 and 135, their inner edges
    // fall at -10 and 10, which leaves a gap of 20.
    panels.device =
        buildDeviceSettingsPanels(engine, *panels.setting, UiRect::centered({-135, 145}, {250, 60}),
                                  UiRect::centered({135, 145}, {250, 60}));

    // Every slot gets a pair of buttons, equip and not owned, and both send the slot as their
    // argument. They are added to the rig's lists and the player's in the same pass, so an index
    // into any of the four lists is the weapon's slot.
    for (std::size_t slot = 0; slot < save::weaponCount; ++slot) {
        const std::string name(save::weaponNames[slot]);
        GameObject& equip = buildButton(engine, "Equip " + name, p, "EquipedWeaponsFunc",
                                        static_cast<int>(slot), panels.vault);
        equip.addComponent<Image>();
        panels.equipButtons.push_back(&equip);
        p.EquipeButtons.emplace_back(&equip);
        GameObject& notOwned = buildButton(engine, "NotOwned " + name, p, "UnEquipedWeaponsFunc",
                                           static_cast<int>(slot), panels.vault);
        panels.notOwnedButtons.push_back(&notOwned);
        p.UnEquipeButtons.emplace_back(&notOwned);
    }

    // The player and the rig point at the same objects. This happens while buildPlayer's scope is
    // open, so the player finds his panels in place when he wakes.
    p.GameOverPanelInstace = panels.gameOver;
    p.PausePanel = panels.pause;
    p.MissionCompletePanel = panels.missionComplete;
    p.VaultPanel = panels.vault;
    p.UnEquipedPanel = panels.unEquiped;
    p.SettingPanel = panels.setting;
    p.MusicSlider = panels.musicSlider;
    p.SoundSlider = panels.soundSlider;
    p.SensitivitySlider = panels.sensitivitySlider;
    p.AutomaticFiringToggle = panels.autoFireToggle;
}

} // namespace

// The order is fixed by what each step reads: the view needs the body, the weapons need the view,
// the HUD and panels need the player, and the layout comes last because it places what all of them
// made. The rig returned is a set of plain pointers to objects created in the engine; copying it
// copies no objects.
PlayerRig buildPlayer(Engine& engine, Vector3 feet) {
    Engine::BuildScope scope(engine);
    // A pool that is already there is kept, so a level may build its own first, and a second
    // player shares it.
    if (!ObjectPool::instance(engine)) buildWeaponPools(engine);
    PlayerRig rig;
    buildBody(engine, rig, feet);
    buildView(engine, rig);
    buildWeapons(engine, rig);
    // The player goes last on his object: the parts he gathers at start-up are all there.
    rig.player = &rig.playerObject->addComponent<FPSPlayer>();
    rig.playerObject->addComponent<PauseOnFocusLoss>();
    rig.playerObject->addComponent<CrosshairStyle>();
    buildHud(engine, rig);
    buildScopeView(engine, *rig.player);
    buildPanels(engine, rig);
    layOutPlayerScreen(engine, rig);
    return rig;
}

// Fills the pool list by the constants the weapons refer to. The entries hold functions that make
// one object each, plus how many are wanted.
GameObject& buildWeaponPools(Engine& engine) {
    GameObject& object = engine.createObject("Object Pool");
    ObjectPool& pool = object.addComponent<ObjectPool>();
    // Sized by the highest index, so kShotgunShellPool has to remain the largest of the pool
    // constants; one above it would be written past the end of the list.
    pool.pools.resize(kShotgunShellPool + 1);
    // Index 0 is no pool: it stands for "a ray weapon" in the weapons' fields.
    pool.pools[0] = {.name = "none", .prefab = {}, .templateObject = {}, .size = 0};
    // The explosion effect is built once, at this assignment, and the function keeps a reference
    // to it. Built inside the function instead, there would be a new effect for each grenade made.
    pool.pools[kGrenadeProjectilePool] = {
        .name = "frag grenades",
        .prefab = [blast = Ref<GameObject>(&buildExplosionEffect(engine))](Engine& e) -> GameObject& {
            return grenade(e, blast);
        },
        .size = kGrenadesInFlight};
    pool.pools[kPistolShellPool] = {.name = "pistol casings",
                                    .prefab = [](Engine& e) -> GameObject& {
                                        return casing(e, "Pistol Casing", {0.01f, 0.01f, 0.02f});
                                    },
                                    .size = kPistolCasings};
    // The same width as a pistol casing but 0.045 m long instead of 0.02, so it takes the same
    // look branch in casing().
    pool.pools[kRifleShellPool] = {.name = "rifle casings",
                                   .prefab = [](Engine& e) -> GameObject& {
                                       return casing(e, "Rifle Casing", {0.01f, 0.01f, 0.045f});
                                   },
                                   .size = kRifleCasings};
    pool.pools[kShotgunShellPool] = {.name = "shotgun shells",
                                     .prefab = [](Engine& e) -> GameObject& {
                                         return casing(e, "Shotgun Shell", {0.02f, 0.02f, 0.06f});
                                     },
                                     .size = kShotgunShells};
    return object;
}

// The shadow is a child of the display, so switching the display off at the end hides both, and
// whoever changes the text has to reach the child too, as ammoDisplay does.
GameObject& buildNumberDisplay(Engine& engine, const std::string& name) {
    GameObject& display = engine.createObject(name);
    display.addComponent<HudTextElement>();
    display.addComponent<HudText>().textColor = kHudTextColour;
    GameObject& shadow = engine.createObject(name + " Shadow", &display.transform());
    shadow.addComponent<HudTextElement>();
    HudText& shadowText = shadow.addComponent<HudText>();
    // Shifted by two units each way, or the shadow would lie exactly under the text. It keeps
    // HudText's own colour, as the light one is set on the text in front.
    shadowText.horizontalOffset = 2.0f;
    shadowText.verticalOffset = -2.0f;
    display.setActive(false);
    return display;
}

GameObject& buildHudTexture(Engine& engine, const std::string& name) {
    GameObject& object = engine.createObject(name);
    object.addComponent<HudTextureElement>();
    object.setActive(false);
    return object;
}

// Without a parent the panel stands at the top of the scene. It holds no picture or title yet;
// layOutPlayerScreen dresses it.
GameObject& buildPanel(Engine& engine, const std::string& name, GameObject* parent) {
    GameObject& object = engine.createObject(name, parent ? &parent->transform() : nullptr);
    object.setActive(false);
    return object;
}

// The button itself is left active, so one on a panel is hidden by its parent being off. With no
// argument given, an empty one goes to the handler.
GameObject& buildButton(Engine& engine, const std::string& name, Component& target,
                        const std::string& handler, MessageArg argument, GameObject* parent) {
    GameObject& object = engine.createObject(name, parent ? &parent->transform() : nullptr);
    object.addComponent<Button>().onClick.add(HandlerBinding::call(target, handler, std::move(argument)));
    return object;
}

} // namespace content
