#pragma once
/// What the kit asks of the game's player component: the kit's hazards, pickups, projectiles and
/// menu reach the player only through this, so the kit knows no game class. The game's player
/// component implements it; the kit finds it with `getComponent<PlayerCharacter>()` on the
/// object named "FPS Player".

namespace platform {

class KitWeapon;
class Transform;

class PlayerCharacter {
public:
    virtual ~PlayerCharacter() = default;

    /// Damage from a zombie, a fall, an explosion or a damage zone. `attacker` may be null (no
    /// blocking then); melee attackers pass true.
    virtual void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) = 0;
    virtual void HealPlayer(float healAmt, bool isHungryThirsty) = 0;
    virtual void UpdateHunger(float hungerAmt) = 0;
    virtual void UpdateThirst(float thirstAmt) = 0;
    virtual void Die() = 0;
    /// A shot of the player hit something that takes damage (the hit marker).
    virtual void UpdateHitTime() = 0;
    virtual void ActivateBulletTime(float duration) = 0;
    /// The kit menu's restart entry.
    virtual void RestartMap() = 0;

    // What the rig reads of the player every frame.
    virtual float playerHitPoints() const = 0;
    virtual bool playerZoomed() const = 0;
    virtual bool playerRestarting() const = 0;
    virtual bool playerBulletTimeActive() const = 0;
    virtual bool playerCanBackstab() const = 0;

    // What the rig keeps current on the player, where the game reads it.
    virtual void setPlayerDeadzoneAiming(bool dzAiming) = 0;
    virtual void setWeaponInHand(KitWeapon* weapon) = 0;
};

} // namespace platform
