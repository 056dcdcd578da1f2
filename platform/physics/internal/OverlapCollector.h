#pragma once
/// Collects the bodies a query shape overlaps in a Bullet contact test (touching counts), into
/// its own list or one the caller keeps from query to query (cleared first), so a query asked
/// every shot allocates nothing. Internal to the physics service.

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
        : OverlapCollector(filter, query, keep, ownHits_) {}
    OverlapCollector(QueryFilter filter, const btCollisionObject& query, Keep keep,
                     std::vector<BulletHit>& hits)
        : filter_(filter), query_(&query), keep_(keep), hits_(hits) {
        hits_.clear();
    }
    OverlapCollector(const OverlapCollector&) = delete;
    OverlapCollector& operator=(const OverlapCollector&) = delete;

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
    std::vector<BulletHit> ownHits_;
    std::vector<BulletHit>& hits_;
};

} // namespace platform::internal
