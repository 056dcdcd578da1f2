#pragma once
/// Collects the hits of a Bullet ray test: the closest one, or all of them. Internal to the
/// physics service.

#include "platform/physics/internal/BulletHit.h"
#include "platform/physics/internal/QueryFilter.h"

#include <btBulletDynamicsCommon.h>
#include <vector>

namespace platform::internal {

class RayHitCollector : public btCollisionWorld::RayResultCallback {
public:
    RayHitCollector(QueryFilter filter, bool closestOnly, const btVector3& from, const btVector3& to);

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    /// The nearest hit so far, or null.
    const BulletHit* closest() const { return found_ ? &closest_ : nullptr; }
    /// Every hit (when not closestOnly), nearest first.
    std::vector<BulletHit> takeAllByDistance();

private:
    QueryFilter filter_;
    bool closestOnly_;
    btVector3 from_;
    btVector3 to_;
    bool found_ = false;
    BulletHit closest_;
    std::vector<BulletHit> all_;
};

} // namespace platform::internal
