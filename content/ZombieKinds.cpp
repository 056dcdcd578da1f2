// The eater and the walker, put together as the levels place them, and the zombies' bodies.

#include "content/ZombieKinds.h"

#include "content/ZombiePrefab.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/CorpseRemover.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "zombies/CharacterDamage.h"
#include "zombies/SimpleZombieDeath.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieController2.h"
#include "zombies/ZombieMovement.h"

#include <memory>
#include <string>

using namespace platform;

namespace content {
namespace {

// Two zombie kinds are assembled here from one common skeleton. buildEater and buildWalker each
// call simpleZombie, which makes the root object with its components and an empty "Body" child,
// then add their own controller component and call dressZombie to hang coloured boxes on that
// child. The clips turn "Body" by name, so the boxes lean or fall together while the root stays
// with the navigation agent and the capsule. The animation states of a kind are built on first use
// and shared by its later zombies.
constexpr const char* kBodyPart = "Body";

// A lean of the whole body from the feet, as the chasing zombie's clips do it.
std::shared_ptr<const AnimationClip> lean(const std::string& name, float length, bool loop, Vector3 degrees) {
    // Two keys make the whole clip: no turn at time 0 and the full turn at its length. The "Run"
    // lean of 0.8 seconds and {15, 0, 4} thus goes from upright to 15 degrees about x and 4 about
    // z.
    auto clip =
        AnimationClip::build(name, length).track(kBodyPart).rotation(0.0f, {}).rotation(length, degrees);
    // Only the two "Die" clips pass false, so a fallen body is not stood up to fall again.
    if (loop) clip.loop();
    return clip.make();
}

// The function-local static is filled on the first call, and later calls return the same pointer.
// Every eater therefore refers to one set of states, which is const because a change for one would
// reach them all.
std::shared_ptr<const AnimatorController> eaterAnimations() {
    static const std::shared_ptr<const AnimatorController> states = [] {
        auto controller = std::make_shared<AnimatorController>("Eater");
        // The name comes from ZombieController although the eater is driven by ZombieController2,
        // so these states answer only to values set under that name.
        const std::string parameter = ZombieController::kParameter;
        // The starting value 7 is also the value of "Eat", so an eater has a matching state before
        // anything sets the parameter. The value for "Die" is taken from SimpleZombieDeath, the
        // component simpleZombie adds, which keeps the two in step.
        controller->parameter(parameter, 7)
            .state("Eat", parameter, 7, lean("Eat", 1.5f, true, {55, 0, 0}), 0.2f)
            .state("Idle", parameter, 1, lean("Idle", 2.0f, true, {2, 0, 0}), 0.2f)
            .state("Run", parameter, 5, lean("Run", 0.8f, true, {15, 0, 4}), 0.2f)
            .state("Die", parameter, SimpleZombieDeath::kDeadAnimation, lean("Die", 1.2f, false, {-85, 0, 0}),
                   0.1f);
        return controller;
    }();
    return states;
}

// The walker's values: 0 at start, 1 approaching, 4 in reach, 7 following again.
std::shared_ptr<const AnimatorController> walkerAnimations() {
    static const std::shared_ptr<const AnimatorController> states = [] {
        auto controller = std::make_shared<AnimatorController>("Walker");
        const std::string parameter = ZombieMovement::kParameter;
        // The numbers belong to this kind alone: 7 is "Follow" here but "Eat" for the eater, so
        // the two sets of states can't be exchanged. "Shamble" and "Follow" differ only in the
        // sign of the z turn, which tips the walker to the other side.
        controller->parameter(parameter, 0)
            .state("Stand", parameter, 0, lean("Stand", 2.0f, true, {12, 0, 0}), 0.2f)
            .state("Shamble", parameter, 1, lean("Shamble", 1.4f, true, {18, 0, 5}), 0.2f)
            .state("Claw", parameter, 4, lean("Claw", 0.9f, true, {28, 0, 0}), 0.1f)
            .state("Follow", parameter, 7, lean("Follow", 1.4f, true, {18, 0, -5}), 0.2f)
            .state("Die", parameter, SimpleZombieDeath::kDeadAnimation, lean("Die", 1.2f, false, {-85, 0, 0}),
                   0.1f);
        return controller;
    }();
    return states;
}

// Carries what simpleZombie made back to the builder, which copies the pointers into an Eater or
// Walker. They are plain pointers and own nothing.
struct Body {
    GameObject* object = nullptr;
    CharacterDamage* damage = nullptr;
    Animator* animator = nullptr;
};

// What every simple kind shares: the layer and tag the shots look for, the capsule, the agent,
// the damage receiver and the death.
Body simpleZombie(Engine& engine, const std::string& name, Vector3 feet,
                  std::shared_ptr<const AnimatorController> animations) {
    Body body;
    body.object = &engine.createObject(name);
    GameObject& root = *body.object;
    root.transform().setPosition(feet);
    root.setTag(std::string(scene::kFleshTag));
    root.setLayer(scene::kNpcLayer);
    // The child must exist under this exact name, because the clips address it by name and
    // dressZombie looks it up to attach the boxes.
    engine.createObject(kBodyPart, &root.transform());
    addZombieVoice(root, feet);

    body.animator = &root.addComponent<Animator>();
    body.animator->controller = std::move(animations);
    // The agent and the capsule below take the same radius and height, so the room a zombie needs
    // for walking matches the volume that can be hit.
    NavMeshAgent& agent = root.addComponent<NavMeshAgent>();
    agent.radius = kZombieCapsuleRadius;
    agent.height = kZombieCapsuleHeight;
    CapsuleCollider& capsule = root.addComponent<CapsuleCollider>();
    capsule.radius = kZombieCapsuleRadius;
    capsule.height = kZombieCapsuleHeight;
    // The root stands at the feet, so the capsule is raised by half its height. With a height of
    // 2, for instance, the centre would be at 1 and the capsule would reach from 0 to 2.
    capsule.center = {0.0f, kZombieCapsuleHeight / 2.0f, 0.0f};
    body.damage = &root.addComponent<CharacterDamage>();
    root.addComponent<CorpseRemover>();
    root.addComponent<SimpleZombieDeath>();
    return body;
}

// Adds one box as a child of the given transform. Each call makes its own material, so recolouring
// one part leaves the others alone. The size is applied as a scale, which anything parented to the
// part would inherit.
GameObject& part(Engine& engine, Transform& parent, const std::string& name, Vector3 at, Vector3 size,
                 Color colour, Surface surface) {
    GameObject& object = engine.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.meshName = std::string(meshes::Box);
    auto material = std::make_shared<Material>("Zombie " + name);
    material->surface = surface;
    material->patternScale = 0.25f;
    material->setColor("_Color", colour);
    renderer.materials = {material};
    return object;
}

} // namespace

Eater buildEater(Engine& engine, Vector3 feet, GameObject& player, bool rushes) {
    // The scope lives until the function returns, so the components are added and their fields
    // filled while it is open.
    Engine::BuildScope scope(engine);
    Body body = simpleZombie(engine, "Eater", feet, eaterAnimations());
    Eater eater{body.object, nullptr, body.damage, body.animator};
    eater.controller = &body.object->addComponent<ZombieController2>();
    // Eating mode is set for both sorts of eater; `rushes` decides only ZombieMoveTowards.
    eater.controller->ZombieEatingMode = true;
    eater.controller->ZombieMoveTowards = rushes;
    eater.controller->Target = &player;
    // Only the shirt is named, so skin and trousers keep the defaults of ZombieLook.
    dressZombie(engine, *body.object, {.shirt = {0.42f, 0.18f, 0.16f, 1.0f}});
    return eater;
}

Walker buildWalker(Engine& engine, Vector3 feet, GameObject& player) {
    Engine::BuildScope scope(engine);
    Body body = simpleZombie(engine, "Walker", feet, walkerAnimations());
    Walker walker{body.object, nullptr, body.damage, body.animator};
    walker.controller = &body.object->addComponent<ZombieMovement>();
    // The controller is given the zombie's own transform, while the player fills both FpsPlayerObj
    // and Target.
    walker.controller->Zombie = body.object->transform();
    walker.controller->FpsPlayerObj = &player;
    walker.controller->Target = &player;
    dressZombie(engine, *body.object,
                {.skin = {0.50f, 0.50f, 0.42f, 1.0f},
                 .shirt = {0.26f, 0.30f, 0.26f, 1.0f},
                 .trousers = {0.30f, 0.25f, 0.20f, 1.0f}});
    return walker;
}

void dressZombie(Engine& engine, GameObject& zombie, const ZombieLook& look) {
    // A zombie without a "Body" gets one here, so this also works on objects simpleZombie did not
    // make. The boxes are added unconditionally, so a second call would lay another set over the
    // first.
    Transform* found = zombie.transform().find(kBodyPart);
    Transform& body = found ? *found : engine.createObject(kBodyPart, &zombie.transform()).transform();

    const Color eyes{0.05f, 0.03f, 0.03f, 1.0f};
    // Positions are measured from the feet, with +z to the front. The head's front face lies at
    // 0.02 + 0.125 = 0.145 and the eyes reach 0.15, so they stand out slightly instead of
    // vanishing inside it.
    part(engine, body, "Head", {0.0f, 1.62f, 0.02f}, {0.24f, 0.27f, 0.25f}, look.skin, Surface::Skin);
    part(engine, body, "Eye Left", {-0.06f, 1.66f, 0.14f}, {0.05f, 0.04f, 0.02f}, eyes, Surface::Plain);
    part(engine, body, "Eye Right", {0.06f, 1.66f, 0.14f}, {0.05f, 0.04f, 0.02f}, eyes, Surface::Plain);
    part(engine, body, "Torso", {0.0f, 1.22f, 0.0f}, {0.44f, 0.56f, 0.24f}, look.shirt, Surface::Cloth);
    part(engine, body, "Pelvis", {0.0f, 0.88f, 0.0f}, {0.38f, 0.16f, 0.22f}, look.trousers, Surface::Cloth);
    // The long side of an arm runs along z, from -0.18 to 0.42, so the arms are held out in front
    // without a clip of their own.
    part(engine, body, "Arm Left", {-0.29f, 1.2f, 0.12f}, {0.11f, 0.11f, 0.6f}, look.skin, Surface::Skin);
    part(engine, body, "Arm Right", {0.29f, 1.2f, 0.12f}, {0.11f, 0.11f, 0.6f}, look.skin, Surface::Skin);
    // A leg 0.84 tall centred at 0.42 reaches from 0 to 0.84, which puts its lower end exactly at
    // the feet.
    part(engine, body, "Leg Left", {-0.11f, 0.42f, 0.0f}, {0.15f, 0.84f, 0.16f}, look.trousers,
         Surface::Cloth);
    part(engine, body, "Leg Right", {0.11f, 0.42f, 0.0f}, {0.15f, 0.84f, 0.16f}, look.trousers,
         Surface::Cloth);
}

} // namespace content
