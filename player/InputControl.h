#pragma once
// The one place where a level reads the player's controls: once a frame it turns the touch
// controls into held and pressed flags and movement and look axes, which the player, the rig and
// the weapons read instead of the control layer. It also carries the automatic-firing switch:
// while it is on, the fire button no longer drives ordinary guns (their aim ray does), only the
// bow; the grenade's fire input belongs to the grenade button alone.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/kit/ExecutionOrder.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/PlayerControls.h"
#include "platform/kit/SeamRef.h"

#include <string_view>

namespace platform {
class TouchControls;
}

class PlayerWeapons;

class InputControl : public platform::Component, public platform::PlayerControls {
public:
    /// The player on the same object, found at start (the player component, through the kit's
    /// player seam: all this component asks of it is whether the level is restarting).
    platform::SeamRef<platform::PlayerCharacter> FPSPlayerComponent;

    /// Fire held; also written by the weapon's automatic-fire ray and by the grenade button.
    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool usePress = false;
    bool usePressUp = false;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    // Kept for the player's other parts; nothing here writes them.
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;
    float mouseWheel = 0.0f;
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;
    /// -1, 0 or 1 from the four direction buttons.
    float moveXButton = 0.0f;
    float moveYButton = 0.0f;
    /// Radial dead zone of both virtual sticks; a scene may set its own, below 1.
    float deadzone = 0.25f;
    platform::Vector2 moveInput;
    platform::Vector2 lookInput;
    /// Final movement axes (about ±2 with a button and a full stick), read by the movement.
    float moveX = 0.0f;
    float moveY = 0.0f;
    /// Final look axes, already an amount for this frame, read by the mouse look.
    float lookX = 0.0f;
    float lookY = 0.0f;
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    // Which side the direction pad was on last frame, so a press shows for one frame only.
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;
    /// Automatic firing on; the player sets it from the saved setting shortly after the start.
    bool AutomaticFiring = true;
    /// Origin and direction of the weapons' automatic-fire aim ray.
    platform::Ref<platform::GameObject> AutomaticFiringRaycastStartPoint;
    /// The on-screen fire button, hidden while automatic firing is on.
    platform::Ref<platform::GameObject> FireButton;
    platform::Ref<PlayerWeapons> PlayerWeaponsComponent;
    platform::Ref<platform::GameObject> Grenade;
    /// The pickup object of the weapon in hand, written every frame by that weapon; its name
    /// tells the weapon kind.
    platform::Ref<platform::GameObject> CurrentWeapon;

    /// The look stick's response: a small deflection turns slowly, a full one turns
    /// 60 × the smoothed frame time (one unit per frame at 60 frames a second).
    float AccelerateInput(float input) const;

    platform::PlayerControlState controlState() const override;
    int executionOrder() const override { return platform::executionOrder::kControls; }

protected:
    void start() override;
    void update() override;

private:
    /// Step 1: no player, or the level restarting: only the fire input is settled.
    bool playerMissingOrRestarting();
    void readDirectionButtons(const platform::TouchControls& controls);
    void readMoveStick(const platform::TouchControls& controls);
    void readLookStick(const platform::TouchControls& controls);
    void combineMovement();
    void combineLook(const platform::TouchControls& controls);
    void readFireInput(const platform::TouchControls& controls);
    void readZoom(const platform::TouchControls& controls);
    void readDirectionPad(const platform::TouchControls& controls);
    void readMouseWheel(const platform::TouchControls& controls);
    void readButtonTable(const platform::TouchControls& controls);

    /// A stick inside the dead zone rests; beyond it the rest of the travel maps onto 0..1.
    platform::Vector2 applyDeadzone(platform::Vector2 stick);
    bool currentWeaponIs(std::string_view pickupName) const;
    platform::TouchControls* touchControls();

    bool warnedNoControls_ = false;
    bool warnedDeadzone_ = false;
};
