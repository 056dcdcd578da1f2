#pragma once
/// The player's weapon inventory: the weapons the player carries, which one is in hand, and the
/// switch from one to another. It sits on the weapons object (the camera's `weaponObj`) whose
/// children are the weapon objects; the game's `PlayerWeapons` derives from it and adds its own
/// selection at the end of the start-up (onInventoryReady).
///
/// - `weaponOrder[i]` is the weapon object of index i; each carries a KitWeapon whose
///   `weaponNumber` is that index. Weapons not in hand are inactive.
/// - SelectWeapon(index, isOffhandThrow, endOffhandThrow) runs the switch as the timed sequence
///   "SelectWeapon": the weapon in hand is lowered (its pull cancelled) for `switchTime` while
///   `switching` is set, its object goes inactive, the new weapon's object goes active, it becomes
///   `CurrentWeaponBehaviorComponent` (and the player's weapon in hand) and its InitializeWeapon
///   runs with `switching` still set; `switching` clears when the draw has been handed over. A new
///   selection stops a switch in progress. Selecting the weapon already in hand (drawn, no switch
///   running) redraws nothing.
/// - An offhand throw (`isOffhandThrow`) draws the grenade weapon for a quick throw: it sets
///   `offhandThrowActive` and `pullGrenadeState`; the weapon sets `grenadeThrownState` when the
///   grenade has left, and the inventory then switches back to the weapon it came from with
///   `endOffhandThrow`, which marks that weapon's quick (offhand) draw and clears the offhand state.
/// - The frame step (rig order, before the weapon reads `switching`) answers the controls: number
///   keys 0 to 9 select the weapon of that index
///   (shifted by `keyOneWeapon`), next / previous (and the wheel) step through the
///   carried weapons that cycle on select, "next grenade" draws `grenadeWeapon`, and a new press of
///   the grenade hold starts an offhand throw. Only carried weapons (`haveWeapon`) are drawn;
///   nothing is selected while a switch runs or the player is dead.
/// - GiveAllWeaponsAndAmmo() makes every weapon of `weaponOrder` carried and fills its reserve.
///
/// Limits: the holster and drop keys are not handled (the game has no empty-hands slot and drops
/// nothing); weapon indexes outside `weaponOrder`, null entries and entries without a KitWeapon
/// are refused with a warning and leave the weapon in hand as it was.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/PlayerControls.h"
#include "platform/kit/SeamRef.h"

#include <vector>

namespace platform {

class GameObject;

class WeaponInventory : public Component {
public:
    /// The weapon objects by index; index order is the weapon numbering of the scene.
    std::vector<Ref<GameObject>> weaponOrder;
    /// Index drawn by the kit's own start-up when a derived inventory does not choose one.
    int firstWeapon = 0;
    /// Index of the weapon in hand; -1 before the first draw.
    int currentWeapon = -1;
    /// Index of the weapon in hand before the last switch (where an offhand throw returns to).
    int lastWeapon = -1;
    /// The grenade weapon's index (compared with the weapons' `weaponNumber`); -1 for none.
    int grenadeWeapon = -1;
    /// How many weapons that count towards the limit the player may carry, and carries now
    /// (kept current every frame from the weapons' `haveWeapon` and `addsToTotalWeaps`).
    int maxWeapons = 10;
    int totalWeapons = 0;
    /// The weapon index the "1" key draws; each key after it draws the next index, and "0" the
    /// index before it. 1 suits an order that keeps empty hands at index 0 (key 0 holsters); an
    /// order whose index 0 is already a weapon sets 0, so "1" draws it and "0" draws nothing.
    int keyOneWeapon = 1;

    /// The weapon in hand; empty before the first draw. Game code reaches its own weapon class
    /// with `currentWeaponAs<WeaponBehavior>()`.
    SeamRef<KitWeapon> CurrentWeaponBehaviorComponent;
    /// The player and its controls, found at start-up on the object named "FPS Player" (the
    /// controls anywhere in the level when the player object has none).
    SeamRef<PlayerCharacter> FPSPlayerComponent;
    SeamRef<PlayerControls> InputComponent;

    /// Set from the start of a switch until the new weapon's InitializeWeapon has run.
    bool switching = false;
    /// Seconds the weapon in hand stays lowered before the new one is drawn.
    float switchTime = 0.2f;
    /// An offhand grenade throw is under way.
    bool offhandThrowActive = false;
    /// The grenade is being shown (drawn by "next grenade") and may not be pulled yet.
    bool displayingGrenade = false;
    /// The offhand grenade button asks for a pull (the weapon clears it when the button is let go).
    bool pullGrenadeState = false;
    /// The offhand grenade has left the hand (set by the weapon).
    bool grenadeThrownState = false;
    /// Seconds after `grenadeThrownState` before the inventory draws the weapon it came from.
    float offhandReturnDelay = 0.3f;
    /// Game time at which the weapon in hand last entered or left its sprint pose (the weapon
    /// writes it; the rig reads it).
    float sprintSwitchTime = 0.0f;

    /// The ammunition display template, copied once at start-up into `ammoGuiObjInstance`, which
    /// every weapon reads for its HudTexts.
    Ref<GameObject> ammoGuiObj;
    Ref<GameObject> ammoGuiObjInstance;
    /// Model shading: the colour of the weapon model in shadow, and the sun light's object (its
    /// position is where the light comes from).
    Color shadeColor{0.0f, 0.0f, 0.0f, 0.0f};
    Ref<GameObject> sunLightObj;
    /// The muzzle flash's colour under water.
    Color waterMuzzleFlashColor{0.2f, 0.3f, 0.4f, 1.0f};

    WeaponInventory() = default;
    WeaponInventory(const WeaponInventory& other) = default;

    int executionOrder() const override;
    const HandlerTable* handlers() const override;

    /// Starts the weapon switch to `index` (see the header comment).
    void SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    /// Every weapon of `weaponOrder` carried, its reserve (`ammo`) at least its `maxAmmo`.
    void GiveAllWeaponsAndAmmo();

    /// The weapon of that index, or null (no warning).
    KitWeapon* weaponAt(int index) const;
    /// The weapon in hand as the game's own class, or null.
    template <class W>
    W* currentWeaponAs() const {
        return dynamic_cast<W*>(CurrentWeaponBehaviorComponent.component());
    }

protected:
    void awake() override;
    void start() override;
    void update() override;

    /// Runs at the end of the start-up, once the player, the controls and the ammunition display
    /// are in place: at the end of start, or at the first frame step when the player component
    /// had not started yet (so the weapon drawn here finds the player set up). The kit draws
    /// `firstWeapon` here; the game's inventory chooses instead.
    virtual void onInventoryReady();

private:
    Sequence switchSequence(int index, bool isOffhandThrow, bool endOffhandThrow);
    bool canDraw(int index, const char* why) const;
    /// The next carried, cycling weapon after `from` in direction `step` (+1 or -1), or -1.
    int cycleFrom(int from, int step) const;
    void selectFromControls(const PlayerControlState& controls);
    void countWeapons();
    void deactivateWeaponsNotInHand();

    bool readyPending_ = false;
    bool grenadeHeldLastFrame_ = false;
    float grenadeThrownTime_ = -1.0f;
};

} // namespace platform
