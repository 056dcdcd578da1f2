#pragma once
/// Bullet's broadphase filter for the world's bodies: which pairs of bodies get a contact test.
/// Internal to the physics service.
///
/// A pair is tested when the layer masks allow it both ways (the layer matrix lives in the
/// masks) and:
/// - two solid bodies: at least one is dynamic (static and kinematic bodies never push each
///   other, and the hundreds of touching wall boxes make no pairs);
/// - a trigger and a solid body: at least one of the two objects has a Rigidbody;
/// - never two triggers, two bodies of the same object, or an ignored pair of colliders.

#include <btBulletDynamicsCommon.h>

namespace platform::internal {

class IgnoredColliderPairs;
class PhysicsBody;

class CollisionPairFilter : public btOverlapFilterCallback {
public:
    explicit CollisionPairFilter(const IgnoredColliderPairs& ignored) : ignored_(ignored) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    /// The same test on two bodies, layer masks aside.
    bool shouldTouch(const PhysicsBody& a, const PhysicsBody& b) const;

private:
    const IgnoredColliderPairs& ignored_;
};

} // namespace platform::internal
