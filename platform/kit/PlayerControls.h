#pragma once
/// The controls of this frame as the kit's rig reads them: what the game's input component made
/// of the touch controls (dead zones, accelerated look, the automatic-firing rule). The game's
/// input component implements PlayerControls; the rig finds it on the player object or by type.

namespace platform {

struct PlayerControlState {
    // Axes: movement reaches about ±2 with a button and a full stick; look is already a per-frame
    // amount (do not multiply by the frame time again).
    float moveX = 0.0f, moveY = 0.0f;
    float lookX = 0.0f, lookY = 0.0f;
    float mouseWheel = 0.0f;

    bool jumpHold = false, jumpPress = false;
    bool crouchHold = false, proneHold = false, sprintHold = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool reloadPress = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool deadzonePress = false;
    bool zoomHold = false, zoomPress = false;
    bool fireHold = false;

    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    /// Number keys 0 to 9; index 1 is the first weapon.
    bool selectWeapPress[10] = {};
    bool holsterPress = false, dropPress = false, grenadeHold = false;
};

class PlayerControls {
public:
    virtual ~PlayerControls() = default;
    virtual PlayerControlState controlState() const = 0;
};

} // namespace platform
