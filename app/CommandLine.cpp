#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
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

// A plain decimal of 0 or more, finite.
std::optional<float> parseAmount(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (failure != std::errc() || stop != end || !std::isfinite(value) || value < 0.0f) return std::nullopt;
    return value;
}

// "fill=0.5,delay=2,video=15,outcome=skipped": any of the four, in any order. Empty when understood.
std::string parseAdSimulation(std::string_view text, platform::AdSimulation& ads) {
    const std::string expected =
        "--ads takes fill=RATE,delay=SECONDS,video=SECONDS,outcome=player|finished|skipped|failed";
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view setting = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = setting.find('=');
        if (equals == std::string_view::npos) return expected + ", not \"" + std::string(setting) + "\"";
        const std::string_view name = setting.substr(0, equals);
        const std::string_view value = setting.substr(equals + 1);
        const std::string bad = "--ads: bad value \"" + std::string(value) + "\" for " + std::string(name);
        if (name == "outcome") {
            const std::optional<platform::AdOutcome> outcome = platform::adOutcomeFromString(value);
            if (!outcome) return bad + " (player, finished, skipped or failed)";
            ads.outcome = *outcome;
            continue;
        }
        if (name != "fill" && name != "delay" && name != "video")
            return expected + ", not \"" + std::string(name) + "\"";
        const std::optional<float> amount = parseAmount(value);
        if (!amount) return bad + " (a number of 0 or more)";
        const float number = *amount;
        if (name == "fill") {
            if (number > 1.0f) return bad + " (a rate from 0 to 1)";
            ads.fillRate = number;
        } else if (name == "delay") {
            ads.loadDelaySeconds = number;
        } else {
            ads.videoSeconds = number;
        }
    }
    return {};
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
            argument != "--scene" && argument != "--map" && argument != "--ads") {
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
        } else if (argument == "--map") {
            if (value.empty()) {
                result.error = "--map needs a map file";
                return result;
            }
            options.map = std::filesystem::path(value);
        } else if (argument == "--ads") {
            result.error = parseAdSimulation(value, options.ads);
            if (!result.error.empty()) return result;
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
           " [--data-dir FOLDER] [--seed N] [--frames N] [--scene NAME] [--map FILE] [--ads SETTINGS]\n"
           "  --data-dir  folder of the saved preferences (default: $ZOMBIE_SIEGE_DATA_DIR,\n"
           "              else $XDG_DATA_HOME/zombie-siege, else ~/.local/share/zombie-siege)\n"
           "  --seed      seed of the random source (headless runs are repeatable)\n"
           "  --frames    frames to run headless, 1/60 s each (default 600)\n"
           "  --scene     scene to start in (default: the first of the build list)\n"
           "  --map       level map file to play directly, in place of the level of its name\n"
           "  --ads       how the simulated ad networks behave, e.g. "
           "fill=0.5,delay=2,video=15,outcome=skipped:\n"
           "              fill rate 0..1 (default 1), load delay and video length in seconds (1, 15),\n"
           "              and how full-screen ads end: player (wait for presses, the default), finished,\n"
           "              skipped or failed\n";
}

} // namespace app
