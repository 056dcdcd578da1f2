#include "platform/kit/GrenadeProjectile.h"

#include "platform/kit/ExecutionOrder.h"

namespace platform {

int GrenadeProjectile::executionOrder() const { return executionOrder::kWeapon; }
void GrenadeProjectile::OnSpawnedFromPool(int) {}
void GrenadeProjectile::Explode() {}
void GrenadeProjectile::onEnable() {}
void GrenadeProjectile::update() {}

} // namespace platform
