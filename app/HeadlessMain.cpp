// The headless runner: the game without a window or sound, stepped as fast as the machine
// allows. Bots, soak runs and benchmarks start here.

#include "app/BotRuns.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/Recorder.h"
#include "app/Soak.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <span>
#include <string>

int main(int argc, char** argv) {
    // The program name in argv[0] is left out, so the parser sees the options alone.
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    const app::ParseResult parsed = app::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zombie-siege-headless: %s\n%s", parsed.error.c_str(),
                     app::usage(argv[0]).c_str());
        return 2;
    }
    const app::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::usage(argv[0]).c_str());
        return 0;
    }
    if (options.screenshot) {
        std::fprintf(
            stderr,
            "zombie-siege-headless: draws nothing; --screenshot needs the game window (zombie-siege)\n");
        return 2;
    }

    // Each of these modes takes over the whole run, and its return value becomes the exit code.
    // When several are given the first one tested wins: a bot and a replay asked for together run
    // the bot.
    if (options.bot) return app::runBot(options, argv[0]);
    if (options.replay) return app::replay(options, argv[0]);
    if (options.soakMinutes > 0.0) return app::soak(options, argv[0]);

    platform::Engine engine({.seed = options.seed});
    // Each frame counts as 1/60 s however fast the machine steps it, so 600 frames make 10 s of
    // steps.
    platform::HeadlessRunner runner(engine, {.frameSeconds = 1.0 / 60.0, .seed = options.seed});
    // The reason has already been printed by startGame(), so only the exit code is left to give;
    // it is the same 2 as for a bad command line.
    if (!app::setUpGame(engine, options, app::mapFolderBesideProgram(argv[0]))) return 2;

    runner.step(options.frames);
    engine.shutdown();

    std::printf("ran %d frames (%.2f s of game time); scene \"%s\"; %zu objects\n", options.frames,
                engine.time().time(), engine.scenes().activeSceneName().c_str(), engine.objectCount());
    return 0;
}
