#include "platform/physics/internal/SweepHitCollector.h"

namespace platform::internal {

btScalar SweepHitCollector::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                            bool normalInWorldSpace) {
    // Bullet offers only hits nearer than m_closestHitFraction, so each one replaces the last.
    closest_.object = result.m_hitCollisionObject;
    closest_.childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    closest_.fraction = result.m_hitFraction;
    closest_.point = result.m_hitPointLocal; // Bullet fills it in world space despite the name
    closest_.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
    found_ = true;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
}

} // namespace platform::internal
