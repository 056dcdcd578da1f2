#pragma once
/// An arrow (or bolt) shot by a pull-and-release weapon. The weapon takes it from the level's
/// ObjectPool, calls InitializeProjectile, writes `damageAddAmt`, `velFactor`, `objectPoolIndex`
/// and `visibleDelay`, then pushes its rigid body. In flight the arrow turns along its velocity
/// and sweeps the stretch it covered each physics step; the first thing it meets (not the player)
/// stops it:
/// - a zombie part (LimbDamage) or a zombie (NpcDamageReceiver on the object or its parents)
///   takes `damage` + `damageAddAmt` from the player, pushed by `force` × `velFactor`, and the
///   player's hit marker shows; a damageable prop takes the damage too;
/// - the arrow sticks where it hit: its body turns kinematic and it is parented to what it hit,
///   so it rides a falling zombie or a pushed crate; a loose rigid body it hit is pushed.
/// An arrow goes back to its pool `stuckLifetime` seconds after it stuck, or `maxFlightTime`
/// seconds after it was shot when it never hit anything. It is hidden (`isVisible` false) for
/// `visibleDelay` seconds, so it does not flash in front of the camera.
///
/// Limits: one hit per arrow (no pass-through); an arrow stuck in something that is removed
/// leaves its pool with it (the pool makes a new one).

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/PooledObject.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class GameObject;
class Rigidbody;

class ArrowProjectile : public Component, public PooledObject {
public:
    /// Damage of a hit with no pull bonus.
    float damage = 50.0f;
    /// Extra damage of a full pull; the weapon reads it and writes `damageAddAmt` from it.
    float damageAdd = 50.0f;
    /// Extra damage of this shot (written by the weapon).
    float damageAddAmt = 0.0f;
    /// How hard the shot was pulled, 0..1 (written by the weapon); scales the push on a hit.
    float velFactor = 1.0f;
    /// The pool the arrow goes back to (written by the weapon; also known from the pool).
    int objectPoolIndex = 0;
    /// Seconds the arrow stays hidden after the shot (written by the weapon).
    float visibleDelay = 0.0f;
    /// Push on what it hits, in newton-seconds at a full pull.
    float force = 2.0f;
    /// What the arrow can hit.
    LayerMask hitMask = kDefaultRaycastLayers;
    float stuckLifetime = 10.0f;
    float maxFlightTime = 8.0f;

    int executionOrder() const override;

    /// Puts the arrow back to a fresh flight: not stuck, dynamic, at the scene root, timers from now.
    void InitializeProjectile();
    void OnSpawnedFromPool(int poolIndex) override;

    bool isStuck() const { return stuck_; }
    bool isVisible() const;
    /// What the arrow stuck in (empty in flight, or once that is removed).
    GameObject* stuckIn() const { return stuckIn_.get(); }

protected:
    void awake() override;
    void fixedUpdate() override;
    void update() override;

private:
    Rigidbody* body() const;
    void strike(GameObject& target, Vector3 point, Vector3 normal, Vector3 direction, Rigidbody* hitBody);
    void stick(GameObject& target, Vector3 point, Vector3 direction);
    void returnToPool();

    bool stuck_ = false;
    bool flying_ = false;
    float shotTime_ = 0.0f;
    float stuckTime_ = 0.0f;
    Vector3 lastPosition_;
    Ref<GameObject> stuckIn_;
};

} // namespace platform
