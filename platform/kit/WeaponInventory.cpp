/*
 * Keeps the weapon objects asleep except the one in hand and moves between them with a timed
 * sequence. Start-up finds the player and controls and makes the first draw; after that the frame
 * step turns control state into SelectWeapon calls. SelectWeapon checks the index and starts the
 * sequence, which changes `currentWeapon` only after the old weapon has been lowered. An offhand
 * throw spans two such switches, tied together by flags that the frame step watches between them.
 */
#include "platform/kit/WeaponInventory.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/SceneContract.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {
// Starting, stopping and testing the switch all go by this one name, so a new selection replaces
// the running one.
constexpr const char* kSwitchSequence = "SelectWeapon";
} // namespace

int WeaponInventory::executionOrder() const {
    return executionOrder::kRig;
}

const HandlerTable* WeaponInventory::handlers() const {
    static const auto table = HandlerTable::of<WeaponInventory>({
        {"GiveAllWeaponsAndAmmo", &WeaponInventory::GiveAllWeaponsAndAmmo},
    });
    return &table;
}

KitWeapon* WeaponInventory::weaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
    GameObject* object = weaponOrder[static_cast<std::size_t>(index)].get();
    return object ? object->getComponent<KitWeapon>() : nullptr;
}

// Tests only that a weapon exists at the index, not that it is carried; callers check
// `haveWeaponFlag` themselves. Each refusal logs, so code that merely probes an index uses
// weaponAt.
bool WeaponInventory::canDraw(int index, const char* why) const {
    if (weaponAt(index)) return true;
    std::string problem =
        index < 0 || index >= static_cast<int>(weaponOrder.size())
            ? "no weapon index " + std::to_string(index)
            : "weapon " + std::to_string(index) + " has no weapon object with a weapon on it";
    log::warning(std::string(why) + " on \"" + gameObject().name() + "\": " + problem +
                 "; the weapon in hand stays");
    return false;
}

void WeaponInventory::awake() {
    // Weapons not in hand sleep until drawn, so each one's start-up runs at its first draw.
    deactivateWeaponsNotInHand();
}

void WeaponInventory::start() {
    GameObject* player = engine().find(scene::kPlayerName);
    // A reference set before start is kept. Otherwise the named player object is tried first, then
    // the whole level.
    if (!FPSPlayerComponent) {
        PlayerCharacter* found = player ? player->getComponent<PlayerCharacter>() : nullptr;
        FPSPlayerComponent = found ? found : engine().findObjectOfType<PlayerCharacter>();
    }
    if (!InputComponent) {
        PlayerControls* found = player ? player->getComponent<PlayerControls>() : nullptr;
        InputComponent = found ? found : engine().findObjectOfType<PlayerControls>();
    }
    if (ammoGuiObj && !ammoGuiObjInstance) {
        GameObject& display = engine().instantiate(*ammoGuiObj, Vector3{}, Quaternion::identity());
        display.setActive(true);
        ammoGuiObjInstance = &display;
    }
    countWeapons();
    // The first draw hands the weapon the player's parts; a player that has not set itself up yet
    // (it starts after the rig) is waited for until the first frame step, still before the
    // player's and the weapon's own steps.
    if (const Component* character = FPSPlayerComponent.component(); character && !character->started()) {
        // The first update clears this flag and makes the draw, before it reads any controls.
        readyPending_ = true;
        return;
    }
    onInventoryReady();
}

void WeaponInventory::onInventoryReady() {
    if (KitWeapon* weapon = weaponAt(firstWeapon); weapon && weapon->haveWeaponFlag())
        SelectWeapon(firstWeapon, false, false);
}

// Goes by `currentWeapon`, so that index must be set before the call. While it is -1, every weapon
// object is switched off.
void WeaponInventory::deactivateWeaponsNotInHand() {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (GameObject* object = weaponOrder[static_cast<std::size_t>(i)].get(); object && i != currentWeapon)
            object->setActive(false);
}

void WeaponInventory::countWeapons() {
    int carried = 0;
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (KitWeapon* weapon = weaponAt(i);
            weapon && weapon->haveWeaponFlag() && weapon->addsToTotalWeapons())
            ++carried;
    totalWeapons = carried;
}

void WeaponInventory::GiveAllWeaponsAndAmmo() {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (KitWeapon* weapon = weaponAt(i)) {
            weapon->haveWeaponFlag() = true;
            // Tops up without taking away: with a maximum of 90, a count of 30 becomes 90 and a
            // count of 120 stays.
            weapon->ammoCount() = std::max(weapon->ammoCount(), weapon->maxAmmoValue());
        }
    countWeapons();
}

// The index is checked before anything is stopped, so a refused request leaves a running switch
// undisturbed.
void WeaponInventory::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    if (!canDraw(index, "SelectWeapon")) return;
    GameObject* object = weaponOrder[static_cast<std::size_t>(index)].get();
    const bool alreadyInHand = index == currentWeapon && object->activeSelf() &&
                               CurrentWeaponBehaviorComponent.get() == weaponAt(index);
    // A running switch must go past this test even when the weapon in hand is asked for again:
    // that request cancels the change and redraws the current weapon. Both offhand cases also go
    // through, since they have flags to set.
    if (alreadyInHand && !isSequenceRunning(kSwitchSequence) && !isOffhandThrow && !endOffhandThrow) return;
    stopSequence(kSwitchSequence);
    startSequence(kSwitchSequence, switchSequence(index, isOffhandThrow, endOffhandThrow));
}

Sequence WeaponInventory::switchSequence(int index, bool isOffhandThrow, bool endOffhandThrow) {
    switching = true;
    if (isOffhandThrow) {
        offhandThrowActive = true;
        pullGrenadeState = true;
        grenadeThrownState = false;
        grenadeThrownTime_ = -1.0f;
    }
    displayingGrenade = index == grenadeWeapon && !isOffhandThrow;

    // Lower the weapon in hand first; a pull in progress is let go without a shot.
    GameObject* held = currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size())
                           ? weaponOrder[static_cast<std::size_t>(currentWeapon)].get()
                           : nullptr;
    // Redrawing the same index skips the lowering and its wait. During the wait `currentWeapon`
    // still names the old weapon, so a switch stopped here leaves the indexes as they were.
    if (KitWeapon* old = CurrentWeaponBehaviorComponent.get();
        old && held && held->activeSelf() && index != currentWeapon) {
        old->CancelWeaponPull();
        if (switchTime > 0.0f) co_await wait(switchTime);
    }

    // The weapon may have been removed while the old one was lowered.
    if (!canDraw(index, "SelectWeapon")) {
        switching = false;
        displayingGrenade = false;
        co_return;
    }
    // A redraw of the same index keeps `lastWeapon`, which would otherwise come to name the weapon
    // in hand and lose the way back.
    if (index != currentWeapon) lastWeapon = currentWeapon;
    currentWeapon = index;
    deactivateWeaponsNotInHand();
    KitWeapon* weapon = weaponAt(index);
    weaponOrder[static_cast<std::size_t>(index)]->setActive(true);
    CurrentWeaponBehaviorComponent = weapon;
    if (FPSPlayerComponent) FPSPlayerComponent->setWeaponInHand(weapon);
    if (endOffhandThrow) {
        // The weapon comes back quickly and silently after a throw from the offhand.
        weapon->offhandThrowFlag() = true;
        offhandThrowActive = false;
        pullGrenadeState = false;
        grenadeThrownState = false;
        grenadeThrownTime_ = -1.0f;
    }
    // Comes after the object is active, the player knows the weapon and the offhand flag is set,
    // so the weapon's set-up can rely on all three.
    weapon->InitializeWeapon();
    switching = false;
    displayingGrenade = false;
}

// Tries each index once, wrapping at both ends, and skips the weapon in hand. With 4 weapons,
// going back from 0 gives (-1 % 4 + 4) % 4 = 3; the added count is needed because % keeps the
// minus sign. A start outside the list becomes -1 or the count, so the first try is index 0 going
// forward or the last index going back.
int WeaponInventory::cycleFrom(int from, int step) const {
    const int count = static_cast<int>(weaponOrder.size());
    if (count == 0) return -1;
    if (from < 0 || from >= count) from = step > 0 ? -1 : count;
    for (int i = 1; i <= count; ++i) {
        const int index = ((from + step * i) % count + count) % count;
        if (index == currentWeapon) continue;
        if (KitWeapon* weapon = weaponAt(index);
            weapon && weapon->haveWeaponFlag() && weapon->cyclesOnSelect())
            return index;
    }
    return -1;
}

void WeaponInventory::update() {
    if (readyPending_) {
        readyPending_ = false;
        onInventoryReady();
    }
    countWeapons();
    if (!InputComponent) return;
    const PlayerControlState controls = InputComponent->controlState();
    // Only the frame in which the button goes down counts as a press. The state is stored before
    // the returns below, so a button held through a switch is not taken for a new press
    // afterwards.
    const bool grenadePressed = controls.grenadeHold && !grenadeHeldLastFrame_;
    grenadeHeldLastFrame_ = controls.grenadeHold;

    if (FPSPlayerComponent && FPSPlayerComponent->playerHitPoints() < 1.0f) return;

    // Back to the weapon of before once the offhand grenade has left the hand.
    if (offhandThrowActive && grenadeThrownState && !isSequenceRunning(kSwitchSequence)) {
        const float now = static_cast<float>(engine().time().time());
        // A negative time means not yet stamped. The first frame that sees the grenade gone sets
        // it; stamped at 12.0 with a delay of 0.3, the return starts on the first frame at or
        // after 12.3.
        if (grenadeThrownTime_ < 0.0f) grenadeThrownTime_ = now;
        if (now >= grenadeThrownTime_ + offhandReturnDelay) {
            // `lastWeapon` may be -1 or its object gone, in which case the first weapon stands in.
            const int back = weaponAt(lastWeapon) ? lastWeapon : firstWeapon;
            if (weaponAt(back)) {
                SelectWeapon(back, false, true);
            } else {
                // With neither weapon to return to, the throw is ended here; left set, the flags
                // would keep update in this branch and block further selection.
                offhandThrowActive = pullGrenadeState = grenadeThrownState = false;
            }
        }
        return;
    }
    if (offhandThrowActive || isSequenceRunning(kSwitchSequence)) return;

    if (grenadePressed && currentWeapon != grenadeWeapon) {
        if (KitWeapon* grenade = weaponAt(grenadeWeapon);
            grenade && grenade->haveWeaponFlag() && grenade->ammoCount() >= 1) {
            SelectWeapon(grenadeWeapon, true, false);
            return;
        }
    }
    selectFromControls(controls);
}

// Later tests override earlier ones: the grenade key beats previous, previous beats next, and next
// beats the number keys. Among number keys the lowest pressed wins. A cycle that finds nothing
// gives -1 and so also discards a number key pressed in the same frame.
void WeaponInventory::selectFromControls(const PlayerControlState& controls) {
    int target = -1;
    for (int key = 0; key < 10; ++key)
        if (controls.selectWeapPress[key]) {
            // With `keyOneWeapon` 1, key 3 gives index 3; with 0 it gives index 2, and key 0 gives
            // -1, which is dropped below.
            target = key + keyOneWeapon - 1;
            break;
        }
    if (controls.selectNextPress || controls.mouseWheel > 0.0f) target = cycleFrom(currentWeapon, +1);
    if (controls.selectPrevPress || controls.mouseWheel < 0.0f) target = cycleFrom(currentWeapon, -1);
    if (controls.selectGrenPress && grenadeWeapon >= 0) target = grenadeWeapon;

    if (target < 0 || target == currentWeapon) return;
    KitWeapon* weapon = weaponAt(target);
    if (!weapon || !weapon->haveWeaponFlag()) return; // keys of empty or not carried slots do nothing
    SelectWeapon(target, false, false);
}

} // namespace platform
