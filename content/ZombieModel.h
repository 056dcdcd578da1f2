#pragma once
// The zombie's body as the player sees it: parts (head, torso, pelvis, upper and lower arms and
// legs, hands, feet) on joints at the neck, shoulders, elbows, hips and knees under its "Body"
// object, and the clips that pose those joints for each state of its state machine: "Idle",
// "Walk" (a shamble, arms reaching), "Run", "Attack" (an overhead swing), "Hit" (a flinch),
// "Die" (a fall onto its back, held) and "Eat" (crouched over its meal).
//
// Joints, below the zombie's root: "Body" > "Hips" > "Spine" > "Neck", "ShoulderL" > "ElbowL",
// "ShoulderR" > "ElbowR"; "Hips" > "HipL" > "KneeL", "HipR" > "KneeR". The clips move joints only;
// the parts under them are drawn.

#include <memory>

namespace platform {
class AnimatorController;
class Engine;
class GameObject;
} // namespace platform

namespace content {

/// Puts the body under `zombie` (whose feet are at its origin, facing +z), about 1.85 m tall.
/// Its clothes take one of a few muted colours chosen by `look`, so a crowd is not all alike.
platform::GameObject& buildZombieBody(platform::Engine& engine, platform::GameObject& zombie, unsigned look);

/// The states of "ZombieParameter" (1 idle, 2 walk, 3 attack, 4 hit, 5 run, 6 dead, 7 eat) with
/// the body's clips, shared by every zombie.
std::shared_ptr<const platform::AnimatorController> zombieAnimations();

} // namespace content
