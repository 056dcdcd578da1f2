#pragma once
// The bot from the command line: one run in this process (--bot --level N), or balance runs
// (--runs M, --level all, --skill both), each run a process of its own, as many at once as there
// are cores (the engine is single-threaded and Bullet is not thread-safe, so runs never share a
// process), with a progress line and a report per level at the end.

#include "app/CommandLine.h"
#include "bot/LevelWatch.h"

#include <optional>

namespace app {

/// Plays one run with the bot as the options say; none when the game could not start.
std::optional<bot::RunResult> playBotRun(const LaunchOptions& options, const char* argv0);

/// The runner's --bot: the exit status (0 when every run could be played).
int runBot(const LaunchOptions& options, const char* argv0);

} // namespace app
