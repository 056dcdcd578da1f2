#include "platform/physics/internal/RayHitCollector.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace platform::internal {

RayHitCollector::RayHitCollector(QueryFilter filter, bool closestOnly, const btVector3& from,
                                 const btVector3& to)
    : filter_(filter), closestOnly_(closestOnly), from_(from), to_(to) {
    // Bullet's default ray against convex shapes is an approximation whose points wander by
    // millimetres; GJK is exact enough for bullet marks.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

btScalar RayHitCollector::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    BulletHit hit;
    hit.object = result.m_collisionObject;
    hit.childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    hit.fraction = result.m_hitFraction;
    hit.point.setInterpolate3(from_, to_, result.m_hitFraction);
    hit.normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    m_collisionObject = result.m_collisionObject;
    if (!found_ || hit.fraction < closest_.fraction) closest_ = hit;
    found_ = true;
    if (closestOnly_)
        m_closestHitFraction = result.m_hitFraction; // Bullet only offers nearer hits from now on
    else
        all_.push_back(hit);
    return m_closestHitFraction;
}

std::vector<BulletHit> RayHitCollector::takeAllByDistance() {
    std::stable_sort(all_.begin(), all_.end(),
                     [](const BulletHit& a, const BulletHit& b) { return a.fraction < b.fraction; });
    return std::move(all_);
}

} // namespace platform::internal
