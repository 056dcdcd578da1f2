#pragma once
/// The part every kit pickup shares (weapons, ammunition, health, food and drink): it answers the
/// "PickUpItem" message the player's use ray sends upwards from the collider it meets, with the
/// player's scene object as argument. The pickup finds the PlayerCharacter on that object (or
/// its parents), lets its kind decide what to give, and, when something was taken, leaves a copy
/// of `pickupEffect` (a sound, a sparkle; optional) and removes its object when `removeOnUse`.
///
/// The object needs the tag "Usable" and a collider the use ray can meet; the kind's reticle is
/// what the player's crosshair shows while the ray rests on it.
///
/// Limits: a message without a player object, or with an object that carries no
/// PlayerCharacter, is logged and ignored. Picking up happens inside the message: a second
/// message in the same frame finds the pickup already used (removal comes at the end of the
/// frame) and gives nothing.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

namespace platform {

class GameObject;
class PlayerCharacter;

class KitPickup : public Component {
public:
    /// Removed once used; a pickup that stays may be used again.
    bool removeOnUse = true;
    /// Copied where the pickup stood each time it is used; optional.
    Ref<GameObject> pickupEffect;

    /// The use ray's message.
    void PickUpItem(GameObject* user);
    /// True once a pickup with `removeOnUse` has been taken.
    bool used() const { return used_; }

    const HandlerTable* handlers() const override;

protected:
    /// Gives what this pickup holds; true when something was taken.
    virtual bool giveTo(PlayerCharacter& player, GameObject& playerObject) = 0;

private:
    bool used_ = false;
};

} // namespace platform
