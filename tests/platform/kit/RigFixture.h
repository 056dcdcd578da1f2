/*
 * Gives tests a whole player rig in a headless engine, with fakes for the player, controls and
 * weapon, so that a test sets input and reads results directly. buildRig makes the chain of
 * objects from the body down to the pistol and keeps plain pointers to its parts. standingRig lays
 * a floor first, then steps until the player rests on it. Time moves only when a test steps it, in
 * fixed frames of a 60th of a second.
 */
#pragma once
// The player's rig as the levels put it together, on a floor: "FPS Player" (capsule, kinematic
// body, movement, aiming, a stand-in player and controls) > camera parent (look) > main camera
// (camera, bob) > weapon pivot > weapons holder (sway) > one weapon in hand.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BobController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/SwayController.h"
#include "platform/kit/WeaponPivotController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/kit/KitFakes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace platform::testing {

// Used both as the engine's step and to turn seconds into frames, so the two cannot drift apart.
inline constexpr float kRigStep = 1.0f / 60.0f;
inline constexpr int kPlayerLayer = 11;
// Standing on the floor: the capsule's centre half its height (and the skin gap) above it.
inline constexpr float kStandY = 0.9f + 0.02f;

class RigTest : public ::testing::Test {
public:
    // Must stay declared before the world and the runner: members are initialised in order, and
    // both of those take the engine.
    Engine engine{EngineOptions{1, kRigStep}};
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine));
    HeadlessRunner runner{engine};

    // This pointer and those below stay null until buildRig has run. The objects belong to the
    // engine, so a pointer dangles once a test destroys its part.
    GameObject* player = nullptr;
    MovementController* movement = nullptr;
    AimController* aim = nullptr;
    FakePlayer* fakePlayer = nullptr;
    FakeControls* controls = nullptr;
    GameObject* cameraParent = nullptr;
    MouseLook* look = nullptr;
    GameObject* camera = nullptr;
    CameraController* cameraController = nullptr;
    BobController* bob = nullptr;
    WeaponPivotController* pivot = nullptr;
    GameObject* holder = nullptr;
    SwayController* sway = nullptr;
    FakeWeapon* weapon = nullptr;

    void step(int frames = 1) { runner.step(frames); }
    // Rounded to the nearest frame because the float division may land just under a whole number:
    // 4 s must give 240 frames, where cutting off could give 239.
    void seconds(float time) { step(static_cast<int>(std::lround(time / kRigStep))); }

    BoxCollider& box(const std::string& name, Vector3 center, Vector3 size) {
        Engine::BuildScope build(engine);
        GameObject& made = engine.createObject(name);
        made.transform().setPosition(center);
        BoxCollider& collider = made.addComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }
    // One unit thick with its centre at -0.5, so its top lies at y = 0, the height kStandY is
    // measured from. It reaches 30 units each way along x and z.
    void floor() { box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

    /// Builds the rig standing at `position` (the capsule's centre), facing +z.
    void buildRig(Vector3 position = {0, kStandY, 0}) {
        Engine::BuildScope build(engine);
        player = &engine.createObject("FPS Player");
        player->setLayer(kPlayerLayer);
        player->transform().setPosition(position);
        CapsuleCollider& capsule = player->addComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        // Half of this is the 0.9 in kStandY; change both together, or the capsule starts above
        // the floor or sunk into it.
        capsule.height = 1.8f;
        Rigidbody& body = player->addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        movement = &player->addComponent<MovementController>();
        fakePlayer = &player->addComponent<FakePlayer>();
        controls = &player->addComponent<FakeControls>();

        cameraParent = &engine.createObject("Camera Parent", &player->transform());
        // Relative to the capsule's centre: with the default position the view sits at 0.92 + 0.7
        // = 1.62 above the floor.
        cameraParent->transform().setLocalPosition({0, 0.7f, 0});
        look = &cameraParent->addComponent<MouseLook>();

        camera = &engine.createObject("Main Camera", &cameraParent->transform());
        camera->setTag("MainCamera");
        cameraController = &camera->addComponent<CameraController>();
        bob = &camera->addComponent<BobController>();

        GameObject& pivotObject = engine.createObject("Weapon Pivot", &camera->transform());
        pivot = &pivotObject.addComponent<WeaponPivotController>();
        holder = &engine.createObject("Weapons", &pivotObject.transform());
        holder->transform().setLocalPosition({0.2f, -0.2f, 0.4f});
        sway = &holder->addComponent<SwayController>();
        cameraController->weaponObj = holder;

        GameObject& pistol = engine.createObject("M1911", &holder->transform());
        weapon = &pistol.addComponent<FakeWeapon>();
        weapon->settings.zoomFOV = 40.0f;
        weapon->ammo = 30;

        aim = &player->addComponent<AimController>();
    }

    /// Floor and rig, stepped until the player stands.
    void standingRig(Vector3 position = {0, kStandY, 0}) {
        floor();
        buildRig(position);
        step(3);
    }

    Vector3 playerPosition() const { return player->transform().position(); }
};

} // namespace platform::testing
