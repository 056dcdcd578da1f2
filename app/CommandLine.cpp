#include "app/CommandLine.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace app {

namespace {

// Read into a 64-bit value first: a count that does not fit is refused, never wrapped into one
// that does (2147483648 frames must not run as 0).
template <class Number>
std::optional<Number> parseWhole(std::string_view text, Number lowest, Number highest) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

template <class Number>
std::string rangeText(Number lowest, Number highest) {
    return "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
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
            argument != "--scene") {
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
            constexpr std::uint64_t highest = std::numeric_limits<std::uint64_t>::max();
            const auto seed = parseWhole<std::uint64_t>(value, 0, highest);
            if (!seed) {
                result.error = "--seed needs " + rangeText<std::uint64_t>(0, highest) + ", not \"" +
                               std::string(value) + "\"";
                return result;
            }
            options.seed = *seed;
        } else if (argument == "--frames") {
            const auto frames = parseWhole<std::int64_t>(value, 0, maxFrames);
            if (!frames) {
                result.error = "--frames needs " + rangeText<std::int64_t>(0, maxFrames) + ", not \"" +
                               std::string(value) + "\"";
                return result;
            }
            options.frames = static_cast<int>(*frames);
        } else {
            options.scene = std::string(value);
        }
    }
    return result;
}

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [--data-dir FOLDER] [--seed N] [--frames N] [--scene NAME]\n"
           "  --data-dir  folder of the saved preferences (default: $ZOMBIE_SIEGE_DATA_DIR,\n"
           "              else $XDG_DATA_HOME/zombie-siege, else ~/.local/share/zombie-siege)\n"
           "  --seed      seed of the random source (headless runs are repeatable)\n"
           "  --frames    frames to run headless, 1/60 s each (default 600)\n"
           "  --scene     scene to start in (default: the first of the build list)\n";
}

} // namespace app
