#include "platform/kit/ArrowProjectile.h"

#include "platform/kit/ExecutionOrder.h"

namespace platform {

int ArrowProjectile::executionOrder() const { return executionOrder::kWeapon; }
void ArrowProjectile::InitializeProjectile() {}
void ArrowProjectile::OnSpawnedFromPool(int) {}
bool ArrowProjectile::isVisible() const { return true; }
void ArrowProjectile::awake() {}
void ArrowProjectile::fixedUpdate() {}
void ArrowProjectile::update() {}

} // namespace platform
