#pragma once
// The bot's hands on the touch controls: each frame it says which named buttons it holds, where
// the sticks stand and which on-screen widgets it taps, and the hands lay that on the controls a
// player has (the scripted source of the touch-control layer and the UI's widgets), nothing else.
// What the hands did each frame is what a recording keeps and a replay lays down again.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class ScriptedControls;
class UiSystem;
} // namespace platform

namespace bot {

/// One frame of the hands: buttons held, axes away from rest, widgets tapped.
struct HandsFrame {
    std::vector<std::string> held;                   ///< sorted, each once
    std::vector<std::pair<std::string, float>> axes; ///< sorted by name, none at 0
    std::vector<std::string> widgets;                ///< tapped in this order

    bool operator==(const HandsFrame&) const = default;
};

class BotHands {
public:
    BotHands(platform::ScriptedControls& controls, platform::UiSystem& ui);

    // ---- This frame: every frame starts with nothing held and the sticks at rest ----
    void hold(std::string_view button);
    void setAxis(std::string_view axis, float value);
    void tapWidget(std::string_view widget);
    /// Replaces this frame's hands wholesale (a replay lays down a recorded frame).
    void set(HandsFrame frame);
    const HandsFrame& pending() const { return pending_; }

    /// Lays this frame's hands on the controls (a button held since last frame stays down, one let
    /// go comes up, an axis moves only when it changed, the widgets are tapped in order), tells the
    /// listener, and starts the next frame from nothing held. Call once a frame, at its input step.
    void apply();
    const HandsFrame& applied() const { return applied_; }

    using Listener = std::function<void(const HandsFrame&)>;
    void onApply(Listener listener) { listener_ = std::move(listener); }

private:
    platform::ScriptedControls& controls_;
    platform::UiSystem& ui_;
    HandsFrame pending_;
    HandsFrame applied_;
    Listener listener_;
};

/// The axis' value in the frame, 0 when it rests.
float axisIn(const HandsFrame& frame, std::string_view axis);
bool heldIn(const HandsFrame& frame, std::string_view button);

} // namespace bot
