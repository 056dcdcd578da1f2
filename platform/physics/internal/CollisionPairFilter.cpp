/*
 * Answers Bullet's question whether two broadphase proxies may form a contact pair. Layer bits are
 * tested first because they need only the proxies. Then each proxy's client object leads to its
 * PhysicsBody, and shouldTouch applies the rules on motion, triggers and ignored colliders.
 */
#include "platform/physics/internal/CollisionPairFilter.h"

#include "platform/physics/internal/IgnoredColliderPairs.h"
#include "platform/physics/internal/PhysicsBody.h"

namespace platform::internal {

bool CollisionPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                  btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0) return false;
    if ((proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) return false;
    // Relies on each proxy's client object being a btCollisionObject whose user pointer is its
    // PhysicsBody.
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return shouldTouch(PhysicsBody::of(*object0), PhysicsBody::of(*object1));
}

bool CollisionPairFilter::shouldTouch(const PhysicsBody& a, const PhysicsBody& b) const {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (a.owner.get() == b.owner.get()) return false;
    if (a.trigger || b.trigger) {
        if (a.trigger && b.trigger) return false;
        if (!a.hasRigidbody() && !b.hasRigidbody()) return false;
    } else if (!a.isSolidDynamic() && !b.isSolidDynamic()) {
        return false;
    }
    if (ignored_.empty()) return true;
    // One match drops the whole pair of bodies; bodies with 3 and 2 colliders take up to 6
    // lookups.
    for (const Ref<Collider>& first : a.colliders)
        for (const Ref<Collider>& second : b.colliders)
            if (ignored_.contains(first.get(), second.get())) return false;
    return true;
}

} // namespace platform::internal
