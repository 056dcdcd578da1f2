/*
 * Collects SDL events between frames and turns them into button and axis reports once per input
 * step. handleEvent stores what is down now and, separately, what went down since the last step;
 * contribute reads both through mapping_ and then clears the second kind. Fingers go straight to
 * the touch overlay, while the mouse either acts as an overlay pointer or feeds buttons and
 * looking, depending on capture and on who holds the press. The mapping is rebuilt from
 * baseMapping_ whenever the revision of the device settings changes.
 */
#include "platform/input/SdlControls.h"

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/input/ControlFrame.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/PointerId.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kPadAxisFull = 32767.0f;

// Shifting a 32-bit value by 32 or more is undefined, so such an index gives an empty mask: the
// button is neither recorded nor seen as active.
Uint32 bit(unsigned index) {
    return index < 32 ? (Uint32{1} << index) : 0;
}

} // namespace

// mapping_ is copied from baseMapping_ because the parameter has been moved from by then;
// baseMapping_ therefore has to be declared before mapping_.
SdlControls::SdlControls(TouchControls& controls, SdlMapping mapping)
    : controls_(controls), baseMapping_(std::move(mapping)), mapping_(baseMapping_) {
    followBindings();
}

// The revision check makes this cheap enough to call each frame. Rebuilding starts from
// baseMapping_ and not from mapping_, so a binding the player has since changed leaves no trace of
// its earlier state.
void SdlControls::followBindings() {
    const DeviceSettings* settings = controls_.engine().service<DeviceSettings>();
    if (!settings || settings->revision() == bindingsRevision_) return;
    bindingsRevision_ = settings->revision();
    mapping_ = baseMapping_.withBindings(*settings);
}

// Returns true when the input was used up by a pending rebind, and the caller must then not treat
// it as a control. Escape and the back key cancel the wait, so neither can be bound here. An input
// without a name returns false and the wait goes on.
bool SdlControls::bindAwaitedInput(const std::string& inputName, SDL_Scancode key) {
    DeviceSettings* settings = controls_.engine().service<DeviceSettings>();
    if (!settings || settings->awaitedControl().empty()) return false;
    if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK)
        settings->stopAwaiting();
    else if (!inputName.empty())
        settings->rebind(settings->awaitedControl(), inputName);
    else
        return false;
    // Picks up the new binding at once instead of at the next input step.
    followBindings();
    return true;
}

void SdlControls::setMouseCaptured(bool captured) {
    if (captured == mouseCaptured_) return;
    mouseCaptured_ = captured;
    // The flag is kept even when SDL video is not running, so the capture logic behaves the same
    // without a window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // Movement gathered before the switch must not turn into a look once the mode changes.
    mouseDeltaX_ = mouseDeltaY_ = 0;
}

// Called from contribute, so a menu opened by any means frees the pointer at the next input step.
// Without a UiSystem the mouse stays captured.
void SdlControls::releaseMouseWhenAMenuIsUp() {
    if (!mouseCaptured_) return;
    const UiSystem* ui = controls_.engine().service<UiSystem>();
    if (ui && ui->menuShown()) setMouseCaptured(false);
}

// An entry can have no handle, because an axis or button event creates the pad in pads_ if it is
// not there yet.
SdlControls::~SdlControls() {
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerClose(pad.handle);
}

void SdlControls::setWindowSize(int width, int height) {
    // A size of zero or less is ignored and the last good one kept, since windowToScreen divides
    // by it.
    if (width > 0 && height > 0) windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

// ---- Events ----

bool SdlControls::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return handleKey(event.key, true);
    case SDL_KEYUP:
        return handleKey(event.key, false);
    case SDL_MOUSEBUTTONDOWN:
        return handleMouseButton(event.button, true);
    case SDL_MOUSEBUTTONUP:
        return handleMouseButton(event.button, false);
    case SDL_MOUSEMOTION:
        return handleMouseMotion(event.motion);
    case SDL_MOUSEWHEEL:
        return handleWheel(event.wheel);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return handleFinger(event.tfinger);
    case SDL_CONTROLLERDEVICEADDED:
        return handlePadDevice(event.cdevice, true);
    case SDL_CONTROLLERDEVICEREMOVED:
        return handlePadDevice(event.cdevice, false);
    case SDL_CONTROLLERAXISMOTION: {
        const SDL_ControllerAxisEvent& motion = event.caxis;
        if (motion.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
        // SDL reports -32768 to 32767, and -32768 / 32767 is slightly below -1, hence the clamp.
        pads_[motion.which].axes[motion.axis] =
            std::clamp(static_cast<float>(motion.value) / kPadAxisFull, -1.0f, 1.0f);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const SDL_ControllerButtonEvent& press = event.cbutton;
        if (press.button >= SDL_CONTROLLER_BUTTON_MAX) return false;
        Pad& pad = pads_[press.which];
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            pad.buttonsDown |= bit(press.button);
            // Release clears only buttonsDown, so a press and release that both arrive before the
            // next input step still count once.
            pad.buttonsPressed |= bit(press.button);
        } else {
            pad.buttonsDown &= ~bit(press.button);
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        return handleWindow(event.window);
    default:
        return false;
    }
}

bool SdlControls::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Scancode code = key.keysym.scancode;
    // Comes before everything else, so the key that is being bound does not also act, and an
    // Escape that cancels the wait leaves the mouse captured. Repeats are skipped, so a key
    // already held when the wait begins cannot bind itself.
    if (down && !key.repeat && bindAwaitedInput(SdlMapping::keyName(code), code)) return true;
    if (down && code == SDL_SCANCODE_ESCAPE) setMouseCaptured(false);
    const bool mapped = std::any_of(mapping_.keys.begin(), mapping_.keys.end(),
                                    [&](const SdlMapping::Key& k) { return k.key == code; });
    if (down) {
        // Repeats are not recorded. After releaseAll has emptied the sets, a key that is
        // physically still down therefore stays released until it is pressed anew.
        if (key.repeat) return mapped;
        // Recorded whether mapped or not: the key axes read the same sets, and the mapping may
        // change while the key is down.
        keysDown_.insert(code);
        keysPressed_.insert(code);
    } else {
        keysDown_.erase(code);
    }
    return mapped;
}

bool SdlControls::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // SDL also makes mouse events out of touches; handleFinger already gets the touch itself, so
    // using both would count it twice.
    if (button.which == SDL_TOUCH_MOUSEID) return false;
    if (down && bindAwaitedInput(SdlMapping::mouseButtonName(button.button), SDL_SCANCODE_UNKNOWN))
        return true;
    TouchOverlay& overlay = controls_.overlay();
    // A free left button is offered in turn to the press it already holds, to the overlay and to
    // mouse capture. What none of them takes is recorded as an ordinary button below.
    if (button.button == SDL_BUTTON_LEFT && !mouseCaptured_) {
        const Vector2 point = windowToScreen(static_cast<float>(button.x), static_cast<float>(button.y));
        if (!down && mouseHeldByTouchControls_) { // ends a held press even if the option changed meanwhile
            overlay.pointerUp(kMousePointer, point);
            mouseHeldByTouchControls_ = false;
            return true;
        }
        if (down && mouseDrivesTouchControls && overlay.pointerDown(kMousePointer, point)) {
            mouseHeldByTouchControls_ = true;
            return true;
        }
        if (down && captureMouseForLook) {
            // The first click into the level takes the mouse for looking; it does not fire.
            const UiSystem* ui = controls_.engine().service<UiSystem>();
            // The click is used up even when a menu keeps the mouse free. Its release later
            // reaches the mask code below and clears a bit that was never set.
            if (!ui || !ui->menuShown()) setMouseCaptured(true);
            return true;
        }
    }
    if (down) {
        mouseDown_ |= bit(button.button);
        mousePressed_ |= bit(button.button);
    } else {
        mouseDown_ &= ~bit(button.button);
    }
    return true;
}

bool SdlControls::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return false;
    // While the mouse holds an on-screen control, its movement drags that control and adds nothing
    // to looking.
    if (mouseHeldByTouchControls_) {
        controls_.overlay().pointerMove(
            kMousePointer, windowToScreen(static_cast<float>(motion.x), static_cast<float>(motion.y)));
        return true;
    }
    // When looking needs a captured mouse, movement of the free pointer is left alone; without
    // that option all movement counts.
    if (captureMouseForLook && !mouseCaptured_) return false;
    mouseDeltaX_ += static_cast<float>(motion.xrel);
    mouseDeltaY_ += static_cast<float>(motion.yrel);
    return true;
}

bool SdlControls::handleWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return false;
    // A flipped wheel reports y with the opposite sign, so negating it gives the same direction
    // for both settings.
    const float notches = static_cast<float>(wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y);
    wheelNotches_ += notches;
    // The flags are kept apart from the sum: one notch up and one down within a step add up to 0,
    // yet both wheel buttons are reported.
    if (notches > 0) wheelTurnedUp_ = true;
    if (notches < 0) wheelTurnedDown_ = true;
    return true;
}

bool SdlControls::handleFinger(const SDL_TouchFingerEvent& finger) {
    // The reverse of the check in the mouse handlers: touches that SDL makes out of the mouse are
    // dropped.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return false;
    TouchOverlay& overlay = controls_.overlay();
    const Vector2 point = fractionToScreen(finger.x, finger.y);
    const PointerId pointer = finger.fingerId;
    switch (finger.type) {
    case SDL_FINGERDOWN:
        return overlay.pointerDown(pointer, point);
    case SDL_FINGERMOTION:
        return overlay.pointerMove(pointer, point);
    default:
        return overlay.pointerUp(pointer, point);
    }
}

bool SdlControls::handlePadDevice(const SDL_ControllerDeviceEvent& device, bool added) {
    if (added) {
        // device.which is a device index here; the pad is known by its instance id from now on.
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
        SDL_GameController* handle = SDL_GameControllerOpen(device.which);
        if (!handle) return false;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        Pad& pad = pads_[id];
        if (pad.handle && pad.handle != handle) SDL_GameControllerClose(pad.handle);
        pad.handle = handle;
        return true;
    }
    // On removal device.which is the instance id, which is the key of pads_. Erasing the entry
    // also drops its held buttons and stick positions, so none stays stuck.
    const auto found = pads_.find(device.which);
    if (found == pads_.end()) return false;
    if (found->second.handle) SDL_GameControllerClose(found->second.handle);
    pads_.erase(found);
    return true;
}

bool SdlControls::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        setWindowSize(window.data1, window.data2);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys let go while another window has the focus send no release here, so everything held
        // is dropped now.
        releaseAll();
        setMouseCaptured(false);
        return true;
    default:
        return false;
    }
}

// ---- Coordinates ----

Vector2 SdlControls::fractionToScreen(float x, float y) const {
    const Vector2 screen = UiSystem::mappingFor(controls_.engine()).screenSize();
    return {x * screen.x, y * screen.y};
}

Vector2 SdlControls::windowToScreen(float x, float y) const {
    const Vector2 screen = UiSystem::mappingFor(controls_.engine()).screenSize();
    // Until a window size is known the screen size stands in, and the point passes through
    // unchanged. With a window 800 wide and a screen 1600 wide, x 200 becomes 400.
    const Vector2 window = windowSize_.x > 0 ? windowSize_ : screen;
    return {x / window.x * screen.x, y / window.y * screen.y};
}

// ---- The input step ----

bool SdlControls::keyActive(SDL_Scancode key) const {
    // Counting keysPressed_ too makes a key tapped between two input steps active for one step;
    // the mouse and pad checks below work the same way.
    return keysDown_.count(key) || keysPressed_.count(key);
}

bool SdlControls::mouseButtonActive(Uint8 button) const {
    return (mouseDown_ | mousePressed_) & bit(button);
}

bool SdlControls::padButtonActive(const Pad& pad, SDL_GameControllerButton button) {
    // SDL's invalid button is -1 and has to be stopped before the cast to unsigned.
    return button >= 0 && ((pad.buttonsDown | pad.buttonsPressed) & bit(static_cast<unsigned>(button)));
}

float SdlControls::padAxis(const Pad& pad, SDL_GameControllerAxis axis) const {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
    const float value = pad.axes[axis];
    // The upper limit of 0.99 keeps the divisor below from reaching 0.
    const float zone = math::clamp(mapping_.padDeadZone, 0.0f, 0.99f);
    const float size = std::fabs(value);
    if (size <= zone) return 0.0f;
    // Rescales so the value grows from 0 at the edge of the zone to 1 at full tilt: with a zone of
    // 0.2, -0.6 gives 0.4 / 0.8 = 0.5, and the sign makes it -0.5.
    return std::copysign((size - zone) / (1.0f - zone), value);
}

void SdlControls::contribute(ControlFrame& frame) {
    // Both calls come before any reading: the step then uses the current bindings, and freeing the
    // mouse for a menu discards the movement gathered so far.
    followBindings();
    releaseMouseWhenAMenuIsUp();
    for (const SdlMapping::Key& key : mapping_.keys)
        if (keyActive(key.key)) frame.hold(key.button);
    for (const SdlMapping::KeyAxis& keyAxis : mapping_.keyAxes) {
        const bool negative = std::any_of(keyAxis.negative.begin(), keyAxis.negative.end(),
                                          [&](SDL_Scancode k) { return keyActive(k); });
        const bool positive = std::any_of(keyAxis.positive.begin(), keyAxis.positive.end(),
                                          [&](SDL_Scancode k) { return keyActive(k); });
        // Opposite keys held together cancel out, and the axis is not reported.
        if (positive != negative) frame.setAxis(keyAxis.axis, positive ? 1.0f : -1.0f);
    }

    for (const SdlMapping::MouseButton& button : mapping_.mouseButtons)
        if (mouseButtonActive(button.button)) frame.hold(button.control);
    if (mouseDeltaX_ != 0) frame.setAxis(mapping_.mouseX, mouseDeltaX_ * mapping_.mouseAxisPerPixel);
    // Window y grows downwards; moving the mouse up looks up.
    if (mouseDeltaY_ != 0) frame.setAxis(mapping_.mouseY, -mouseDeltaY_ * mapping_.mouseAxisPerPixel);
    if (wheelNotches_ != 0) frame.setAxis(mapping_.wheelAxis, wheelNotches_ * mapping_.wheelAxisPerNotch);
    if (wheelTurnedUp_ && !mapping_.wheelUpButton.empty()) frame.hold(mapping_.wheelUpButton);
    if (wheelTurnedDown_ && !mapping_.wheelDownButton.empty()) frame.hold(mapping_.wheelDownButton);

    // Each pad reports on its own; ControlFrame settles what happens when several move the same
    // axis.
    for (const auto& entry : pads_) {
        const Pad& pad = entry.second;
        for (const SdlMapping::PadButton& button : mapping_.padButtons)
            if (padButtonActive(pad, button.button)) frame.hold(button.control);
        for (const SdlMapping::PadAxis& axis : mapping_.padAxes) {
            const float value = padAxis(pad, axis.axis);
            if (value != 0) frame.setAxis(axis.control, axis.invert ? -value : value);
        }
        // Gives -1, 0 or 1, with 0 when both opposite buttons are active. Up is passed as plus, so
        // y grows upwards.
        const auto direction = [&](SDL_GameControllerButton minus, SDL_GameControllerButton plus) {
            return (padButtonActive(pad, plus) ? 1.0f : 0.0f) - (padButtonActive(pad, minus) ? 1.0f : 0.0f);
        };
        if (const float x = direction(SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            x != 0)
            frame.setAxis(mapping_.padDpadX, x);
        if (const float y = direction(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP); y != 0)
            frame.setAxis(mapping_.padDpadY, y);
    }

    // Clears only what belongs to one step. Keys and buttons that are down stay recorded until
    // their release, and pad axes keep their value because SDL sends an event only when they
    // change.
    keysPressed_.clear();
    mousePressed_ = 0;
    mouseDeltaX_ = mouseDeltaY_ = 0;
    wheelNotches_ = 0;
    wheelTurnedUp_ = wheelTurnedDown_ = false;
    for (auto& [id, pad] : pads_)
        pad.buttonsPressed = 0;
}

void SdlControls::releaseAll() {
    keysDown_.clear();
    keysPressed_.clear();
    mouseDown_ = mousePressed_ = 0;
    mouseDeltaX_ = mouseDeltaY_ = 0;
    wheelNotches_ = 0;
    wheelTurnedUp_ = wheelTurnedDown_ = false;
    // Ends the overlay's press at a point far outside the screen, not where the mouse was.
    if (mouseHeldByTouchControls_) controls_.overlay().pointerUp(kMousePointer, {-1.0e9f, -1.0e9f});
    mouseHeldByTouchControls_ = false;
    // The pads stay open and listed; sticks read 0 until their next motion event.
    for (auto& [id, pad] : pads_) {
        std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
        pad.buttonsDown = pad.buttonsPressed = 0;
    }
}

} // namespace platform
