#pragma once
/// The Bullet objects behind a PhysicsWorld: configuration, dispatcher, dbvt broadphase,
/// sequential-impulse solver and the discrete dynamics world, with our pair filter installed.
/// Internal to the physics service.

#include "platform/physics/internal/CollisionPairFilter.h"

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace platform::internal {

class BulletScene {
public:
    explicit BulletScene(const IgnoredColliderPairs& ignored);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }
    btBroadphaseInterface& broadphase() { return *broadphase_; }
    const CollisionPairFilter& pairFilter() const { return pairFilter_; }

private:
    CollisionPairFilter pairFilter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

} // namespace platform::internal
