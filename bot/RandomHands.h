#pragma once
// Hands that press at random: every named button now and then, the sticks wandering, and now and
// then a tap on whatever widget shows (pause, restart, the loadout, the store, the menus...). The
// soak plays with them to reach what no sensible player does.

#include "bot/BotHands.h"
#include "platform/core/Random.h"

#include <cstdint>

namespace platform {
class Engine;
}

namespace bot {

class RandomHands {
public:
    RandomHands(platform::Engine& engine, BotHands& hands, std::uint64_t seed);

    /// Chooses this frame's presses and lays them on the controls. Call at the input step.
    void act();

private:
    platform::Engine& engine_;
    BotHands& hands_;
    platform::Random random_;
    HandsFrame holding_;
};

} // namespace bot
