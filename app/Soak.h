#pragma once
// --soak MINUTES: the game played for that long, level after level, alternately by random hands
// and by the bot at both skills, with the game's invariants checked after every frame. The first
// broken invariant ends the soak with the level, the seed, the frame and what broke.

#include "app/CommandLine.h"

namespace app {

/// 0 when the soak ran its time with every invariant holding, 1 when one broke, 2 when the game
/// could not start.
int soak(const LaunchOptions& options, const char* argv0);

} // namespace app
