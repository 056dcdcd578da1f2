#pragma once
/// Controls for tests and bots: buttons pressed and released and axes set by code, at once or on
/// a timeline of frames.
///
///     auto& bot = controls.addSource(std::make_unique<platform::ScriptedControls>());
///     bot.holdFor(10, 3, "Fire");                                     // frames 10, 11, 12
///     bot.at(20, platform::ScriptedControls::Action::Tap, "Reload");  // down in 20, up in 21
///     bot.at(30, platform::ScriptedControls::Action::SetAxis, "Joystick Move Y", 1.0f);
///
/// Pressed buttons stay held until released; axes keep their value until set again (set 0 to let
/// go). A tap holds the button for exactly one frame. Timeline steps run at the input step of
/// their frame (the engine's frame number, the first frame is 1), before that frame's readings,
/// in the order they were given; steps for frames already past run at the next input step.
/// Names are checked by TouchControls when they are reported (an unknown one is warned about
/// once).

#include "platform/input/ControlSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class ScriptedControls : public ControlSource {
public:
    enum class Action { Press, Release, Tap, SetAxis };
    struct Step {
        std::int64_t frame = 0;
        Action action = Action::Press;
        std::string control;
        float value = 0.0f;
    };

    // ---- At once ----
    void press(std::string_view button);
    void release(std::string_view button);
    void tap(std::string_view button);
    void setAxis(std::string_view axis, float value);
    /// Releases every button and sets every axis to 0 (the timeline stays).
    void clear();
    bool isHeld(std::string_view button) const;

    // ---- Timeline ----
    void at(std::int64_t frame, Action action, std::string control, float value = 0.0f);
    void play(const std::vector<Step>& steps);
    /// Held from `firstFrame` for `frames` frames: down in the first, up in the one after the last.
    void holdFor(std::int64_t firstFrame, int frames, std::string button);
    std::size_t stepsLeft() const { return timeline_.size(); }

    void contribute(ControlFrame& frame) override;
    void releaseAll() override { clear(); }

private:
    void apply(const Step& step);

    std::vector<std::string> held_;
    std::vector<std::string> pressedSincePoll_;
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<Step> timeline_; // by frame, then in the order given
};

} // namespace platform
