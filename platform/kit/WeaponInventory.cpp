#include "platform/kit/WeaponInventory.h"

#include "platform/core/GameObject.h"
#include "platform/kit/ExecutionOrder.h"

namespace platform {

int WeaponInventory::executionOrder() const { return executionOrder::kRig; }

const HandlerTable* WeaponInventory::handlers() const {
    static const auto table = HandlerTable::of<WeaponInventory>({
        {"GiveAllWeaponsAndAmmo", &WeaponInventory::GiveAllWeaponsAndAmmo},
    });
    return &table;
}

void WeaponInventory::SelectWeapon(int, bool, bool) {}
void WeaponInventory::GiveAllWeaponsAndAmmo() {}
KitWeapon* WeaponInventory::weaponAt(int) const { return nullptr; }
void WeaponInventory::awake() {}
void WeaponInventory::start() { onInventoryReady(); }
void WeaponInventory::update() {}
void WeaponInventory::onInventoryReady() {}
Sequence WeaponInventory::switchSequence(int, bool, bool) { co_return; }
bool WeaponInventory::canDraw(int, const char*) const { return false; }
int WeaponInventory::cycleFrom(int, int) const { return -1; }
void WeaponInventory::selectFromControls(const PlayerControlState&) {}
void WeaponInventory::countWeapons() {}
void WeaponInventory::deactivateWeaponsNotInHand() {}

} // namespace platform
