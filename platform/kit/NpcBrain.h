#pragma once
/// The kit's brain of an NPC, as the player's use ray sees it: its faction, whether it follows
/// the player when used, whether the player stands behind it (a melee backstab), and the damage
/// receiver whose hit points say whether it lives.
///
/// On this game's zombies the brain is passive: the game's own controllers drive their agent and
/// animations, so the brain neither steers nor attacks. It keeps `playerIsBehind` current and
/// answers commands. An NPC of the player's side (`factionNum` 1 with `followOnUse`) toggles
/// following on `CommandNPC`; the NPC Manager's `MoveFolowingNpcs` sends the followers to a
/// point, through the NavMeshAgent on the NPC's object when it has one.
///
/// `playerIsBehind`: true while the player (the object named "FPS Player") is within
/// `behindReach` of the NPC and the dot product of the NPC's forward direction with the
/// direction to the player, both flattened onto the ground, is below `behindDot`. It is worked
/// out every frame step just before the player's (the use ray reads it in the same frame).

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/SeamRef.h"

namespace platform {

class GameObject;

class NpcBrain : public Component {
public:
    /// 1 is the player's side (commandable); every other number is hostile.
    int factionNum = 2;
    bool followOnUse = false;
    bool playerIsBehind = false;
    /// The NPC's damage receiver; when empty (or pointing outside this NPC, as on a copy), the
    /// one on this object or its parents.
    SeamRef<NpcDamageReceiver> damageReceiver;

    /// How near the player must be for `playerIsBehind`, in scene units.
    float behindReach = 3.0f;
    /// The player is behind when forward · (direction to the player) is below this.
    float behindDot = -0.5f;

    /// Following the player, after a command.
    bool following = false;
    /// Where the last move order sent it, while `hasMoveOrder`.
    Vector3 moveOrder;
    bool hasMoveOrder = false;

    /// Toggles following. A brain that is switched off, or not of the player's side with
    /// `followOnUse`, ignores it.
    void CommandNPC();
    /// Sends a follower to `position` (NpcRegistry::MoveFolowingNpcs calls it).
    void MoveTo(Vector3 position);

    /// The receiver as described at `damageReceiver`, or null.
    NpcDamageReceiver* receiver() const;
    /// Its receiver's hit points; 0 without a receiver.
    float hitPoints() const;

    int executionOrder() const override;
    const HandlerTable* handlers() const override;

protected:
    void update() override;

private:
    GameObject* player();

    Ref<GameObject> player_;
};

} // namespace platform
