#pragma once
/// What the kit and the game's player ask of the game's weapon component: the inventory draws and
/// stocks weapons, the rig poses, sways and bobs the weapon in hand, shells and effects read how it
/// fires, and the player reads its block and aim (handling(), blocking(), aiming()) and adjusts it
/// for automatic firing. The game's weapon component implements it; the kit finds it with
/// `getComponent<KitWeapon>()` and names the weapon in hand to the player
/// (PlayerCharacter::setWeaponInHand), so neither kit nor player names the weapon's class.
///
/// The settings structs are copies of the weapon's fields made on each call, for reading; the
/// `...Flag()` and `ammoCount()` accessors are the fields themselves, for the few the others write.

#include "platform/audio/AudioClip.h"
#include "platform/core/Vector.h"

namespace platform {

class GameObject;
class Transform;

/// Settings of the weapon in hand that the rig and the effects read each frame.
struct WeaponHandling {
    // Weapon model positions (local offsets of the model) for each pose.
    Vector3 unzoomPosition, zoomPosition, sprintPosition, backstabPosition;
    float zoomFOV = 55.0f;
    float zoomSensitivity = 0.5f;
    // Aiming and sway.
    float meleeSwingDelay = 0.0f, shootStartTime = 0.0f, pullBackAmt = 0.0f;
    float idleSwayAmt = 0.0f, swimIdleSwayAmt = 0.0f, zoomIdleSwayAmt = 0.0f;
    float swayAmountUnzoomed = 1.0f, swayAmountZoomed = 1.0f;
    // Bob.
    float sprintBobAmountX = 0.0f, sprintBobAmountY = 0.0f, walkBobAmountX = 0.0f, walkBobAmountY = 0.0f;
    float zBobWalk = 0.0f, zBobSprint = 0.0f;
    bool pivotBob = false;
    float pivotBobSpeed = 0.0f;
    bool PistolSprintAnim = false;
    // State of the weapon this frame.
    bool unarmed = false;
    float recoveryTime = 0.0f;
    bool shooting = false;
    bool canJumpZoom = false;
    bool meleeActive = false;
    int projectileCount = 1;
    bool semiAuto = false;
    // Shell ejection.
    int shellRBPoolIndex = 0;
    float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
    int shellDuration = 5;
};

/// What the player's block reads of the weapon in hand: a block weapon raises its block with the
/// zoom input and takes part of the damage of attackers in front.
struct WeaponBlocking {
    bool zoomIsBlock = false;     ///< zoom raises a block instead of aiming down the sights
    bool hitCancelsBlock = false; ///< a hit ends the zoom itself, not just the block's state
    bool onlyBlockMelee = false;  ///< the block stops strikes only, not shots or blasts
    float blockDefenseAmt = 0.0f; ///< share of the damage a block stops, 0 to 1
    float blockCoverage = 0.0f;   ///< attackers whose direction has a larger dot with the view are met
    float shootStartTime = 0.0f;  ///< the weapon's last attack began; no block within `fireRate` of it
    float fireRate = 0.0f;
    AudioClipPtr blockSound;
};

/// What the player's zoom, crosshair and use ray read of the weapon in hand.
struct WeaponAiming {
    bool canZoom = true;
    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = false; ///< the crosshair stays down the sights
    /// The last part of a reload is under way (the use ray waits for it).
    bool lastReload = false;
    /// A magazine-at-once loader has loaded when these two match; a shell-by-shell loader once
    /// `reloadLastStartTime + reloadLastTime` has passed.
    int bulletsPerClip = 0, bulletsToReload = 0;
    float reloadLastStartTime = 0.0f, reloadLastTime = 0.0f;
    Vector3 weaponLookDirection; ///< where the weapon aims, in world space
    Vector3 origin;              ///< where its shots leave from
};

class KitWeapon {
public:
    virtual ~KitWeapon() = default;

    /// Each time this weapon becomes the weapon in hand, after its object is active.
    virtual void InitializeWeapon() = 0;
    virtual void CancelWeaponPull() = 0;
    /// The reload input while sprinting; true when a reload began (the sprint then ends).
    virtual bool CheckForReload() = 0;

    virtual WeaponHandling handling() const = 0;
    virtual WeaponBlocking blocking() const = 0;
    virtual WeaponAiming aiming() const = 0;

    /// Automatic firing was switched on, or this weapon was drawn while it is on: the weapon makes
    /// the changes its kind needs to go on shooting by itself (kinds that need none are left).
    virtual void AdjustForAutomaticFiring() = 0;

    // Identity and stock, read and written by the inventory and the pickups.
    virtual int weaponNumberValue() const = 0;
    virtual int maxAmmoValue() const = 0;
    virtual bool cyclesOnSelect() const = 0;     ///< `cycleSelect`
    virtual bool addsToTotalWeapons() const = 0; ///< `addsToTotalWeaps`
    virtual bool& haveWeaponFlag() = 0;          ///< `haveWeapon`
    virtual bool& droppableFlag() = 0;           ///< `droppable`
    virtual bool& dropWillDupeFlag() = 0;        ///< `dropWillDupe`
    virtual bool& offhandThrowFlag() = 0;        ///< `isOffhandThrow`
    virtual bool& shootingFlag() = 0;            ///< `shooting`
    virtual int& ammoCount() = 0;                ///< `ammo`, the reserve
    virtual Transform* muzzleFlashTransform() const = 0;
    virtual GameObject* weaponMeshObject() const = 0;
    virtual GameObject* weaponDropObject() const = 0;
};

} // namespace platform
