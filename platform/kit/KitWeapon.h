#pragma once
/// What the kit asks of the game's weapon component: the inventory draws and stocks weapons, the
/// rig poses, sways and bobs the weapon in hand, shells and effects read how it fires. The game's
/// weapon component implements it; the kit finds it with `getComponent<KitWeapon>()`.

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

class KitWeapon {
public:
    virtual ~KitWeapon() = default;

    /// Each time this weapon becomes the weapon in hand, after its object is active.
    virtual void InitializeWeapon() = 0;
    virtual void CancelWeaponPull() = 0;
    /// The reload input while sprinting; true when a reload began (the sprint then ends).
    virtual bool CheckForReload() = 0;

    virtual WeaponHandling handling() const = 0;

    // Identity and stock, read and written by the inventory and the pickups.
    virtual int weaponNumberValue() const = 0;
    virtual int maxAmmoValue() const = 0;
    virtual bool cyclesOnSelect() const = 0;     ///< `cycleSelect`
    virtual bool addsToTotalWeapons() const = 0; ///< `addsToTotalWeaps`
    virtual bool& haveWeaponFlag() = 0;          ///< `haveWeapon`
    virtual bool& droppableFlag() = 0;           ///< `droppable`
    virtual bool& dropWillDupeFlag() = 0;        ///< `dropWillDupe`
    virtual bool& offhandThrowFlag() = 0;        ///< `isOffhandThrow`
    virtual int& ammoCount() = 0;                ///< `ammo`, the reserve
    virtual Transform* muzzleFlashTransform() const = 0;
    virtual GameObject* weaponMeshObject() const = 0;
    virtual GameObject* weaponDropObject() const = 0;
};

} // namespace platform
