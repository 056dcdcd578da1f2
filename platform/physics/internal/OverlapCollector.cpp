/*
 * Receives contact points from Bullet one at a time, turns each into a hit seen from the query's
 * side, and stores it or not according to keep_. The query may be either wrapper, so the other
 * side is worked out for each point. With Keep::First, a stored hit also makes needsCollision
 * refuse further bodies.
 */
#include "platform/physics/internal/OverlapCollector.h"

#include <algorithm>

namespace platform::internal {

btScalar OverlapCollector::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0,
                                           int /*partId0*/, int index0,
                                           const btCollisionObjectWrapper* wrapper1, int /*partId1*/,
                                           int index1) {
    // Bullet also reports points a little apart (within its contact margin): only real touches.
    if (point.getDistance() > 0.0f) return 0.0f;
    BulletHit hit;
    hit.depth = point.getDistance();
    hit.fraction = 0.0f;
    if (wrapper0->getCollisionObject() == query_) {
        hit.object = wrapper1->getCollisionObject();
        hit.childIndex = index1;
        hit.point = point.m_positionWorldOnB;
        hit.normal = point.m_normalWorldOnB;
    } else {
        hit.object = wrapper0->getCollisionObject();
        hit.childIndex = index0;
        hit.point = point.m_positionWorldOnA;
        // Bullet's normal points from B to A. The query is B here, so the sign flips to keep the
        // normal pointing from the hit body to the query.
        hit.normal = -point.m_normalWorldOnB;
    }

    switch (keep_) {
    case Keep::All: {
        const bool seen = std::any_of(hits_.begin(), hits_.end(), [&](const BulletHit& kept) {
            return kept.object == hit.object && kept.childIndex == hit.childIndex;
        });
        if (!seen) hits_.push_back(hit);
        break;
    }
    case Keep::Deepest:
        // Depths are zero or negative, so -0.3 replaces -0.1; an equal depth keeps the earlier
        // hit.
        if (hits_.empty())
            hits_.push_back(hit);
        else if (hit.depth < hits_.front().depth)
            hits_.front() = hit;
        break;
    case Keep::First:
        if (hits_.empty()) hits_.push_back(hit);
        break;
    }
    return 0.0f;
}

} // namespace platform::internal
