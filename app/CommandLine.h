#pragma once
// The command line of the game and of the headless runner. An unknown option or a bad value is
// an error with a message for the user, never a guess.

#include "platform/ads/AdSimulation.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace app {

/// Most frames one headless run may step (a year and more at 60 frames a second).
inline constexpr std::int64_t maxFrames = std::numeric_limits<int>::max();

struct LaunchOptions {
    std::optional<std::filesystem::path> dataDir; // where the saved preferences live
    std::uint64_t seed = 1;
    int frames = 600;  // headless: how many frames to run, 0 to `maxFrames`
    std::string scene; // headless: the scene to start in; empty for the first of the build list
    std::optional<std::filesystem::path> map; // a level map file to play directly
    bool help = false;
    /// How the simulated ad networks behave (--ads); their seed is the run's.
    platform::AdSimulation ads{};
};

struct ParseResult {
    LaunchOptions options;
    std::string error; // empty when the command line was understood
};

ParseResult parseCommandLine(std::span<const char* const> arguments);

std::string usage(const std::string& program);

} // namespace app
