/*
 * Runs a grenade's fuse from being enabled or handed out by the pool to its one blast. Both entry
 * points clear the exploded flag and restart the clock, so a reused grenade can go off again, and
 * update compares that clock with the fuse each frame.
 */
#include "platform/kit/GrenadeProjectile.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PropEffects.h"

namespace platform {

int GrenadeProjectile::executionOrder() const {
    return executionOrder::kWeapon;
}

void GrenadeProjectile::onEnable() {
    // A grenade placed in a level without the pool lights its fuse when it wakes.
    exploded_ = false;
    throwTime_ = static_cast<float>(engine().time().time());
}

void GrenadeProjectile::OnSpawnedFromPool(int poolIndex) {
    poolIndex_ = poolIndex;
    exploded_ = false;
    throwTime_ = static_cast<float>(engine().time().time());
}

void GrenadeProjectile::update() {
    // Thrown at 10 s with a fuse of 3.2, it goes off in the first update at about 13.2 s or later.
    if (!exploded_ && engine().time().time() >= static_cast<double>(throwTime_) + fuseTimeAmt) Explode();
}

void GrenadeProjectile::Explode() {
    if (exploded_) return;
    exploded_ = true;
    Engine& e = engine();
    const Vector3 center = transform().position();
    explode(e, center, blast, &gameObject());
    propEffects::leaveCopy(e, explosionEffect.get(), center, Quaternion::identity(), effectLifetime);
    // The index stays -1 unless OnSpawnedFromPool has set it.
    if (poolIndex_ >= 0)
        ObjectPool::returnToPool(e, poolIndex_, gameObject());
    else
        e.destroy(gameObject());
}

} // namespace platform
