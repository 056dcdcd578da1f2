/*
 * Once per frame, update turns the touch controls' buttons, sticks, triggers and wheel into plain
 * fields, and controlState hands a copy of many of them to the kit's rig. Sticks and direction
 * buttons are read first, then combined into one movement and one look value, and the table of
 * simple buttons comes last. Holding fire is the special case: it depends on the weapon in hand
 * and on automatic firing, under which an ordinary gun's fireHold is left alone here. The
 * direction pad remembers its side between frames so that a press can be told from a hold.
 */
#include "player/InputControl.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/TouchControls.h"
#include "save/PrefKeys.h"

#include <array>
#include <cmath>
#include <string>

using platform::TouchControls;
using platform::Vector2;

namespace {

// The hand-released weapons, by their pickups: never fired automatically.
constexpr std::string_view kBowPickup = save::bowPickupName;
constexpr std::string_view kGrenadePickup = save::weaponPickupName(save::WeaponSlot::FragGrenade);

// Analogue triggers count as pressed past a light touch.
constexpr float kTriggerThreshold = 0.1f;
// The move stick reaches a little past a direction button, so a full stick outruns a tap.
constexpr float kMoveStickScale = 1.1f;
constexpr float kDefaultDeadzone = 0.25f;

// Held is true for as long as the button is down, while Down and Up are true just in the frame it
// changes.
enum class Reading { Held, Down, Up };

// Ties a control's name to the field that receives it. A control may have several rows, as Use has
// for hold, press and release, but each row needs its own field, since a later row would overwrite
// an earlier one.
struct ButtonRow {
    std::string_view control;
    Reading reading;
    bool InputControl::*field;
};

// The buttons read last in each frame, top to bottom.
// clang-format off
constexpr std::array kButtonTable = {
    ButtonRow{"Fire", Reading::Down, &InputControl::firePress},
    ButtonRow{"Zoom", Reading::Down, &InputControl::zoomPress},
    ButtonRow{"Reload", Reading::Down, &InputControl::reloadPress},
    ButtonRow{"Fire Mode", Reading::Down, &InputControl::fireModePress},
    ButtonRow{"Jump", Reading::Held, &InputControl::jumpHold},
    ButtonRow{"Jump", Reading::Down, &InputControl::jumpPress},
    ButtonRow{"Crouch", Reading::Held, &InputControl::crouchHold},
    ButtonRow{"Prone", Reading::Held, &InputControl::proneHold},
    ButtonRow{"Sprint", Reading::Held, &InputControl::sprintHold},
    ButtonRow{"Lean Left", Reading::Held, &InputControl::leanLeftHold},
    ButtonRow{"Lean Right", Reading::Held, &InputControl::leanRightHold},
    ButtonRow{"Use", Reading::Held, &InputControl::useHold},
    ButtonRow{"Use", Reading::Down, &InputControl::usePress},
    ButtonRow{"Use", Reading::Up, &InputControl::usePressUp},
    ButtonRow{"Toggle Camera", Reading::Held, &InputControl::toggleCameraHold},
    ButtonRow{"Toggle Camera", Reading::Down, &InputControl::toggleCameraDown},
    ButtonRow{"Throw Grenade", Reading::Held, &InputControl::grenadeHold},
    ButtonRow{"Melee Attack", Reading::Down, &InputControl::meleePress},
    ButtonRow{"Toggle Flashlight", Reading::Down, &InputControl::flashlightPress},
    ButtonRow{"Holster Weapon", Reading::Down, &InputControl::holsterPress},
    ButtonRow{"Drop Weapon", Reading::Down, &InputControl::dropPress},
    ButtonRow{"Bullet Time", Reading::Down, &InputControl::bulletTimePress},
    ButtonRow{"Toggle Deadzone Aiming", Reading::Down, &InputControl::deadzonePress},
    ButtonRow{"Help", Reading::Down, &InputControl::helpPress},
    ButtonRow{"Main Menu", Reading::Down, &InputControl::menuPress},
    ButtonRow{"Pause", Reading::Down, &InputControl::pausePress},
    ButtonRow{"Select Next Weapon", Reading::Down, &InputControl::selectNextPress},
    ButtonRow{"Select Previous Weapon", Reading::Down, &InputControl::selectPrevPress},
    ButtonRow{"Select Next Grenade", Reading::Down, &InputControl::selectGrenPress},
    ButtonRow{"Select Weapon 1", Reading::Down, &InputControl::selectWeap1Press},
    ButtonRow{"Select Weapon 2", Reading::Down, &InputControl::selectWeap2Press},
    ButtonRow{"Select Weapon 3", Reading::Down, &InputControl::selectWeap3Press},
    ButtonRow{"Select Weapon 4", Reading::Down, &InputControl::selectWeap4Press},
    ButtonRow{"Select Weapon 5", Reading::Down, &InputControl::selectWeap5Press},
    ButtonRow{"Select Weapon 6", Reading::Down, &InputControl::selectWeap6Press},
    ButtonRow{"Select Weapon 7", Reading::Down, &InputControl::selectWeap7Press},
    ButtonRow{"Select Weapon 8", Reading::Down, &InputControl::selectWeap8Press},
    ButtonRow{"Select Weapon 9", Reading::Down, &InputControl::selectWeap9Press},
    ButtonRow{"Select Weapon 0", Reading::Down, &InputControl::selectWeap0Press},
};
// clang-format on

bool read(const TouchControls& controls, const ButtonRow& row) {
    switch (row.reading) {
    case Reading::Held:
        return controls.getButton(row.control);
    case Reading::Down:
        return controls.getButtonDown(row.control);
    case Reading::Up:
        return controls.getButtonUp(row.control);
    }
    // The cases above cover the whole enum; this return is here so that every path gives a value.
    return false;
}

// One axis of the direction pad: a side shows as held while the pad is there, and as pressed
// only in the frame it got there.
struct DpadAxis {
    // These are references to the component's own fields, so the struct can be built for a single
    // call while the state lasts from frame to frame. All six have the same type, so two swapped
    // in the braces would still compile.
    bool& positiveHold;
    bool& positivePress;
    bool& positiveState;
    bool& negativeHold;
    bool& negativePress;
    bool& negativeState;

    void read(float value) const {
        if (value > 0.0f) {
            negativeState = false;
            positiveHold = true;
            negativeHold = false;
            // A pad rolled straight across from the other side must not leave that side pressed.
            negativePress = false;
            // The press is worked out before the state is set; the other way round it would never
            // be true. With the pad at 1 for three frames and then 0, hold reads true, true, true,
            // false and press reads true, false, false, false.
            positivePress = !positiveState;
            positiveState = true;
        } else if (value < 0.0f) {
            positiveState = false;
            positiveHold = false;
            positivePress = false;
            negativeHold = true;
            negativePress = !negativeState;
            negativeState = true;
        } else {
            positiveHold = positivePress = negativeHold = negativePress = false;
            // Forgetting both sides at the centre lets the next push to the same side count as a
            // new press.
            negativeState = positiveState = false;
        }
    }
};

} // namespace

// ---- Set-up ----

void InputControl::start() {
    // Looked up once. If the object has no such component, update stops at its first test in every
    // frame.
    FPSPlayerComponent = gameObject().getComponent<platform::PlayerCharacter>();
}

// ---- Per-frame input step ----

void InputControl::update() {
    // Both early returns leave the fields as the last full pass wrote them, apart from fireHold,
    // which the first test may clear.
    if (playerMissingOrRestarting()) return;
    TouchControls* controls = touchControls();
    if (!controls) return;
    readDirectionButtons(*controls);
    readMoveStick(*controls);
    readLookStick(*controls);
    // The two combining steps use the fields filled by the three reads above, so they must come
    // after them or they would work with the previous frame's input.
    combineMovement();
    combineLook(*controls);
    readFireInput(*controls);
    readZoom(*controls);
    readDirectionPad(*controls);
    readMouseWheel(*controls);
    readButtonTable(*controls);
}

// Answers true when this frame's input is to be skipped, and on the way decides what happens to a
// held trigger.
bool InputControl::playerMissingOrRestarting() {
    if (FPSPlayerComponent && !FPSPlayerComponent->playerRestarting()) return false;
    // An ordinary gun under automatic firing keeps whatever its aim ray decided.
    if (AutomaticFiring && !currentWeaponIs(kBowPickup) && !currentWeaponIs(kGrenadePickup)) return true;
    // Reached with automatic firing off, or with the bow or grenade in hand. Clearing the hold
    // keeps a button that was down from carrying on through the restart.
    fireHold = false;
    return true;
}

void InputControl::readDirectionButtons(const TouchControls& controls) {
    leftHold = controls.getButton("Left");
    rightHold = controls.getButton("Right");
    forwardHold = controls.getButton("Forward");
    backHold = controls.getButton("Back");
    // Opposite buttons cancel out: left alone gives -1, right alone 1, both or neither 0.
    moveXButton = leftHold && !rightHold ? -1.0f : rightHold && !leftHold ? 1.0f : 0.0f;
    moveYButton = forwardHold && !backHold ? 1.0f : backHold && !forwardHold ? -1.0f : 0.0f;
}

void InputControl::readMoveStick(const TouchControls& controls) {
    // Both axes go through the dead zone together, so a diagonal push is judged by its full length
    // and not axis by axis.
    moveInput = applyDeadzone({controls.getAxis("Joystick Move X"), controls.getAxis("Joystick Move Y")});
}

void InputControl::readLookStick(const TouchControls& controls) {
    lookInput = applyDeadzone({controls.getAxis("Joystick Look X"), controls.getAxis("Joystick Look Y")});
}

void InputControl::combineMovement() {
    // The sum is not limited here: a full stick alone gives 1.1, and with the button for the same
    // side 2.1.
    moveX = moveXButton + moveInput.x * kMoveStickScale;
    moveY = moveYButton + moveInput.y * kMoveStickScale;
}

void InputControl::combineLook(const TouchControls& controls) {
    // Mouse movement is added as it comes, while the stick goes through AccelerateInput, which
    // scales it by frame time.
    lookX = controls.getAxisRaw("Mouse X") + AccelerateInput(lookInput.x);
    lookY = controls.getAxisRaw("Mouse Y") + AccelerateInput(lookInput.y);
}

void InputControl::readFireInput(const TouchControls& controls) {
    const bool down = controls.getAxisRaw("Xbox R Trigger") > kTriggerThreshold || controls.getButton("Fire");
    // Under automatic firing only the bow follows the button; the grenade never does.
    if (AutomaticFiring && !currentWeaponIs(kBowPickup)) return;
    // This holds without automatic firing as well: with the grenade in hand fireHold keeps its
    // earlier value, and throwing has its own field, grenadeHold, from the button table.
    if (currentWeaponIs(kGrenadePickup)) return;
    fireHold = down;
}

void InputControl::readZoom(const TouchControls& controls) {
    // The trigger counts for holding only; zoomPress comes from the Zoom button alone, through the
    // table.
    zoomHold = controls.getAxisRaw("Xbox L Trigger") > kTriggerThreshold || controls.getButton("Zoom");
}

void InputControl::readDirectionPad(const TouchControls& controls) {
    // Right is the positive side of the X axis and up that of the Y axis, so those fields come
    // first in the braces.
    DpadAxis{xboxDpadRightHold, xboxDpadRightPress, xbdpRstate,
             xboxDpadLeftHold,  xboxDpadLeftPress,  xbdpLstate}
        .read(controls.getAxis("Xbox Dpad X"));
    DpadAxis{xboxDpadUpHold, xboxDpadUpPress, xbdpUstate, xboxDpadDownHold, xboxDpadDownPress, xbdpDstate}
        .read(controls.getAxis("Xbox Dpad Y"));
}

void InputControl::readMouseWheel(const TouchControls& controls) {
    mouseWheel = controls.getAxis("Mouse Scroll Wheel");
}

void InputControl::readButtonTable(const TouchControls& controls) {
    // Each pass overwrites every field in the table, so a press lasts one pass and nothing has to
    // reset it.
    for (const ButtonRow& row : kButtonTable)
        this->*row.field = read(controls, row);
}

// ---- Helpers ----

float InputControl::AccelerateInput(float input) const {
    // Multiplying by the absolute value squares the push but keeps its sign, for finer aim near
    // the centre: -0.5 becomes -0.25. The time factor is 1 at 60 frames a second and 2 at 30, so
    // the view turns equally fast at both.
    return input * std::abs(input) * engine().time().smoothDeltaTime() * 60.0f;
}

Vector2 InputControl::applyDeadzone(Vector2 stick) {
    float zone = deadzone;
    // The test is negated so that a NaN dead zone fails it too. A zone of exactly 1 is refused
    // because the last line would divide by zero.
    if (!(zone >= 0.0f && zone < 1.0f)) {
        if (!warnedDeadzone_)
            platform::log::warning("InputControl: deadzone " + std::to_string(deadzone) +
                                   " is outside 0 to 1; using " + std::to_string(kDefaultDeadzone));
        // The warning is given once, but the field itself is not corrected, so the default is put
        // in again on each call.
        warnedDeadzone_ = true;
        zone = kDefaultDeadzone;
    }
    const float length = stick.magnitude();
    if (length < zone) return Vector2::zero();
    // Stretches what is left beyond the zone so that output starts from 0 at its edge and does not
    // jump. With a zone of 0.25, a length of 0.625 gives 0.375 / 0.75 = 0.5, and a length of 1
    // gives 1.
    return stick.normalized() * ((length - zone) / (1.0f - zone));
}

// Empty hands match no name, so under automatic firing they are treated like an ordinary gun.
bool InputControl::currentWeaponIs(std::string_view pickupName) const {
    return CurrentWeapon && CurrentWeapon->name() == pickupName;
}

// Asked for anew on each call, so controls that appear later are picked up. The flag keeps the
// warning from repeating every frame.
TouchControls* InputControl::touchControls() {
    TouchControls* controls = engine().service<TouchControls>();
    if (!controls && !warnedNoControls_) {
        platform::log::warning(
            "InputControl: no touch controls in this engine; the player's controls stay at rest");
        warnedNoControls_ = true;
    }
    return controls;
}

// ---- What the kit's rig reads ----

platform::PlayerControlState InputControl::controlState() const {
    // Nothing is read from the controls here: the result is a copy of what the last update left. A
    // new field reaches the rig only if it is added to this list; usePress and meleePress, for
    // instance, are not passed on.
    platform::PlayerControlState state;
    state.moveX = moveX;
    state.moveY = moveY;
    state.lookX = lookX;
    state.lookY = lookY;
    state.mouseWheel = mouseWheel;
    state.jumpHold = jumpHold;
    state.jumpPress = jumpPress;
    state.crouchHold = crouchHold;
    state.proneHold = proneHold;
    state.sprintHold = sprintHold;
    state.leanLeftHold = leanLeftHold;
    state.leanRightHold = leanRightHold;
    state.reloadPress = reloadPress;
    state.toggleCameraHold = toggleCameraHold;
    state.toggleCameraDown = toggleCameraDown;
    state.deadzonePress = deadzonePress;
    state.zoomHold = zoomHold;
    state.zoomPress = zoomPress;
    state.fireHold = fireHold;
    state.selectNextPress = selectNextPress;
    state.selectPrevPress = selectPrevPress;
    state.selectGrenPress = selectGrenPress;
    // The index is the digit in the control's name, so Select Weapon 0 comes first and not after
    // 9.
    const bool numbered[10] = {selectWeap0Press, selectWeap1Press, selectWeap2Press, selectWeap3Press,
                               selectWeap4Press, selectWeap5Press, selectWeap6Press, selectWeap7Press,
                               selectWeap8Press, selectWeap9Press};
    for (int i = 0; i < 10; ++i)
        state.selectWeapPress[i] = numbered[i];
    state.holsterPress = holsterPress;
    state.dropPress = dropPress;
    state.grenadeHold = grenadeHold;
    return state;
}
