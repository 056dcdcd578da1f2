#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace app {

namespace {

template <class Number>
bool parseNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, out);
    return failure == std::errc() && stop == end;
}

} // namespace

ParseResult parseCommandLine(std::span<const char* const> arguments) {
    ParseResult result;
    LaunchOptions& options = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument != "--data-dir" && argument != "--seed" && argument != "--frames" &&
            argument != "--scene" && argument != "--map") {
            result.error = "unknown option \"" + std::string(argument) + "\"";
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = "option " + std::string(argument) + " needs a value";
            return result;
        }
        const std::string_view value = arguments[++i];
        if (argument == "--data-dir") {
            if (value.empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            options.dataDir = std::filesystem::path(value);
        } else if (argument == "--seed") {
            if (!parseNumber(value, options.seed)) {
                result.error = "--seed needs a whole number, not \"" + std::string(value) + "\"";
                return result;
            }
        } else if (argument == "--frames") {
            if (!parseNumber(value, options.frames) || options.frames < 0) {
                result.error =
                    "--frames needs a whole number of 0 or more, not \"" + std::string(value) + "\"";
                return result;
            }
        } else if (argument == "--map") {
            if (value.empty()) {
                result.error = "--map needs a map file";
                return result;
            }
            options.map = std::filesystem::path(value);
        } else {
            options.scene = std::string(value);
        }
    }
    if (options.map && !options.scene.empty())
        result.error = "--map plays its own level: give --map or --scene, not both";
    return result;
}

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [--data-dir FOLDER] [--seed N] [--frames N] [--scene NAME] [--map FILE]\n"
           "  --data-dir  folder of the saved preferences (default: $ZOMBIE_SIEGE_DATA_DIR,\n"
           "              else $XDG_DATA_HOME/zombie-siege, else ~/.local/share/zombie-siege)\n"
           "  --seed      seed of the random source (headless runs are repeatable)\n"
           "  --frames    frames to run headless, 1/60 s each (default 600)\n"
           "  --scene     scene to start in (default: the first of the build list)\n"
           "  --map       level map file to play directly, in place of the level of its name\n";
}

} // namespace app
