#pragma once
// One run of a level by the bot, headless: the bot acts at every frame's input step, the watch
// judges after every frame, until the level is won or lost or the frames run out.

#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "bot/LevelWatch.h"

#include <cstdint>
#include <functional>

namespace platform {
class HeadlessRunner;
struct GameServices;
} // namespace platform

namespace bot {

struct BotRunOptions {
    int level = 1;
    BotSkill skill = practisedPlayer();
    std::uint64_t seed = 1;
    /// Ten minutes of play: longer than any level's clock, so only a stuck run hits it.
    int maxFrames = 36000;
    /// Told what the hands did each frame (a recording).
    BotHands::Listener onHands;
    /// Called after every frame with its number (a recording's state checks).
    std::function<void(std::int64_t frame)> afterFrame;
};

/// Plays the level the runner's engine has loaded (the build list and services set up) with the
/// bot; the runner's frame script is the bot's for the run.
RunResult playLevel(platform::HeadlessRunner& runner, platform::GameServices& services,
                    const BotRunOptions& options);

} // namespace bot
