/*
 * Plays scripted input into the control layer. Direct calls change held_, pressedSincePoll_ and
 * axes_ at once, while timeline steps wait until contribute reaches their frame and then go
 * through the same calls. After applying the due steps, contribute reports the resulting state, so
 * a step shows in the very frame it is due.
 */
#include "platform/input/ScriptedControls.h"

#include "platform/input/ControlFrame.h"

#include <algorithm>

namespace platform {

namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

void ScriptedControls::press(std::string_view button) {
    // Pressing a button that is already held changes nothing and does not count as a new press.
    if (contains(held_, button)) return;
    held_.emplace_back(button);
    if (!contains(pressedSincePoll_, button)) pressedSincePoll_.emplace_back(button);
}

// Leaves pressedSincePoll_ alone, so a button pressed and released between two polls is still
// reported once; tap relies on this.
void ScriptedControls::release(std::string_view button) {
    std::erase(held_, button);
}

void ScriptedControls::tap(std::string_view button) {
    press(button);
    release(button);
}

void ScriptedControls::setAxis(std::string_view axis, float value) {
    auto found =
        std::find_if(axes_.begin(), axes_.end(), [&](const auto& entry) { return entry.first == axis; });
    if (found != axes_.end())
        found->second = value;
    else
        axes_.emplace_back(std::string(axis), value);
}

// Presses not yet polled are dropped as well, so a tap made just before is never reported.
void ScriptedControls::clear() {
    held_.clear();
    pressedSincePoll_.clear();
    axes_.clear();
}

bool ScriptedControls::isHeld(std::string_view button) const {
    return contains(held_, button);
}

void ScriptedControls::at(std::int64_t frame, Action action, std::string control, float value) {
    Step step{frame, action, std::move(control), value};
    // After every step of the same frame, so steps of one frame run in the order given.
    const auto place = std::upper_bound(timeline_.begin(), timeline_.end(), frame,
                                        [](std::int64_t f, const Step& s) { return f < s.frame; });
    timeline_.insert(place, std::move(step));
}

void ScriptedControls::play(const std::vector<Step>& steps) {
    for (const Step& step : steps)
        at(step.frame, step.action, step.control, step.value);
}

void ScriptedControls::holdFor(std::int64_t firstFrame, int frames, std::string button) {
    if (frames < 1) return;
    at(firstFrame, Action::Press, button);
    // With firstFrame 10 and frames 3 the release falls on 13, and contribute applies it before
    // reporting, so 12 is the last frame held.
    at(firstFrame + frames, Action::Release, std::move(button));
}

void ScriptedControls::apply(const Step& step) {
    switch (step.action) {
    case Action::Press:
        press(step.control);
        break;
    case Action::Release:
        release(step.control);
        break;
    case Action::Tap:
        tap(step.control);
        break;
    case Action::SetAxis:
        setAxis(step.control, step.value);
        break;
    }
}

void ScriptedControls::contribute(ControlFrame& frame) {
    // Finds the first step later than this frame, so overdue steps are taken along with those due
    // now.
    const auto due = std::upper_bound(timeline_.begin(), timeline_.end(), frame.frameNumber(),
                                      [](std::int64_t f, const Step& s) { return f < s.frame; });
    // Copied out first, because the erase destroys these steps and invalidates due.
    const std::vector<Step> now(timeline_.begin(), due);
    timeline_.erase(timeline_.begin(), due);
    for (const Step& step : now)
        apply(step);

    for (const std::string& button : held_)
        frame.hold(button);
    // Buttons still held were reported by the loop above; this one adds those already let go.
    for (const std::string& button : pressedSincePoll_)
        if (!contains(held_, button)) frame.hold(button);
    pressedSincePoll_.clear();
    for (const auto& [axis, value] : axes_)
        if (value != 0.0f) frame.setAxis(axis, value);
}

} // namespace platform
