/*
 * Builds a complete player and weapon scene in a headless engine and lets a test drive it one
 * fixed frame at a time. build() makes the rig first, then the weapon that hangs from the rig's
 * holder, then applies the test's own settings and runs one frame; buildRigOnly() stops after the
 * rig and runs none. From there a test writes component fields through the public pointers, calls
 * step() or seconds(), and reads the outcome from the same objects or from the mixer's list of
 * played sounds. A test must call one of the two build methods first, because until then the
 * pointers are null.
 */
#pragma once
// One weapon in the player's hands, as a level holds it: "FPS Player" (player, controls,
// movement, aiming, capsule) > camera parent > main camera (camera, camera clips, bob) >
// weapons holder (inventory, three sound sources) > the weapon (sprint pose clips) > its model
// (weapon clips, a renderer) > muzzle flash (renderer, light). The rig parts are switched off:
// each test sets the movement, aiming and player states it needs by hand and steps frames.

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BobController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/HudText.h"
#include "platform/kit/MovementController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/GameServices.h"
#include "platform/ui/HudTextElement.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace weapontest {

using namespace platform;

// The engine gets this same value as its step, so seconds() can turn a time into a number of
// frames by plain division.
inline constexpr float kStep = 1.0f / 60.0f;

// Two position keys, the second 0.01 up at the end, are enough for a clip that plays and has a
// length. A test that cares how long a pose lasts can count on the half second.
inline std::shared_ptr<const AnimationClip> clip(const std::string& name, float length = 0.5f) {
    return AnimationClip::build(name, length).position(0.0f, {}).position(length, {0, 0.01f, 0}).make();
}

/// Test names from a case table's `name` column.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// The tests' shared scene. Its raw pointers own nothing: they point at objects and components made
// through the engine, so they must not be used after a test destroys what they name.
class WeaponTest : public ::testing::Test {
public:
    // Declaration order matters here: the runner and the services are built from the engine, and
    // the three references below are bound to the services, so each must come after what it uses.
    Engine engine{EngineOptions{1, kStep}};
    HeadlessRunner runner{engine};
    GameServices services = provideGameServices(engine);
    PhysicsWorld& world = services.physics;
    AudioMixer& mixer = services.audio;
    PreferenceStore& prefs = services.preferences;

    GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    MovementController* movement = nullptr;
    AimController* aim = nullptr;
    GameObject* camera = nullptr;
    CameraController* cameraController = nullptr;
    Animation* cameraClips = nullptr;
    BobController* bob = nullptr;
    GameObject* holder = nullptr;
    PlayerWeapons* inventory = nullptr;
    AudioSource* shotSource = nullptr;
    AudioSource* otherSource = nullptr;
    AudioSource* secondShotSource = nullptr;
    GameObject* ammoDisplay = nullptr;
    HudText* ammoText = nullptr;
    HudText* ammoShadow = nullptr;
    GameObject* fireButton = nullptr;

    // Filled by buildWeapon() only, so these stay null after buildRigOnly().
    GameObject* weaponObject = nullptr;
    WeaponBehavior* weapon = nullptr;
    Animation* poseClips = nullptr;
    GameObject* model = nullptr;
    Animation* modelClips = nullptr;
    MeshRenderer* modelRenderer = nullptr;
    GameObject* flash = nullptr;
    Renderer* flashRenderer = nullptr;
    Light* flashLight = nullptr;
    GameObject* pickup = nullptr;

    // The clip names are what timesPlayed() compares, so each sound has its own. The leftover shot
    // is named apart from the weapon's shot, which keeps a stale clip on the shot source from
    // being counted as a new one.
    AudioClipPtr readySound = synth::finish("Ready", synth::tone(440.0f, 0.1f));
    AudioClipPtr clickSound = synth::finish("Click", synth::tone(880.0f, 0.05f));
    AudioClipPtr shotSound = synth::finish("Shot", synth::noise(0.1f));
    AudioClipPtr staleSound = synth::finish("OtherShot", synth::noise(0.1f));

    void step(int frames = 1) { runner.step(frames); }
    // Rounds to the nearest whole frame, so the time that passes can differ from the time asked
    // for by up to half a frame: 0.09 s is 5.4 frames and runs 5, which is 0.083 s.
    void seconds(float time) { step(static_cast<int>(std::lround(time / kStep))); }
    float now() const { return static_cast<float>(engine.time().time()); }

    /// The rig and a weapon whose fields `configure` sets before the weapon starts; one frame runs,
    /// so the weapon's start step has run when this returns.
    void build(const std::function<void(WeaponBehavior&)>& configure = {},
               const std::string& pickupName = "Pickup_MP5") {
        // Written before any component exists, so whatever reads the sound level while starting
        // finds 0.8.
        save::write(prefs, save::keys::SoundValue, 0.8f);
        {
            // The inner block ends this scope before step() runs. configure comes last inside it,
            // so it sees the whole rig and weapon and can overrule any value buildWeapon() set, or
            // add objects of its own to the scene.
            Engine::BuildScope scope(engine);
            buildRig();
            buildWeapon(pickupName);
            if (configure) configure(*weapon);
        }
        step();
    }

    /// The rig alone, for weapons built elsewhere (the game's prefabs).
    void buildRigOnly() {
        save::write(prefs, save::keys::SoundValue, 0.8f);
        // No frame is run here, so the caller can add its weapon first and then step.
        Engine::BuildScope scope(engine);
        buildRig();
    }

    /// A weapon switch into this weapon, once the level's opening seconds are over.
    void drawBySwitch() {
        // The flag is up only for the length of the call. Left up, it would make later frames look
        // like part of a switch, which among other things holds back the reload of an empty
        // magazine.
        inventory->switching = true;
        weapon->InitializeWeapon();
        inventory->switching = false;
    }

    // Counts over all the sounds the mixer lists, whichever source played them and however long
    // ago, so a test that wants only new sounds must compare two counts.
    int timesPlayed(const std::string& clipName) const {
        int count = 0;
        for (const PlayedSound& sound : mixer.playedSounds())
            if (sound.clipName == clipName) ++count;
        return count;
    }

private:
    // Parents are made before their children, and the references between components are filled in
    // by hand once both ends exist. buildWeapon() relies on the holder made here.
    void buildRig() {
        playerObject = &engine.createObject("FPS Player");
        playerObject->addComponent<CapsuleCollider>();
        movement = &playerObject->addComponent<MovementController>();
        movement->setEnabled(false);
        aim = &playerObject->addComponent<AimController>();
        aim->setEnabled(false);
        input = &playerObject->addComponent<InputControl>();
        input->setEnabled(false);
        player = &playerObject->addComponent<FPSPlayer>();
        player->setEnabled(false);

        GameObject& cameraParent = engine.createObject("Camera Parent", &playerObject->transform());
        cameraParent.transform().setLocalPosition({0, 0.7f, 0});
        camera = &engine.createObject("Main Camera", &cameraParent.transform());
        camera->setTag("MainCamera");
        cameraController = &camera->addComponent<CameraController>();
        cameraController->playerObj = playerObject;
        cameraClips = &camera->addComponent<Animation>();
        // Nothing may play on its own, so a clip found playing was started by the code under test
        // or by the test itself.
        cameraClips->playAutomatically = false;
        cameraClips->addClip(clip("CameraSwitch"));
        bob = &camera->addComponent<BobController>();
        bob->setEnabled(false);
        aim->BobComponent = bob;

        holder = &engine.createObject("Weapons", &camera->transform());
        // The offset keeps the holder and the camera apart, so a ray that started at the holder
        // instead of the camera would show up in a position check.
        holder->transform().setLocalPosition({0.2f, -0.2f, 0.4f});
        inventory = &holder->addComponent<PlayerWeapons>();
        inventory->setEnabled(false);
        // Three sources of one type on one object: until a clip is set, only the order of adding
        // tells them apart. Tests expect the first and third to carry the pitch of shots and the
        // second that of the other sounds, so keep the order.
        shotSource = &holder->addComponent<AudioSource>();
        otherSource = &holder->addComponent<AudioSource>();
        secondShotSource = &holder->addComponent<AudioSource>();
        for (AudioSource* source : {shotSource, otherSource, secondShotSource})
            source->playOnAwake = false;
        shotSource->clip = staleSound; // the last weapon's shot
        cameraController->weaponObj = holder;

        ammoDisplay = &engine.createObject("Ammo Display");
        ammoDisplay->addComponent<HudTextElement>();
        ammoText = &ammoDisplay->addComponent<HudText>();
        ammoText->kind = HudTextKind::Ammo;
        GameObject& shadow = engine.createObject("Ammo Shadow", &ammoDisplay->transform());
        shadow.addComponent<HudTextElement>();
        ammoShadow = &shadow.addComponent<HudText>();
        ammoShadow->kind = HudTextKind::Ammo;
        // Offsets unlike the 5 and 5 that melee weapons and empty hands get, so a test can see
        // which pair was used.
        ammoShadow->horizontalOffset = 2.0f;
        ammoShadow->verticalOffset = -2.0f;
        inventory->ammoGuiObjInstance = ammoDisplay;

        fireButton = &engine.createObject("Fire Button");
        // Starts hidden, so a test that finds it active knows that the weapon's frame showed it.
        fireButton->setActive(false);
        input->FireButton = fireButton;

        player->FPSWalkerComponent = movement;
        player->IronsightsComponent = aim;
        player->InputComponent = input;
        player->PlayerWeaponsComponent = inventory;
    }

    // Needs the holder from buildRig(). The pickup's name matters to the weapon's behaviour: with
    // "Pickup_Bow" the frame step brings the fire button back.
    void buildWeapon(const std::string& pickupName) {
        pickup = &engine.createObject(pickupName);
        pickup->setActive(false);

        weaponObject = &engine.createObject("Weapon", &holder->transform());
        poseClips = &weaponObject->addComponent<Animation>();
        poseClips->playAutomatically = false;
        poseClips->addClip(clip("RifleSprinting"));
        poseClips->addClip(clip("PistolSprinting"));

        model = &engine.createObject("Model", &weaponObject->transform());
        model->transform().setLocalPosition({0, 0, 0.1f});
        modelClips = &model->addComponent<Animation>();
        modelClips->playAutomatically = false;
        for (const char* name : {"Fire", "Ready", "Reload", "Neutral", "Pull"})
            modelClips->addClip(clip(name));
        modelRenderer = &model->addComponent<MeshRenderer>();
        modelRenderer->materials = {std::make_shared<Material>("Body"), std::make_shared<Material>("Grip")};

        flash = &engine.createObject("Muzzle Flash", &model->transform());
        // With the holder 0.4 and the model 0.1 forward, this puts the muzzle 0.9 in front of the
        // camera as the scene is built.
        flash->transform().setLocalPosition({0, 0, 0.4f});
        flashRenderer = &flash->addComponent<Renderer>();
        auto flashMaterial = std::make_shared<Material>("Flash");
        // The same 0.45 alpha from which the tests start a shot's flash. The material is made anew
        // for each weapon, so a colour changed in one test cannot reach another.
        flashMaterial->setColor("_TintColor", Color{1.0f, 0.8f, 0.5f, 0.45f});
        flashRenderer->materials = {flashMaterial};
        flashLight = &flash->addComponent<Light>();
        flashLight->intensity = 8.0f;

        // Added after the clips, the model and the flash, so everything the fields below refer to
        // already exists.
        weapon = &weaponObject->addComponent<WeaponBehavior>();
        weapon->weaponDropObj = pickup;
        weapon->weaponMesh = model;
        weapon->muzzleFlash = flash->transform();
        // The same object serves as muzzle flash and as light holder, since it carries both the
        // renderer and the light.
        weapon->muzzleLightObj = flash;
        weapon->readySnd = readySound;
        weapon->noammoSnd = clickSound;
        weapon->fireSnd = shotSound;
        weapon->haveWeapon = true;
    }
};

} // namespace weapontest
