/*
 * Gathers what the hands want for one frame in pending_, then lets apply() send the controls only
 * the difference from applied_, the frame laid down before it. Held names and axes stay sorted as
 * they come in, because heldIn() searches by bisection and two frames are equal only if their
 * lists match in order. All wishes for a frame must be in before its apply(), which empties
 * pending_ again.
 */
#include "bot/BotHands.h"

#include "platform/input/ScriptedControls.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace bot {

BotHands::BotHands(platform::ScriptedControls& controls, platform::UiSystem& ui)
    : controls_(controls), ui_(ui) {}

void BotHands::hold(std::string_view button) {
    auto& held = pending_.held;
    const auto at = std::lower_bound(held.begin(), held.end(), button);
    if (at == held.end() || *at != button) held.insert(at, std::string(button));
}

void BotHands::setAxis(std::string_view axis, float value) {
    auto& axes = pending_.axes;
    const auto at =
        std::lower_bound(axes.begin(), axes.end(), axis,
                         [](const auto& entry, std::string_view name) { return entry.first < name; });
    const bool found = at != axes.end() && at->first == axis;
    // A resting axis is dropped, not stored: 0.5 followed by 0 leaves the same frame as never
    // touching the stick.
    if (value == 0.0f) {
        if (found) axes.erase(at);
        return;
    }
    if (found)
        at->second = value;
    else
        axes.insert(at, {std::string(axis), value});
}

void BotHands::tapWidget(std::string_view widget) {
    pending_.widgets.emplace_back(widget);
}

void BotHands::set(HandsFrame frame) {
    std::sort(frame.held.begin(), frame.held.end());
    // unique() removes only equal neighbours, so the sort has to come first.
    frame.held.erase(std::unique(frame.held.begin(), frame.held.end()), frame.held.end());
    std::erase_if(frame.axes, [](const auto& entry) { return entry.second == 0.0f; });
    std::sort(frame.axes.begin(), frame.axes.end());
    pending_ = std::move(frame);
}

void BotHands::apply() {
    for (const std::string& button : applied_.held)
        if (!heldIn(pending_, button)) controls_.release(button);
    for (const std::string& button : pending_.held)
        if (!heldIn(applied_, button)) controls_.press(button);
    // An applied axis missing from the new frame has to be sent back to 0, or the stick would stay
    // where it was.
    for (const auto& [axis, value] : applied_.axes)
        if (axisIn(pending_, axis) == 0.0f) controls_.setAxis(axis, 0.0f);
    for (const auto& [axis, value] : pending_.axes)
        if (axisIn(applied_, axis) != value) controls_.setAxis(axis, value);
    for (const std::string& widget : pending_.widgets)
        ui_.click(widget);

    applied_ = std::move(pending_);
    // A moved-from frame has no promised content, so it is reset by hand.
    pending_ = {};
    if (listener_) listener_(applied_);
}

float axisIn(const HandsFrame& frame, std::string_view axis) {
    for (const auto& [name, value] : frame.axes)
        if (name == axis) return value;
    return 0.0f;
}

bool heldIn(const HandsFrame& frame, std::string_view button) {
    return std::binary_search(frame.held.begin(), frame.held.end(), button);
}

} // namespace bot
