/*
 * Test doubles record what kit components ask of the player, a zombie or a weapon, and answer
 * queries from public fields the test writes. Player requests are appended to vectors or counted
 * without being carried out, so a test plays the consequences itself by setting fields such as the
 * restarting flag. Damage is the exception: it is recorded and also lowers hit points, which later
 * queries return. The weapon lends references to its own fields, so the code under test changes
 * the same values the test reads, and the controls return whatever state was last set.
 */
#pragma once
// Small stand-ins for the game's components behind the kit's seams, for kit tests: a player
// that writes down what it is asked, a zombie damage receiver with hit points, and a weapon with
// the stock fields the inventory and the pickups read and write.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/PlayerControls.h"

#include <string>
#include <vector>

namespace platform::testing {

class FakePlayer : public Component, public PlayerCharacter {
public:
    // The attacker is a plain pointer that owns nothing, so once that object may have been removed
    // it can be compared by address but not followed.
    struct Damage {
        float damage;
        Transform* attacker;
        bool isMeleeAttack;
    };
    // Entries stand in call order and nothing here clears them, so a test that reuses one player
    // across cases has to clear the list it checks.
    std::vector<Damage> damages;
    std::vector<float> heals, hungers, thirsts, bulletTimes;
    int deaths = 0, hitMarkers = 0, restarts = 0;
    // Only ApplyDamage changes this. After 40 damage it reads 60, and a heal of 40 leaves it at 60
    // with one more entry in heals.
    float hitPoints = 100.0f;
    bool zoomed = false, restarting = false, bulletTimeActive = false, canBackstab = false;
    bool deadzoneAiming = false;
    KitWeapon* weaponInHand = nullptr;

    // Adds up what was dealt, including damage beyond zero hit points; with no entries it is 0.
    float totalDamage() const {
        float sum = 0.0f;
        for (const Damage& d : damages)
            sum += d.damage;
        return sum;
    }

    // Neither clamps nor calls Die: a hit of 130 on 100 hit points leaves -30 with deaths still 0.
    void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) override {
        damages.push_back({damage, attacker, isMeleeAttack});
        hitPoints -= damage;
    }
    // The flag is dropped, so a test can check the amount healed but not how the flag was passed.
    void HealPlayer(float healAmt, bool) override { heals.push_back(healAmt); }
    // The amount is kept with its sign, so eating shows up as a negative entry, for example -10.
    void UpdateHunger(float hungerAmt) override { hungers.push_back(hungerAmt); }
    void UpdateThirst(float thirstAmt) override { thirsts.push_back(thirstAmt); }
    void Die() override { ++deaths; }
    void UpdateHitTime() override { ++hitMarkers; }
    void ActivateBulletTime(float duration) override { bulletTimes.push_back(duration); }
    // Leaves the restarting flag and the time scale alone; a test that needs the fade under way
    // sets both itself.
    void RestartMap() override { ++restarts; }

    float playerHitPoints() const override { return hitPoints; }
    bool playerZoomed() const override { return zoomed; }
    bool playerRestarting() const override { return restarting; }
    bool playerBulletTimeActive() const override { return bulletTimeActive; }
    bool playerCanBackstab() const override { return canBackstab; }
    void setPlayerDeadzoneAiming(bool dzAiming) override { deadzoneAiming = dzAiming; }
    void setWeaponInHand(KitWeapon* weapon) override { weaponInHand = weapon; }
};

/// A zombie's damage receiver: loses what it is dealt, never below what it is told.
class FakeZombie : public Component, public NpcDamageReceiver {
public:
    // Keeps the arguments of one ApplyDamage call except its two vectors, so tests can't check
    // direction or position through this record.
    struct Hit {
        float damage;
        Transform* attacker;
        bool isPlayer, isExplosion;
        Rigidbody* hitBody;
        float bodyForce;
    };
    std::vector<Hit> hits;
    float hitPoints = 100.0f;

    float totalDamage() const {
        float sum = 0.0f;
        for (const Hit& h : hits)
            sum += h.damage;
        return sum;
    }

    void ApplyDamage(float damage, Vector3, Vector3, Transform* attacker, bool isPlayer, bool isExplosion,
                     Rigidbody* hitBody, float bodyForce) override {
        hits.push_back({damage, attacker, isPlayer, isExplosion, hitBody, bodyForce});
        // A hit is recorded even on a dead zombie, but hit points change only while above zero:
        // from 10, a hit of 30 gives -20, and a second one leaves -20 with two entries in hits.
        if (hitPoints > 0.0f) hitPoints -= damage;
    }
    float npcHitPoints() const override { return hitPoints; }
};

/// A weapon of the inventory with its stock fields; counts its draws.
class FakeWeapon : public Component, public KitWeapon {
public:
    int weaponNumber = 0;
    int maxAmmo = 90;
    int ammo = 0;
    bool cycleSelect = true, addsToTotalWeaps = true;
    bool haveWeapon = false, droppable = true, dropWillDupe = false, isOffhandThrow = false;
    bool shooting = false;
    WeaponHandling settings;
    WeaponBlocking block;
    WeaponAiming aim;
    Transform* muzzleFlash = nullptr;
    GameObject* weaponMesh = nullptr;
    GameObject* weaponDropObj = nullptr;
    int initializations = 0, pullsCancelled = 0;
    bool reloadBegins = false;

    void InitializeWeapon() override { ++initializations; }
    void CancelWeaponPull() override { ++pullsCancelled; }
    // The answer stays the same on repeated calls until the test changes the field.
    bool CheckForReload() override { return reloadBegins; }
    // This and the next two getters return copies, so changing the fields later does not reach a
    // caller that kept an earlier result.
    WeaponHandling handling() const override { return settings; }
    WeaponBlocking blocking() const override { return block; }
    WeaponAiming aiming() const override { return aim; }
    void AdjustForAutomaticFiring() override {}

    int weaponNumberValue() const override { return weaponNumber; }
    int maxAmmoValue() const override { return maxAmmo; }
    bool cyclesOnSelect() const override { return cycleSelect; }
    bool addsToTotalWeapons() const override { return addsToTotalWeaps; }
    // The flag and ammunition accessors return references into this object, so callers write
    // straight to the fields, and a reference must not be kept beyond the weapon's life.
    bool& haveWeaponFlag() override { return haveWeapon; }
    bool& droppableFlag() override { return droppable; }
    bool& dropWillDupeFlag() override { return dropWillDupe; }
    bool& offhandThrowFlag() override { return isOffhandThrow; }
    bool& shootingFlag() override { return shooting; }
    int& ammoCount() override { return ammo; }
    Transform* muzzleFlashTransform() const override { return muzzleFlash; }
    GameObject* weaponMeshObject() const override { return weaponMesh; }
    GameObject* weaponDropObject() const override { return weaponDropObj; }
};

/// The player's controls as a test sets them: `state` is this frame's controls; presses are
/// cleared by `releasePresses()` (a test steps one frame with a press, then releases it).
class FakeControls : public Component, public PlayerControls {
public:
    PlayerControlState state;

    PlayerControlState controlState() const override { return state; }
    // Controls not listed here keep their values, so anything a test holds down stays down across
    // the release.
    void releasePresses() {
        state.jumpPress = state.reloadPress = state.toggleCameraDown = state.deadzonePress = false;
        state.zoomPress = state.selectNextPress = state.selectPrevPress = state.selectGrenPress = false;
        state.holsterPress = state.dropPress = false;
        // The loop variable has to be a reference; a plain bool would clear copies and leave the
        // presses set.
        for (bool& press : state.selectWeapPress)
            press = false;
    }
};

} // namespace platform::testing
