/*
 * Finds the player, its controls and the weapons holder once in resolve, then answers the rig's
 * questions from the kept references. Interfaces are kept as pairs: a Ref to the component tells
 * whether it still exists, and the plain interface pointer is used only after that check. The
 * weapon in hand is the exception, searched for again when the hierarchy version changes.
 */
#include "platform/kit/RigLinks.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/PlayerCharacter.h"

namespace platform {

namespace {

GameObject& findPlayerObject(GameObject& member) {
    if (auto* movement = member.getComponentInParent<MovementController>()) return movement->gameObject();
    return member.transform().root().gameObject();
}

/// The component that implements `Interface` at or above `object`, as both views of it.
template <class Interface>
Component* componentInParent(const GameObject& object, Interface*& view) {
    // Climbs from the object to its root, so the nearest implementer wins. The interfaces are no
    // components themselves, hence the dynamic_cast on each component.
    for (const GameObject* at = &object; at; at = at->transform().parentObject())
        for (const auto& component : at->components())
            if (auto* found = dynamic_cast<Interface*>(component.get())) {
                view = found;
                return component.get();
            }
    view = nullptr;
    return nullptr;
}

} // namespace

void RigLinks::resolve(GameObject& member) {
    GameObject& player = findPlayerObject(member);
    playerObject_ = &player;

    playerComponent_ = componentInParent<PlayerCharacter>(player, player_);

    const PlayerControls* controls = nullptr;
    Component* controlsComponent = componentInParent<const PlayerControls>(player, controls);
    if (!controlsComponent)
        for (const auto& candidate : player.engine().findObjectsOfType<Component>())
            if (auto* found = dynamic_cast<const PlayerControls*>(candidate)) {
                controls = found;
                controlsComponent = candidate;
                break;
            }
    controlsComponent_ = controlsComponent;
    controls_ = controls;

    // Cleared first, so resolving again on a rig without a camera does not keep the old holder.
    weaponsHolder_.reset();
    if (auto* camera = player.getComponentInChildren<CameraController>(true))
        weaponsHolder_ = camera->weaponObj;
    // Forces a new weapon search, since the holder may have changed while the hierarchy version
    // did not.
    weaponLookedFor_ = false;
    resolved_ = true;
}

PlayerControlState RigLinks::controls() const {
    if (!controlsComponent_) return {};
    return controls_->controlState();
}

KitWeapon* RigLinks::weaponInHand() const {
    // A living override is final: if it is no KitWeapon the answer is null and the holder is not
    // searched.
    if (Component* chosen = weaponOverride_.get()) return dynamic_cast<KitWeapon*>(chosen);
    GameObject* holder = weaponsHolder_.get();
    if (!holder || !holder->activeInHierarchy()) return nullptr;
    // Every component of the rig asks every frame; the answer changes only with the hierarchy.
    const std::uint64_t version = holder->engine().hierarchyVersion();
    // The flag makes the first search happen whatever the version number is. Finding no weapon is
    // remembered too, so empty hands cost no search each frame.
    if (!weaponLookedFor_ || version != weaponFoundAt_) {
        weaponFound_ = holder->getComponentInChildren<KitWeapon>();
        weaponFoundAt_ = version;
        weaponLookedFor_ = true;
    }
    return weaponFound_.get();
}

void RigLinks::setWeaponOverride(Component* weapon) {
    weaponOverride_ = weapon;
}

bool RigLinks::playerZoomed() const {
    PlayerCharacter* character = player();
    return character && character->playerZoomed();
}

} // namespace platform
