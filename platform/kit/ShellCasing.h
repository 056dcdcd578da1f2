#pragma once
/// A spent cartridge case thrown out of the weapon's ejection port. The weapon takes it from the
/// level's ObjectPool, places and parents it, sets the fields below, pushes its rigid body and
/// calls InitializeShell; from then on the casing looks after itself: it leaves the weapon for
/// the scene root (keeping where it is in the world), carries the player's own velocity, spins
/// by the weapon's `shellRotateUp` and `shellRotateSide`, plays its landing sound once when it
/// first touches the ground, and returns itself to its pool `shellDuration` seconds of game time
/// after it was thrown, or sooner once it has fallen a metre under the lowest ground of the level
/// (thrown over the edge, it has nothing left to land on).
///
/// Limits: the landing is found with a short ray below the casing each frame (no contact
/// callbacks); a casing with no rigid body still returns on time but does not fly.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/PooledObject.h"
#include "platform/kit/SeamRef.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace platform {

class GameObject;
class ObjectPool;
class Rigidbody;

class ShellCasing : public Component, public PooledObject {
public:
    // Room for the landing ray's answers from the start: the pool makes its casings while the
    // level loads, so the first shots cost no memory.
    ShellCasing() { landingHits_.reserve(4); }

    // Written by the weapon before InitializeShell.
    Ref<GameObject> playerObj;
    bool dzAiming = false;
    Ref<Rigidbody> PlayerRigidbodyComponent;
    SeamRef<KitWeapon> WeaponBehaviorComponent;
    Ref<Rigidbody> RigidbodyComponent;
    SeamRef<PlayerCharacter> FPSPlayerComponent;
    Ref<GameObject> gunObj;
    int RBPoolIndex = 0;

    /// Played once on the first touch of the ground, through the casing's own audio source when
    /// it has one; both optional.
    AudioClipPtr landSound;
    /// What the landing ray may meet.
    LayerMask groundMask = kDefaultRaycastLayers;

    int executionOrder() const override;

    /// The casing's flight begins: see the header comment.
    void InitializeShell();
    void OnSpawnedFromPool(int poolIndex) override;

    bool flying() const { return flying_; }
    bool landed() const { return landed_; }
    /// Seconds of game time the casing stays out before it goes back to its pool.
    float lifetime() const { return lifetime_; }

protected:
    void update() override;
    void onDisable() override;

private:
    void returnToPool();

    bool flying_ = false;
    bool landed_ = false;
    std::vector<RaycastHit> landingHits_; // kept from frame to frame, so looking costs no memory
    float startTime_ = 0.0f;
    float lifetime_ = 5.0f;
    Ref<ObjectPool> pool_; // the level's pool, found once
};

} // namespace platform
