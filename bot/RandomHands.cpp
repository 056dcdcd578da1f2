/*
 * Drives the controls with random input, one call per frame. Buttons and axes stay as chosen in
 * `holding_` from frame to frame, each with a small chance of changing, while a widget tap lasts a
 * single frame. The finished frame is set on the hands first and then applied.
 */
#include "bot/RandomHands.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/ControlNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <vector>

namespace bot {

namespace {

// Chances per frame.
constexpr float kButtonFlip = 0.02f;
constexpr float kAxisMove = 0.05f;
constexpr float kWidgetTap = 0.015f;

} // namespace

RandomHands::RandomHands(platform::Engine& engine, BotHands& hands, std::uint64_t seed)
    : engine_(engine), hands_(hands), random_(seed ^ 0xd1b54a32d192ed03ULL) {}

void RandomHands::act() {
    for (std::string_view button : platform::controls::kButtons)
        if (random_.value() < kButtonFlip) {
            // A hit flips the button rather than pressing it, so at a chance of 0.02 it keeps its
            // state for 50 frames on average.
            if (heldIn(holding_, button))
                std::erase(holding_.held, std::string(button));
            else
                holding_.held.emplace_back(button);
        }
    for (std::string_view axis : platform::controls::kAxes)
        if (random_.value() < kAxisMove) {
            std::erase_if(holding_.axes, [&](const auto& entry) { return entry.first == axis; });
            // Rest as often as not, else anywhere in range.
            if (random_.value() < 0.5f) holding_.axes.emplace_back(axis, random_.range(-1.0f, 1.0f));
        }
    // The tap goes into a copy, so `holding_` carries no widget into the next frame and the tap is
    // not repeated.
    HandsFrame frame = holding_;
    if (random_.value() < kWidgetTap) {
        std::vector<std::string> shown;
        for (const platform::Button* button : engine_.findObjectsOfType<platform::Button>())
            shown.push_back(button->gameObject().name());
        for (const platform::Toggle* toggle : engine_.findObjectsOfType<platform::Toggle>())
            shown.push_back(toggle->gameObject().name());
        if (!shown.empty())
            frame.widgets.push_back(
                shown[static_cast<std::size_t>(random_.range(0, static_cast<int>(shown.size())))]);
    }
    hands_.set(std::move(frame));
    hands_.apply();
}

} // namespace bot
