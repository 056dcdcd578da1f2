#pragma once
/// One blast, shared by grenades, explosive barrels and mines: everything that takes damage
/// within the radius takes it once, falling off linearly from full at the centre to nothing at
/// the edge, and loose rigid bodies are thrown outwards. Distances are measured to each object's
/// position (a zombie's, a barrel's): an object whose collider reaches into the sphere while its
/// position lies on or beyond the edge takes nothing and is not counted. A fixed collider (one
/// without a rigid body: walls, crates) on the line from the centre to an object shelters it;
/// the line runs a quarter metre above both, so the floor under a grenade is no cover.

#include "platform/core/Vector.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

struct ExplosionSettings {
    float radius = 6.0f;
    float damage = 200.0f; ///< at the centre
    float impulse = 12.0f; ///< push on a rigid body at the centre, in newton-seconds
    LayerMask mask = kAllLayers;
    bool byPlayer = true; ///< thrown or set off by the player (zombies then turn on the player)
};

struct ExplosionResult {
    int zombiesHit = 0;
    int propsHit = 0;
    bool playerHit = false;
    int bodiesPushed = 0;
};

/// Sets off a blast at `center`. `source` is the exploding object (it is not damaged by its own
/// blast) and may be null. Needs the physics world; without one it does nothing.
ExplosionResult explode(Engine& engine, Vector3 center, const ExplosionSettings& settings,
                        GameObject* source = nullptr);

} // namespace platform
