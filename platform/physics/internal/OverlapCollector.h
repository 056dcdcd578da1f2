#pragma once
/// Collects the bodies a query shape overlaps in a Bullet contact test (touching counts).
/// Internal to the physics service.

#include "platform/physics/internal/BulletHit.h"
#include "platform/physics/internal/QueryFilter.h"

#include <btBulletDynamicsCommon.h>
#include <vector>

namespace platform::internal {

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    enum class Keep {
        All,     // each overlapped child once
        Deepest, // the one the shape sinks into most
        First,   // the first found; the test then skips the rest
    };

    OverlapCollector(QueryFilter filter, const btCollisionObject& query, Keep keep)
        : filter_(filter), query_(&query), keep_(keep) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !(keep_ == Keep::First && !hits_.empty()) && filter_.accepts(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int partId0,
                             int index0, const btCollisionObjectWrapper* wrapper1, int partId1,
                             int index1) override;

    /// Deepest and First keep at most one.
    const std::vector<BulletHit>& hits() const { return hits_; }

private:
    QueryFilter filter_;
    const btCollisionObject* query_;
    Keep keep_;
    std::vector<BulletHit> hits_;
};

} // namespace platform::internal
