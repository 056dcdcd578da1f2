#pragma once
/// A land mine: it goes off when something damages it (a shot, a nearby blast) or when the
/// player (a collider with a PlayerCharacter on it or its parents, or one tagged "Player") or a
/// living zombie (a collider with an NpcDamageReceiver on it or its parents) steps into its
/// trigger. It goes off once, through the shared blast (Explosion.h), and is removed.
///
/// Set-up: a trigger collider on the mine's object. Trigger enters need a rigid body on one of
/// the two sides, so a mine without one gets a kinematic Rigidbody of its own when it wakes.
/// A mine with no trigger collider logs a warning and can still be shot.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/DamageableProp.h"
#include "platform/kit/Explosion.h"

namespace platform {

class GameObject;

class LandMine : public Component, public DamageableProp {
public:
    /// Any hit that brings this to 0 sets the mine off; the default goes off at the first shot.
    float hitPoints = 1.0f;
    ExplosionSettings blast{.radius = 4.0f, .damage = 150.0f, .impulse = 10.0f};
    /// The fire ball and its sound; optional. A copy is made at the mine.
    Ref<GameObject> explosionEffect;
    /// Seconds of game time before the effect's copy is removed; 0 leaves it to remove itself.
    float effectLifetime = 5.0f;

    /// Damage that is not a number is refused with a warning; a spent mine takes none.
    void ApplyDamage(float damage) override;
    void Detonate();
    bool detonated() const { return detonated_; }

    void onTriggerEnter(Collider& other) override;

protected:
    void awake() override;

private:
    bool detonated_ = false;
};

} // namespace platform
