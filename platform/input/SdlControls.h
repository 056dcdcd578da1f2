#pragma once
/// The desktop's keyboard, mouse and game pads (and a phone's touch screen and back button) as a
/// control source, from the SDL events that the window loop hands over; this class owns no
/// window and polls no events itself.
///
///     auto& desktop = controls.addSource(std::make_unique<platform::SdlControls>(controls));
///     while (SDL_PollEvent(&event)) desktop.handleEvent(event);
///     engine.runFrame(seconds);
///
/// Fingers go to the TouchOverlay (the UI first, then the on-screen controls). So does the left
/// mouse button when `mouseDrivesTouchControls` is on (the default): a click on a widget or a
/// touch control is theirs, and while the mouse holds one its movement turns nothing and its
/// button fires nothing; a click anywhere else is "Fire". Everything else follows the mapping
/// (SdlMapping::standard() by default). Key repeats are ignored; losing the window's focus lets
/// go of every key and button. Touch events that SDL makes up from the mouse, and mouse events
/// made up from touches, are ignored, so nothing counts twice.
///
/// Pads: SDL_CONTROLLERDEVICEADDED opens the pad when SDL's game-controller part is running;
/// axis and button events are taken from any pad by its instance id either way (tests push
/// them by hand, with no SDL_Init). Several pads add up like several sources.
///
/// Bindings: the mapping follows the player's bindings in the engine's DeviceSettings
/// (SdlMapping::withBindings), picked up whenever they change. While the controls panel waits
/// for an input (DeviceSettings::awaitedControl), the next key or mouse button pressed is bound to
/// that control instead of being used; Escape ends the wait without binding.
///
/// Mouse look: with `captureMouseForLook` (the game window sets it) the mouse turns the view only
/// while it is captured (SDL's relative mode, the cursor hidden): a left click in a level where
/// nothing else takes it captures it; a menu coming up, Escape or the window losing focus lets
/// it go. Without it (tests, the default) every movement looks.
///
/// Coordinates: mouse positions are in window coordinates and finger positions are fractions of
/// the window; both are turned into the UI's screen pixels with the window size (`setWindowSize`,
/// also taken from SDL_WINDOWEVENT_SIZE_CHANGED; until then the screen size).

#include "platform/core/Vector.h"
#include "platform/input/ControlSource.h"
#include "platform/input/SdlMapping.h"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <set>

namespace platform {

class TouchControls;

class SdlControls : public ControlSource {
public:
    explicit SdlControls(TouchControls& controls, SdlMapping mapping = SdlMapping::standard());
    ~SdlControls() override;
    SdlControls(const SdlControls&) = delete;
    SdlControls& operator=(const SdlControls&) = delete;

    /// True when the event was input this source used.
    bool handleEvent(const SDL_Event& event);

    void setWindowSize(int width, int height);
    bool mouseDrivesTouchControls = true;
    bool captureMouseForLook = false;
    bool mouseCaptured() const { return mouseCaptured_; }
    /// Captures or lets go of the mouse (SDL's relative mode when video is running).
    void setMouseCaptured(bool captured);
    const SdlMapping& mapping() const { return mapping_; }

    void contribute(ControlFrame& frame) override;
    void releaseAll() override;

private:
    struct Pad {
        SDL_GameController* handle = nullptr;
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};
        Uint32 buttonsDown = 0;
        Uint32 buttonsPressed = 0;
    };

    bool handleKey(const SDL_KeyboardEvent& key, bool down);
    bool handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    bool handleMouseMotion(const SDL_MouseMotionEvent& motion);
    bool handleWheel(const SDL_MouseWheelEvent& wheel);
    bool handleFinger(const SDL_TouchFingerEvent& finger);
    bool handlePadDevice(const SDL_ControllerDeviceEvent& device, bool added);
    bool handleWindow(const SDL_WindowEvent& window);
    /// The controls panel waits for an input: true when this one was taken for it.
    bool bindAwaitedInput(const std::string& inputName, SDL_Scancode key);
    void followBindings();
    void releaseMouseWhenAMenuIsUp();

    bool keyActive(SDL_Scancode key) const;
    bool mouseButtonActive(Uint8 button) const;
    static bool padButtonActive(const Pad& pad, SDL_GameControllerButton button);
    float padAxis(const Pad& pad, SDL_GameControllerAxis axis) const;
    Vector2 windowToScreen(float x, float y) const;
    Vector2 fractionToScreen(float x, float y) const;

    TouchControls& controls_;
    SdlMapping baseMapping_;
    SdlMapping mapping_;
    std::uint64_t bindingsRevision_ = 0;
    bool mouseCaptured_ = false;
    Vector2 windowSize_{};
    std::set<SDL_Scancode> keysDown_;
    std::set<SDL_Scancode> keysPressed_;
    Uint32 mouseDown_ = 0;
    Uint32 mousePressed_ = 0;
    bool mouseHeldByTouchControls_ = false;
    float mouseDeltaX_ = 0;
    float mouseDeltaY_ = 0;
    float wheelNotches_ = 0;
    bool wheelTurnedUp_ = false;
    bool wheelTurnedDown_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace platform
