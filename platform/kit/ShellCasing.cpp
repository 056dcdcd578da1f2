#include "platform/kit/ShellCasing.h"

#include "platform/kit/ExecutionOrder.h"

namespace platform {

int ShellCasing::executionOrder() const { return executionOrder::kWeapon; }
void ShellCasing::InitializeShell() {}
void ShellCasing::OnSpawnedFromPool(int) {}
void ShellCasing::update() {}
void ShellCasing::onDisable() {}
void ShellCasing::returnToPool() {}

} // namespace platform
