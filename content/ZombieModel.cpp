// The zombie's articulated body and its clips.

#include "content/ZombieModel.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "zombies/ZombieController.h"

#include <array>
#include <string>

using namespace platform;

namespace content {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;

// Joint paths below the zombie's root, where the clips take hold.
const std::string kBody = "Body";
// Each path must spell out the chain of object names that buildZombieBody, arm and leg create.
// Renaming or re-parenting a joint there means changing its path here, or the clips no longer
// address it.
const std::string kHips = "Body/Hips";
const std::string kSpine = "Body/Hips/Spine";
const std::string kNeck = "Body/Hips/Spine/Neck";
const std::string kShoulderL = "Body/Hips/Spine/ShoulderL";
const std::string kShoulderR = "Body/Hips/Spine/ShoulderR";
const std::string kElbowL = "Body/Hips/Spine/ShoulderL/ElbowL";
const std::string kElbowR = "Body/Hips/Spine/ShoulderR/ElbowR";
// HipL and HipR are the tops of the legs, separate from Hips, which carries the spine and both
// legs.
const std::string kHipL = "Body/Hips/HipL";
const std::string kHipR = "Body/Hips/HipR";
const std::string kKneeL = "Body/Hips/HipL/KneeL";
const std::string kKneeR = "Body/Hips/HipR/KneeR";

// Grey-green skin; clothes in muted, dirty colours.
const Color kSkin{0.46f, 0.56f, 0.42f, 1.0f};
const Color kSocket{0.05f, 0.02f, 0.02f, 1.0f};
const Color kBlood{0.32f, 0.03f, 0.03f, 1.0f};
const std::array<Color, 4> kShirts{Color{0.36f, 0.38f, 0.42f, 1}, Color{0.45f, 0.32f, 0.22f, 1},
                                   Color{0.28f, 0.34f, 0.28f, 1}, Color{0.52f, 0.5f, 0.44f, 1}};
const std::array<Color, 3> kTrousers{Color{0.18f, 0.2f, 0.3f, 1}, Color{0.28f, 0.22f, 0.16f, 1},
                                     Color{0.22f, 0.22f, 0.22f, 1}};

// Every call makes a new material. buildZombieBody calls it once per look and hands the result to
// several parts, so those parts change together but other zombies don't.
MaterialPtr paint(const std::string& name, Color colour, Surface surface, float scale) {
    auto material = std::make_shared<Material>(name);
    material->setColor("_Color", colour);
    material->surface = surface;
    material->patternScale = scale;
    return material;
}

// A joint is an empty, unscaled object that serves as a pivot. Keeping the box sizes off it means
// that limbs further down the chain are turned and moved by it but never stretched.
GameObject& joint(Engine& engine, const std::string& name, GameObject& parent, Vector3 at) {
    GameObject& object = engine.createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    return object;
}

// Boxes carry their size as a scale, so they are kept as leaves: a joint placed under one would
// inherit that stretch.
void part(Engine& engine, const std::string& name, GameObject& parent, Vector3 at, Vector3 size,
          const MaterialPtr& look) {
    GameObject& object = engine.createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.meshName = std::string(meshes::Box);
    renderer.materials = {look};
}

// One zombie's set of materials. The struct is a local of buildZombieBody, and the shared pointers
// copied into the renderers keep the materials alive after it is gone.
struct Looks {
    MaterialPtr skin, shirt, trousers, socket, blood;
};

void arm(Engine& engine, GameObject& spine, const std::string& side, float x, const Looks& looks) {
    // The pivot sits at the top of the limb and the boxes hang below it, so a turn swings the arm
    // from the shoulder. The side letter completes the names used in the joint paths, so it has to
    // be "L" or "R".
    GameObject& shoulder = joint(engine, "Shoulder" + side, spine, {x, 0.5f, 0.0f});
    // The box reaches from 0.01 above the shoulder to 0.31 below it, which is where the elbow is
    // placed. Changing its length means moving the elbow too.
    part(engine, "UpperArm" + side, shoulder, {0, -0.15f, 0}, {0.13f, 0.32f, 0.13f}, looks.shirt);
    GameObject& elbow = joint(engine, "Elbow" + side, shoulder, {0, -0.31f, 0});
    part(engine, "LowerArm" + side, elbow, {0, -0.14f, 0}, {0.1f, 0.3f, 0.1f}, looks.skin);
    part(engine, "Hand" + side, elbow, {0, -0.33f, 0.01f}, {0.09f, 0.12f, 0.06f}, looks.skin);
}

void leg(Engine& engine, GameObject& hips, const std::string& side, float x, const Looks& looks) {
    // The heights add up to a figure standing on the ground: hips 0.95, leg pivot 0.90, knee 0.47,
    // foot centre 0.04. The foot is 0.07 thick, so its sole is at 0.005. A longer leg needs higher
    // hips in buildZombieBody.
    GameObject& hip = joint(engine, "Hip" + side, hips, {x, -0.05f, 0.0f});
    part(engine, "UpperLeg" + side, hip, {0, -0.21f, 0}, {0.16f, 0.44f, 0.16f}, looks.trousers);
    GameObject& knee = joint(engine, "Knee" + side, hip, {0, -0.43f, 0});
    part(engine, "LowerLeg" + side, knee, {0, -0.2f, 0}, {0.13f, 0.41f, 0.13f}, looks.trousers);
    part(engine, "Foot" + side, knee, {0, -0.43f, 0.05f}, {0.12f, 0.07f, 0.25f}, looks.socket);
}

// ---- Clips: rotation offsets of the joints from the standing pose, degrees ----
// Turns about x: a negative turn swings a hanging limb forward, a positive one bends a knee back
// or leans the spine forward.

ClipPtr idle() {
    // In the tracks that move, the last key repeats the first, so the loop closes without a jump.
    // The elbows have a single key and simply hold their bend.
    return AnimationClip::build("Idle", 2.0f)
        .loop()
        .smooth()
        .track(kSpine)
        .rotation(0.0f, {10, 0, -3})
        .rotation(1.0f, {14, 0, 3})
        .rotation(2.0f, {10, 0, -3})
        .track(kNeck)
        .rotation(0.0f, {10, 0, 12})
        .rotation(1.0f, {16, 0, 6})
        .rotation(2.0f, {10, 0, 12})
        .track(kShoulderL)
        .rotation(0.0f, {-12, 0, -6})
        .rotation(1.0f, {-18, 0, -4})
        .rotation(2.0f, {-12, 0, -6})
        .track(kShoulderR)
        .rotation(0.0f, {-8, 0, 5})
        .rotation(1.0f, {-14, 0, 7})
        .rotation(2.0f, {-8, 0, 5})
        .track(kElbowL)
        .rotation(0.0f, {-20, 0, 0})
        .track(kElbowR)
        .rotation(0.0f, {-15, 0, 0})
        .make();
}

// A stride: the legs swing `swing` degrees either way, the arms reach forward, the body leans.
AnimationClip::Builder stride(const std::string& name, float length, float swing, float reach, float lean,
                              float bob) {
    // Half the length is where the two legs have changed places. The quarter points used below are
    // half * 0.5 and half * 1.5.
    const float half = length * 0.5f;
    AnimationClip::Builder clip = AnimationClip::build(name, length);
    clip.loop().smooth();
    // The legs run in opposite phase. For "Walk", with swing 22 and length 1.2, the left thigh is
    // at -22 degrees at 0, 22 at 0.6 and -22 again at 1.2, while the right has the opposite signs.
    clip.track(kHipL)
        .rotation(0.0f, {-swing, 0, 0})
        .rotation(half, {swing, 0, 0})
        .rotation(length, {-swing, 0, 0});
    clip.track(kHipR)
        .rotation(0.0f, {swing, 0, 0})
        .rotation(half, {-swing, 0, 0})
        .rotation(length, {swing, 0, 0});
    // Each knee has one deep bend per cycle, the left at the first quarter and the right at the
    // third. Its depth follows the swing: 22 * 1.4 = 30.8 degrees for "Walk" and 40 * 1.4 = 56 for
    // "Run".
    clip.track(kKneeL)
        .rotation(0.0f, {10, 0, 0})
        .rotation(half * 0.5f, {swing * 1.4f, 0, 0})
        .rotation(half, {5, 0, 0})
        .rotation(length, {10, 0, 0});
    clip.track(kKneeR)
        .rotation(0.0f, {5, 0, 0})
        .rotation(half, {10, 0, 0})
        .rotation(half * 1.5f, {swing * 1.4f, 0, 0})
        .rotation(length, {5, 0, 0});
    // The body rises twice per cycle, at the quarters, where the thighs pass each other, and is
    // lowest when the legs are spread. The position keys are offsets from the joint's place at
    // 0.95, hence the zeros.
    clip.track(kHips)
        .position(0.0f, {0, 0, 0})
        .position(half * 0.5f, {0, bob, 0})
        .position(half, {0, 0, 0})
        .position(half * 1.5f, {0, bob, 0})
        .position(length, {0, 0, 0})
        .rotation(0.0f, {0, 8, 0})
        .rotation(half, {0, -8, 0})
        .rotation(length, {0, 8, 0});
    // The spine turns against the hips: 8 - 6 leaves the chest only 2 degrees off straight ahead,
    // so the arms and head don't swing with the pelvis.
    clip.track(kSpine)
        .rotation(0.0f, {lean, -6, 0})
        .rotation(half, {lean + 4, 6, 0})
        .rotation(length, {lean, -6, 0});
    // The arms stay stretched forward and move by just 10 degrees, in turn with each other: with
    // reach 80 the left goes from -80 to -70 while the right goes from -70 to -80.
    clip.track(kShoulderL)
        .rotation(0.0f, {-reach, 0, 4})
        .rotation(half, {-reach + 10, 0, 4})
        .rotation(length, {-reach, 0, 4});
    clip.track(kShoulderR)
        .rotation(0.0f, {-reach + 10, 0, -4})
        .rotation(half, {-reach, 0, -4})
        .rotation(length, {-reach + 10, 0, -4});
    // The neck takes back half of the spine's base lean, so the face stays up: a lean of 14 gives
    // -7 and one of 24 gives -12. Both keys are equal, so the head is held still.
    clip.track(kNeck).rotation(0.0f, {-lean * 0.5f, 0, 10}).rotation(length, {-lean * 0.5f, 0, 10});
    // The builder itself is returned, so the caller must still call make() to get a clip.
    return clip;
}

// The arms are raised until 0.45, then spine and left arm strike down by 0.65 and the right arm
// follows at 0.7, which keeps the blow from looking mirrored. The rest of the second returns to
// the first pose, so a looped attack runs from one blow into the next. The left thigh at -15 and
// its knee at 15 cancel out, leaving the shin upright on a forward step.
ClipPtr attack() {
    return AnimationClip::build("Attack", 1.0f)
        .loop()
        .smooth()
        .track(kSpine)
        .rotation(0.0f, {0, 10, 0})
        .rotation(0.45f, {-8, 15, 0})
        .rotation(0.65f, {28, -10, 0})
        .rotation(1.0f, {0, 10, 0})
        .track(kShoulderL)
        .rotation(0.0f, {-60, 0, 0})
        .rotation(0.45f, {-160, 0, 10})
        .rotation(0.65f, {-50, 0, 0})
        .rotation(1.0f, {-60, 0, 0})
        .track(kShoulderR)
        .rotation(0.0f, {-70, 0, 0})
        .rotation(0.45f, {-150, 0, -10})
        .rotation(0.7f, {-40, 0, 0})
        .rotation(1.0f, {-70, 0, 0})
        .track(kElbowL)
        .rotation(0.0f, {-20, 0, 0})
        .rotation(0.45f, {-40, 0, 0})
        .rotation(0.65f, {0, 0, 0})
        .rotation(1.0f, {-20, 0, 0})
        .track(kElbowR)
        .rotation(0.0f, {-20, 0, 0})
        .rotation(0.45f, {-40, 0, 0})
        .rotation(0.7f, {0, 0, 0})
        .rotation(1.0f, {-20, 0, 0})
        .track(kHipL)
        .rotation(0.0f, {-15, 0, 0})
        .track(kKneeL)
        .rotation(0.0f, {15, 0, 0})
        .make();
}

// The recoil is reached in 0.12 seconds and the remaining 0.38 bring the body back. It ends bent
// forward, with the spine at 8 degrees and not at the 0 it began with, so this clip would jump if
// it were looped.
ClipPtr hit() {
    return AnimationClip::build("Hit", 0.5f)
        .smooth()
        .track(kSpine)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.12f, {-22, 8, 6})
        .rotation(0.5f, {8, 0, 0})
        .track(kNeck)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.12f, {-30, 0, -10})
        .rotation(0.5f, {10, 0, 8})
        .track(kShoulderL)
        .rotation(0.0f, {-20, 0, 0})
        .rotation(0.12f, {-50, 0, -40})
        .rotation(0.5f, {-20, 0, 0})
        .track(kShoulderR)
        .rotation(0.0f, {-20, 0, 0})
        .rotation(0.12f, {-40, 0, 45})
        .rotation(0.5f, {-20, 0, 0})
        .make();
}

// The fall turns "Body", whose origin is at the feet, so the whole figure goes over as one piece
// while the limbs keep their own tracks. It sinks 0.15 as the knees fold, then ends 0.15 above the
// ground: lying down, the torso reaches 0.12 behind its joints and would otherwise sink into the
// floor. The body is down at 1.0, and the limbs settle until 1.2.
ClipPtr die() {
    return AnimationClip::build("Die", 1.2f)
        .smooth()
        // Knees give first, then it topples backwards onto the ground and lies still.
        .track(kBody)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.3f, {-8, 0, 0})
        .rotation(1.0f, {-88, 0, 6})
        .position(0.0f, {0, 0, 0})
        .position(0.3f, {0, -0.15f, 0})
        .position(1.0f, {0, 0.15f, -0.3f})
        .track(kKneeL)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.3f, {60, 0, 0})
        .rotation(1.2f, {25, 0, 0})
        .track(kKneeR)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.3f, {55, 0, 0})
        .rotation(1.2f, {40, 0, 0})
        .track(kHipL)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.3f, {-40, 0, 0})
        .rotation(1.2f, {-20, 0, -10})
        .track(kHipR)
        .rotation(0.0f, {0, 0, 0})
        .rotation(0.3f, {-35, 0, 0})
        .rotation(1.2f, {-10, 0, 12})
        .track(kShoulderL)
        .rotation(0.0f, {-20, 0, 0})
        .rotation(1.0f, {-150, 0, -40})
        .rotation(1.2f, {-160, 0, -50})
        .track(kShoulderR)
        .rotation(0.0f, {-20, 0, 0})
        .rotation(1.0f, {-140, 0, 50})
        .rotation(1.2f, {-150, 0, 60})
        .track(kNeck)
        .rotation(0.0f, {0, 0, 0})
        .rotation(1.2f, {-20, 30, 0})
        .make();
}

// The crouch depends on several values that must change together. The hips drop from 0.95 to 0.50;
// the left thigh at -80 and knee at 125 leave the shin at 45 degrees, which puts the foot at about
// 0.07, close to its standing height of 0.04. These joints have one key each and hold still, while
// spine, neck and shoulders move. The shoulders turn at different times, 0.5 and 0.9, so the hands
// don't work in unison.
ClipPtr eat() {
    return AnimationClip::build("Eat", 1.5f)
        .loop()
        .smooth()
        // Crouched low over its meal, tearing at it with both hands.
        .track(kHips)
        .position(0.0f, {0, -0.45f, 0.05f})
        .rotation(0.0f, {0, 0, 0})
        .track(kSpine)
        .rotation(0.0f, {55, 0, 0})
        .rotation(0.75f, {62, 0, 0})
        .rotation(1.5f, {55, 0, 0})
        .track(kNeck)
        .rotation(0.0f, {10, 0, 0})
        .rotation(0.4f, {35, 0, 10})
        .rotation(0.75f, {15, 0, 0})
        .rotation(1.1f, {35, 0, -10})
        .rotation(1.5f, {10, 0, 0})
        .track(kHipL)
        .rotation(0.0f, {-80, 0, -10})
        .track(kHipR)
        .rotation(0.0f, {-75, 0, 10})
        .track(kKneeL)
        .rotation(0.0f, {125, 0, 0})
        .track(kKneeR)
        .rotation(0.0f, {120, 0, 0})
        .track(kShoulderL)
        .rotation(0.0f, {-40, 0, 0})
        .rotation(0.5f, {-70, 0, 0})
        .rotation(1.5f, {-40, 0, 0})
        .track(kShoulderR)
        .rotation(0.0f, {-70, 0, 0})
        .rotation(0.9f, {-35, 0, 0})
        .rotation(1.5f, {-70, 0, 0})
        .track(kElbowL)
        .rotation(0.0f, {-40, 0, 0})
        .track(kElbowR)
        .rotation(0.0f, {-40, 0, 0})
        .make();
}

} // namespace

// Builds the joints from the feet up, each parent before its children, and returns the "Body"
// object. It always creates a new body, so it is meant to be called once per zombie.
GameObject& buildZombieBody(Engine& engine, GameObject& zombie, unsigned look) {
    Looks looks;
    looks.skin = paint("Zombie Skin", kSkin, Surface::Skin, 0.5f);
    // Any `look` is valid, since the remainder keeps it inside the table. Look 5 gives shirt 5 % 4
    // = 1 and trousers (5 / 2) % 3 = 2. Halving it for the trousers makes looks 0 to 11 give all
    // twelve combinations before they repeat.
    looks.shirt = paint("Zombie Shirt", kShirts[look % kShirts.size()], Surface::Cloth, 0.6f);
    looks.trousers = paint("Zombie Trousers", kTrousers[(look / 2) % kTrousers.size()], Surface::Cloth, 0.6f);
    looks.socket = paint("Zombie Sockets", kSocket, Surface::Plain, 1.0f);
    looks.blood = paint("Zombie Blood", kBlood, Surface::Plain, 1.0f);

    GameObject& body = engine.createObject("Body", &zombie.transform());
    // Each offset is relative to the joint above it: hips at 0.95, spine at 1.05, neck at 1.57,
    // and the top of the head at 1.87.
    GameObject& hips = joint(engine, "Hips", body, {0, 0.95f, 0});
    part(engine, "Pelvis", hips, {0, 0.02f, 0}, {0.36f, 0.2f, 0.22f}, looks.trousers);
    GameObject& spine = joint(engine, "Spine", hips, {0, 0.1f, 0});
    part(engine, "Torso", spine, {0, 0.26f, 0}, {0.42f, 0.5f, 0.24f}, looks.shirt);
    // The torso's front face is at 0.12 and the wound spans 0.116 to 0.126, so it shows as a thin
    // patch on the shirt.
    part(engine, "Wound", spine, {0.08f, 0.3f, 0.121f}, {0.14f, 0.18f, 0.01f}, looks.blood);
    GameObject& neck = joint(engine, "Neck", spine, {0, 0.52f, 0});
    part(engine, "Head", neck, {0, 0.16f, 0.01f}, {0.24f, 0.28f, 0.26f}, looks.skin);
    part(engine, "EyeL", neck, {-0.055f, 0.19f, 0.135f}, {0.06f, 0.045f, 0.01f}, looks.socket);
    part(engine, "EyeR", neck, {0.055f, 0.19f, 0.135f}, {0.06f, 0.045f, 0.01f}, looks.socket);
    part(engine, "Jaw", neck, {0, 0.06f, 0.12f}, {0.12f, 0.04f, 0.03f}, looks.blood);
    arm(engine, spine, "L", -0.27f, looks);
    arm(engine, spine, "R", 0.27f, looks);
    leg(engine, hips, "L", -0.1f, looks);
    leg(engine, hips, "R", 0.1f, looks);
    return body;
}

std::shared_ptr<const AnimatorController> zombieAnimations() {
    // The states and clips are made once, on the first call, and shared by all zombies that use
    // them. They can be shared because the clips address joints by path and not by object, so each
    // body only needs the same joint names.
    static const std::shared_ptr<const AnimatorController> states = [] {
        auto controller = std::make_shared<AnimatorController>("Zombie1Animations");
        const std::string parameter = ZombieController::kParameter;
        using State = ZombieController::State;
        // The start value is that of "Idle", so there is a matching state before the controller
        // sets anything. "Walk" and "Run" are the same stride with other numbers: the run takes
        // 0.7 seconds instead of 1.2, swings the legs 40 degrees instead of 22 and leans 24
        // instead of 14.
        controller->parameter(parameter, State::kIdle)
            .state("Idle", parameter, State::kIdle, idle(), 0.2f)
            .state("Walk", parameter, State::kWalk, stride("Walk", 1.2f, 22.0f, 80.0f, 14.0f, 0.03f).make(),
                   0.2f)
            .state("Attack", parameter, State::kAttack, attack(), 0.1f)
            .state("Hit", parameter, State::kHit, hit(), 0.05f)
            .state("Run", parameter, State::kRun, stride("Run", 0.7f, 40.0f, 95.0f, 24.0f, 0.06f).make(),
                   0.2f)
            .state("Die", parameter, State::kDead, die(), 0.1f)
            .state("Eat", parameter, State::kEating, eat(), 0.2f);
        return controller;
    }();
    return states;
}

} // namespace content
