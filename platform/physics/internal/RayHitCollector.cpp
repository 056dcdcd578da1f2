#include "platform/physics/internal/RayHitCollector.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace platform::internal {

RayHitCollector::RayHitCollector(QueryFilter filter, const btVector3& from, const btVector3& to,
                                 std::vector<BulletHit>& all)
    : RayHitCollector(filter, from, to) {
    all_ = &all;
    all_->clear();
}

RayHitCollector::RayHitCollector(QueryFilter filter, const btVector3& from, const btVector3& to)
    : filter_(filter), from_(from), to_(to) {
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
    if (!all_)
        m_closestHitFraction = result.m_hitFraction; // Bullet only offers nearer hits from now on
    else
        all_->push_back(hit);
    return m_closestHitFraction;
}

void RayHitCollector::sortAllByDistance() {
    // A ray meets a handful of colliders: an insertion sort keeps ties in order without the
    // scratch memory a library stable sort would ask for.
    std::vector<BulletHit>& hits = *all_;
    for (std::size_t i = 1; i < hits.size(); ++i)
        for (std::size_t j = i; j > 0 && hits[j].fraction < hits[j - 1].fraction; --j)
            std::swap(hits[j], hits[j - 1]);
}

} // namespace platform::internal
