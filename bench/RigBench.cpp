// The player's rig on a level-sized floor with walls, crates and kerbs: what one frame of
// movement, look, camera, aiming, bob and sway costs while the player runs about.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/kit/AimController.h"
#include "platform/kit/BobController.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/PlayerControls.h"
#include "platform/kit/SwayController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/GameServices.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace platform;

// Runs forward and turns slowly, sprinting: the walls and crates keep the sweeps busy.
class RunningControls : public Component, public PlayerControls {
public:
    // Keeps no state and gives the same answer on every call, so each run feeds the rig the same
    // input; fields not set here keep their defaults.
    PlayerControlState controlState() const override {
        PlayerControlState state;
        state.moveY = 1.0f;
        state.moveX = 0.3f;
        state.lookX = 0.5f;
        state.sprintHold = true;
        return state;
    }
};

void addBox(Engine& engine, Vector3 center, Vector3 size) {
    GameObject& made = engine.createObject("Box");
    made.transform().setPosition(center);
    made.addComponent<BoxCollider>().size = size;
}

// Lays a floor whose top is at y = 0, then one box on each of 20 x 20 points 10 m apart, from -95
// to 95. (i + j) % 3 picks exactly one kind per point: i = 4, j = 3 gives 1, a crate at x = -55, z
// = -65.
void buildLevel(Engine& engine) {
    addBox(engine, {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const Vector3 at{-95.0f + i * 10.0f, 0, -95.0f + j * 10.0f};
            // Each centre is lifted by half the box's height so that its base rests on the floor:
            // the 2 m wall sits at y = 1.
            if ((i + j) % 3 == 0) addBox(engine, at + Vector3{0, 1, 0}, {4, 2, 0.5f});     // wall
            if ((i + j) % 3 == 1) addBox(engine, at + Vector3{0, 0.5f, 0}, {1, 1, 1});     // crate
            if ((i + j) % 3 == 2) addBox(engine, at + Vector3{0, 0.15f, 0}, {3, 0.3f, 3}); // kerb
        }
}

void buildRig(Engine& engine) {
    GameObject& player = engine.createObject("FPS Player");
    player.setLayer(11);
    // Half of the capsule's 1.8 m is 0.9, so 0.92 starts it just above the floor; x = z = 2 lies
    // between the grid's points at -5 and 5, clear of their boxes.
    player.transform().setPosition({2, 0.92f, 2});
    CapsuleCollider& capsule = player.addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    player.addComponent<Rigidbody>().isKinematic = true;
    player.addComponent<MovementController>();
    player.addComponent<RunningControls>();
    GameObject& parent = engine.createObject("Camera Parent", &player.transform());
    parent.addComponent<MouseLook>();
    GameObject& camera = engine.createObject("Main Camera", &parent.transform());
    camera.setTag("MainCamera");
    CameraController& controller = camera.addComponent<CameraController>();
    camera.addComponent<BobController>();
    GameObject& holder = engine.createObject("Weapons", &camera.transform());
    holder.addComponent<SwayController>();
    // Linked only now: the holder hangs from the camera, so it is made after the camera's
    // controller.
    controller.weaponObj = &holder;
    player.addComponent<AimController>();
}

// Argument 0: the level alone, for comparison; 1: with the rig running about in it.
void BM_RigFrame(benchmark::State& state) {
    Engine engine{EngineOptions{1, 1.0f / 60.0f}};
    HeadlessRunner runner{engine};
    provideGameServices(engine);
    {
        // The braces end the build scope before the first step, with the level and any rig
        // complete.
        Engine::BuildScope build(engine);
        buildLevel(engine);
        if (state.range(0) == 1) buildRig(engine);
    }
    // Ten untimed frames keep the work of the first frames after the build out of the figure.
    runner.step(10);
    for (auto _ : state)
        runner.step();
}
BENCHMARK(BM_RigFrame)->ArgName("rig")->Arg(0)->Arg(1);

} // namespace
