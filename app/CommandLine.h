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
    int frames = 600; // headless: how many frames to run, 0 to `maxFrames`
    bool framesGiven =
        false;         // --frames was given: the window runs until closed, the bot until its level is decided
    std::string scene; // headless: the scene to start in; empty for the first of the build list
    std::optional<std::filesystem::path> map; // a level map file to play directly
    bool help = false;
    /// How the simulated ad networks behave (--ads); their seed is the run's.
    platform::AdSimulation ads{};
    std::optional<std::filesystem::path> screenshot; // window: a PNG of the last frame

    // ---- The bot, balance runs, recordings, the soak ----
    bool bot = false;       // --bot: the bot plays the level of --level
    int level = 0;          // --level N: "Level N"; 0 when not given
    bool allLevels = false; // --level all: every level, one after the other (with --bot)
    int runs = 1;           // --runs M: M runs of each level, seeds S, S+1, ...
    /// --skill: "new", "practised", or "both" (each run at the two skills).
    std::string skill = "practised";
    int jobs = 0;                                // --jobs N: runs at once; 0 for one per core
    bool resultLine = false;                     // --result-line: a bot run prints only its result line
    std::optional<std::filesystem::path> record; // --record FILE
    std::optional<std::filesystem::path> replay; // --replay FILE
    double soakMinutes = 0.0;                    // --soak MINUTES: random input and the bot over every level
    /// Plays on a fresh save kept in memory, never the player's own (bot runs, replays, the soak).
    bool freshSave = false;
};

/// Most runs of one level a balance run takes.
inline constexpr int maxRuns = 100000;

struct ParseResult {
    LaunchOptions options;
    std::string error; // empty when the command line was understood
};

ParseResult parseCommandLine(std::span<const char* const> arguments);

std::string usage(const std::string& program);

} // namespace app
