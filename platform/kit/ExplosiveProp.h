#pragma once
/// An explosive barrel: shots and blasts wear its hit points down, and when they are spent it
/// explodes once through the shared blast (Explosion.h), hurting zombies, the player and other
/// props around it, then leaves its wreckage (if it has one) and is removed.
///
/// Barrels are objects named "ExplosiveBarrel" (kBarrelName) with their collider on that object
/// itself: the weapon's automatic fire takes a collider on an object of that name for a target.
///
/// Chains: a barrel is spent before its blast goes out, so a neighbour's blast that reaches it
/// again finds it spent and does nothing; a row of barrels goes off one after the other within
/// the same call, each once.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/DamageableProp.h"
#include "platform/kit/Explosion.h"

#include <string_view>

namespace platform {

class GameObject;

class ExplosiveProp : public Component, public DamageableProp {
public:
    static constexpr std::string_view kBarrelName = "ExplosiveBarrel";

    float hitPoints = 30.0f;
    ExplosionSettings blast{};
    /// Shown where the barrel stood (a scorched, burst barrel); optional. A copy is made.
    Ref<GameObject> wreckage;
    /// The fire ball and its sound; optional. A copy is made at the centre of the blast.
    Ref<GameObject> explosionEffect;
    /// Seconds of game time before the effect's copy is removed; 0 leaves it to remove itself.
    float effectLifetime = 5.0f;

    /// Damage that is not a number is refused with a warning; a spent barrel takes none.
    void ApplyDamage(float damage) override;
    /// Sets the barrel off now, whatever its hit points (once).
    void Explode();
    bool exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};

} // namespace platform
