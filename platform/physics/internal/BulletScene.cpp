/*
 * Builds the Bullet dynamics world and the parts it runs on, and installs the collision pair
 * filter.
 */
#include "platform/physics/internal/BulletScene.h"

namespace platform::internal {

// Members are initialised in declaration order, so each part must be declared before those that
// take its raw pointer.
BulletScene::BulletScene(const IgnoredColliderPairs& ignored)
    : pairFilter_(ignored), configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    // The cache keeps only the filter's address.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
    // Static boxes get their bounds updated when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
}

BulletScene::~BulletScene() = default;

} // namespace platform::internal
