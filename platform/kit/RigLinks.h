#pragma once
/// How a component of the player's rig reaches what it works with: the player object, the
/// game's player component (PlayerCharacter), the controls of the frame (PlayerControls), the
/// weapons holder and the weapon in hand (KitWeapon). Each rig component keeps one and resolves
/// it when it starts; the lookups then cost a few pointer reads a frame.
///
/// - The player object is the nearest object at or above the component that carries a
///   MovementController, else the root of its hierarchy.
/// - The player component and the controls are looked for on the player object and its parents
///   (the game puts both on "FPS Player"); the controls, failing that, anywhere in the scene
///   (once, at set-up). Missing ones read as absent: no player means nothing to mirror and no
///   zoom, no controls means every control reads released.
/// - The weapons holder is the main camera's CameraController `weaponObj`.
/// - The weapon in hand is the first KitWeapon on an active object under the weapons holder (the
///   inventory keeps every weapon but the one in hand inactive), unless `weaponOverride` is set.
///
/// Limits: the references are resolved at start; a rig rebuilt under a running component needs
/// `resolve` again. A weapon half way through a switch (two weapons active) reads as the first.
/// The weapon in hand is looked for again only after something in the scene was made, removed,
/// moved to another parent or switched on or off (Engine::hierarchyVersion).

#include "platform/core/Reference.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/PlayerControls.h"
#include "platform/kit/SeamRef.h"

#include <cstdint>

namespace platform {

class Component;
class GameObject;
class PlayerCharacter;

class RigLinks {
public:
    /// Looks everything up again from `member`, an object of the rig.
    void resolve(GameObject& member);
    bool resolved() const { return resolved_; }

    GameObject* playerObject() const { return playerObject_.get(); }
    GameObject* weaponsHolder() const { return weaponsHolder_.get(); }
    /// The game's player component, or null.
    PlayerCharacter* player() const { return playerComponent_ ? player_ : nullptr; }
    /// This frame's controls; all released when there is no controls component.
    PlayerControlState controls() const;
    bool hasControls() const { return static_cast<bool>(controlsComponent_); }
    /// The weapon in hand, or null (empty hands, no holder).
    KitWeapon* weaponInHand() const;

    /// Points the rig at a weapon component (implementing KitWeapon) instead of searching the
    /// holder; an empty Ref goes back to searching.
    void setWeaponOverride(Component* weapon);

    /// The player's zoom state; false without a player.
    bool playerZoomed() const;

private:
    bool resolved_ = false;
    Ref<GameObject> playerObject_;
    Ref<GameObject> weaponsHolder_;
    Ref<Component> playerComponent_;
    PlayerCharacter* player_ = nullptr; // valid while playerComponent_ is
    Ref<Component> controlsComponent_;
    const PlayerControls* controls_ = nullptr; // valid while controlsComponent_ is
    Ref<Component> weaponOverride_;
    // The weapon in hand as last found, and the hierarchy version it was found at.
    mutable SeamRef<KitWeapon> weaponFound_;
    mutable std::uint64_t weaponFoundAt_ = 0;
    mutable bool weaponLookedFor_ = false;
};

} // namespace platform
