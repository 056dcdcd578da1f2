#pragma once
/// The touch-control layer: named virtual buttons and axes ("Fire", "Zoom", "Joystick Move X",
/// ...; see ControlNames.h), read once a frame by the player's input component and fed by any
/// number of sources at once: the on-screen touch buttons and sticks (always there, see
/// TouchOverlay), the desktop's keyboard, mouse and pads (SdlControls) and scripted controls for
/// tests and bots (ScriptedControls).
///
///     auto& controls = engine.provide(std::make_unique<platform::TouchControls>(engine));
///     auto& bot = controls.addSource(std::make_unique<platform::ScriptedControls>());
///     bot.press("Fire");
///
/// Every reading is taken at the input step (the first step of each frame) and holds for the
/// whole frame:
/// - getButton: held this frame; getButtonDown: held now and not in the last frame; getButtonUp:
///   not held now but held in the last frame. Each edge is true in exactly one frame.
/// - A press that starts and ends between two input steps (a quick tap, a scripted tap) counts as
///   held for exactly one frame: down and held in that frame, up in the next. A release that ends
///   between two input steps (release and press again within one frame) is not seen: the button
///   reads as held throughout.
/// - getAxisRaw: this frame's value from the sources (the one farthest from 0); getAxis: the
///   smoothed value, moving towards the raw one at the axis' AxisResponse rate in unscaled time.
/// - A name the layer does not know gives false or 0 and one warning per name.
///
/// Scripted or bot input set from a HeadlessRunner frame script is seen in the same frame when
/// this service was provided after the runner was made (its hooks then run first), otherwise in
/// the next; ScriptedControls' timeline is frame-exact either way.
///
/// The player's "zs.look.invertY" setting (DeviceSettings) turns "Mouse Y" and "Joystick Look Y"
/// upside down for every source at once.
///
/// Menus: while the UI shows a menu (UiSystem::menuShown), "Forward" / "Back" / "Left" / "Right",
/// the direction pad and the "Horizontal" / "Vertical" sticks step the UI's focus between its
/// widgets (or move a focused slider), and "Submit" clicks the focused one. Each push steps once.
///
/// Limits: main thread only; sources are polled in the order they were added, the overlay first.

#include "platform/core/EngineHooks.h"
#include "platform/core/StringHash.h"
#include "platform/input/AxisResponse.h"
#include "platform/input/ControlSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

class Engine;
class TouchOverlay;

class TouchControls : public EngineHooks {
public:
    /// Defines the standard buttons and axes, and picks up on-screen controls already shown.
    explicit TouchControls(Engine& engine);
    ~TouchControls() override;
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    // ---- Readings of this frame ----
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    /// The back key ("Escape") went down this frame.
    bool backPressed() const;

    // ---- Names ----
    /// Adds a button or an axis beyond the standard ones (defining a known name again changes
    /// nothing but an axis' response).
    void defineButton(std::string_view name);
    void defineAxis(std::string_view name, AxisResponse response = AxisResponse::analog());
    /// False (with a warning) for an unknown axis.
    bool setAxisResponse(std::string_view name, AxisResponse response);
    bool hasButton(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    // ---- Sources ----
    template <class T>
    T& addSource(std::unique_ptr<T> source) {
        T& added = *source;
        sources_.push_back(std::move(source));
        return added;
    }
    void removeSource(const ControlSource& source);
    /// The on-screen touch buttons and sticks; also where the window layer hands pointer events.
    TouchOverlay& overlay() { return *overlay_; }
    Engine& engine() const { return engine_; }

    void pollInput(Engine& engine) override;
    void enteredBackground(Engine& engine) override;

private:
    friend class ControlFrame;

    struct ButtonState {
        bool gathered = false; // some source held it during this input step
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct AxisState {
        AxisResponse response;
        float gathered = 0.0f;
        float raw = 0.0f;
        float smoothed = 0.0f;
    };

    const ButtonState* button(std::string_view name) const;
    const AxisState* axis(std::string_view name) const;
    void gatherButton(std::string_view name);
    void gatherAxis(std::string_view name, float value);
    void invertLookIfAsked();
    void navigateMenus();
    void warnOnce(std::string_view key, const std::string& message) const;

    Engine& engine_;
    std::unordered_map<std::string, ButtonState, StringHash, std::equal_to<>> buttons_;
    std::unordered_map<std::string, AxisState, StringHash, std::equal_to<>> axes_;
    std::unique_ptr<TouchOverlay> overlay_;
    std::vector<std::unique_ptr<ControlSource>> sources_;
    mutable std::unordered_set<std::string, StringHash, std::equal_to<>> warned_;
    std::array<bool, 4> navigationHeld_{}; // up, down, left, right in the last frame
};

} // namespace platform
