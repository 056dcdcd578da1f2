#pragma once
/// Collects the hits of a Bullet ray test: the closest one, or all of them into a list the
/// caller keeps (so a query asked every frame allocates nothing). Internal to the physics
/// service.

#include "platform/physics/internal/BulletHit.h"
#include "platform/physics/internal/QueryFilter.h"

#include <btBulletDynamicsCommon.h>
#include <vector>

namespace platform::internal {

class RayHitCollector : public btCollisionWorld::RayResultCallback {
public:
    /// The closest hit only.
    RayHitCollector(QueryFilter filter, const btVector3& from, const btVector3& to);
    /// Every hit, into `all` (cleared first).
    RayHitCollector(QueryFilter filter, const btVector3& from, const btVector3& to,
                    std::vector<BulletHit>& all);

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    /// The nearest hit so far, or null.
    const BulletHit* closest() const { return found_ ? &closest_ : nullptr; }
    /// Puts every hit (when collecting all) nearest first; equally near ones keep Bullet's order.
    void sortAllByDistance();

private:
    QueryFilter filter_;
    btVector3 from_;
    btVector3 to_;
    bool found_ = false;
    BulletHit closest_;
    std::vector<BulletHit>* all_ = nullptr;
};

} // namespace platform::internal
