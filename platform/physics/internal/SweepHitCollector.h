#pragma once
/// Keeps the closest hit of a Bullet convex sweep. Internal to the physics service.

#include "platform/physics/internal/BulletHit.h"
#include "platform/physics/internal/QueryFilter.h"

#include <btBulletDynamicsCommon.h>

namespace platform::internal {

class SweepHitCollector : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepHitCollector(QueryFilter filter) : filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    const BulletHit* closest() const { return found_ ? &closest_ : nullptr; }

private:
    QueryFilter filter_;
    bool found_ = false;
    BulletHit closest_;
};

} // namespace platform::internal
