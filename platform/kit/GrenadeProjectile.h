#pragma once
/// A thrown hand grenade. The weapon takes it from the level's ObjectPool, pushes its rigid body
/// and writes `fuseTimeAmt`; the grenade then bounces on its body and, `fuseTimeAmt` seconds of
/// game time after it was handed out, explodes once through the shared blast (Explosion.h):
/// zombies (through their damage receivers), explosive props and the player within the blast's
/// radius take its damage, falling off from full at the centre to nothing at the edge, and loose
/// bodies are thrown outwards. Its explosion effect (optional) is left at the blast, and the
/// grenade goes back to the pool it came from (or is removed when it came from none).
///
/// Limits: the fuse counts scaled game time (it stops with the game); the grenade does not
/// explode on impact.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/Explosion.h"
#include "platform/kit/PooledObject.h"

namespace platform {

class GameObject;

class GrenadeProjectile : public Component, public PooledObject {
public:
    /// Seconds from the throw to the blast (written by the weapon at each throw).
    float fuseTimeAmt = 3.2f;
    ExplosionSettings blast{.radius = 8.0f, .damage = 250.0f, .impulse = 14.0f};
    /// The fire ball and its sound; optional. A copy is made at the blast.
    Ref<GameObject> explosionEffect;
    /// Seconds of game time before the effect's copy is removed; 0 leaves it to remove itself.
    float effectLifetime = 5.0f;

    int executionOrder() const override;
    void OnSpawnedFromPool(int poolIndex) override;

    /// Sets the grenade off now (once per throw).
    void Explode();
    bool exploded() const { return exploded_; }
    /// Game time of the throw (when the grenade was handed out or first woke).
    float throwTime() const { return throwTime_; }

protected:
    void onEnable() override;
    void update() override;

private:
    bool exploded_ = false;
    float throwTime_ = 0.0f;
    int poolIndex_ = -1;
};

} // namespace platform
