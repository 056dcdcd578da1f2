// The game in a window: the same frame as the headless runner, plus the window's events into the
// touch-control layer and the picture presented. With --frames it runs that many frames of 1/60 s
// (a repeatable run, as headless); with --screenshot it writes the last frame as a PNG and quits.

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/render/GameWindow.h"

#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <thread>

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

// How long the frame that is about to run lasted: fixed in repeatable runs, else the wall clock's.
class FrameClock {
public:
    explicit FrameClock(bool fixed) : fixed_(fixed), last_(std::chrono::steady_clock::now()) {}
    double next() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return fixed_ ? kFixedFrame : seconds;
    }

private:
    bool fixed_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace

int main(int argc, char** argv) {
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    const app::ParseResult parsed = app::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zombie-siege: %s\n%s", parsed.error.c_str(), app::usage(argv[0]).c_str());
        return 2;
    }
    const app::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::usage(argv[0]).c_str());
        return 0;
    }

    platform::Engine engine({.seed = options.seed});
    if (!app::setUpGame(engine, options, app::mapFolderBesideProgram(argv[0]),
                        platform::AudioDeviceKind::Sdl))
        return 2;
    std::string error;
    auto window = platform::render::GameWindow::open(engine, {}, error);
    if (!window) {
        std::fprintf(stderr, "zombie-siege: %s\n", error.c_str());
        return 1;
    }

    const bool repeatable = options.framesGiven || options.screenshot.has_value();
    long framesToRun =
        options.framesGiven ? static_cast<long>(options.frames) : (options.screenshot ? 1 : -1);
    if (options.screenshot && framesToRun < 1) framesToRun = 1;
    FrameClock clock(repeatable);
    long frame = 0;
    while ((framesToRun < 0 || frame < framesToRun) && window->pollEvents() && !engine.quitRequested()) {
        engine.runFrame(clock.next());
        ++frame;
        const bool last = frame == framesToRun;
        if (last && options.screenshot) {
            if (!window->saveScreenshot(*options.screenshot, error)) {
                std::fprintf(stderr, "zombie-siege: %s\n", error.c_str());
                return 1;
            }
            std::printf("screenshot written to %s\n", options.screenshot->string().c_str());
        }
        window->present();
        // Away from the screen the level stands still: no need to draw it flat out.
        if (engine.inBackground() && !repeatable) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    engine.shutdown();
    return 0;
}
