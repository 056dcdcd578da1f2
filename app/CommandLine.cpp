/*
 * Turns the command line into LaunchOptions or into one error message for the user.
 * parseCommandLine walks the arguments once, checking values with parseWhole, parseAmount or
 * parseAdSimulation as they are read, and stops at the first mistake. Only after the walk does
 * conflicts look at the options together, because they may come in any order; the scene name of a
 * level and the fresh save are derived after that. When an error is set the options may be half
 * filled, so the caller has to look at it before using them.
 */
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
    // The bounds are inclusive. from_chars takes no leading space and no plus sign, and the test
    // of stop against end refuses trailing text: 12x stops at the x. An empty text fails too, and
    // so does -1 for an unsigned type.
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

// Builds the message from the bounds it is given, such as: a whole number from 1 to 20.
template <class Number>
std::string rangeText(Number lowest, Number highest) {
    return "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// A plain decimal of 0 or more, finite.
std::optional<float> parseAmount(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent, so 1e3 stops at the e and is refused. inf and nan do
    // parse, which is why the value is tested for being finite.
    const auto [stop, failure] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (failure != std::errc() || stop != end || !std::isfinite(value) || value < 0.0f) return std::nullopt;
    return value;
}

// "fill=0.5,delay=2,video=15,outcome=skipped": any of the four, in any order. Empty when understood.
std::string parseAdSimulation(std::string_view text, platform::AdSimulation& ads) {
    const std::string expected =
        "--ads takes fill=RATE,delay=SECONDS,video=SECONDS,outcome=player|finished|skipped|failed";
    // For fill=0.5,delay=2 the first pass cuts at the comma, handles fill=0.5 and leaves delay=2;
    // the second finds no comma and leaves nothing, which ends the loop. An empty text changes
    // nothing, a name given twice keeps its last value, and settings read before a mistake stay in
    // ads.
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
        // Checked before the number is read, so a misspelt name is reported as such; the last
        // branch below can then take the name to be video.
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

// The highest number --level takes. The usage text spells out 20 by itself and has to change along
// with it.
constexpr int kLevels = 20;

// Options that cannot go together; empty when they can.
std::string conflicts(const LaunchOptions& options) {
    // Either form of --level. The rules below return at the first one broken, so their order
    // decides which message the user sees.
    const bool level = options.level > 0 || options.allLevels;
    if (options.map && !options.scene.empty())
        return "--map plays its own level: give --map or --scene, not both";
    if (level && (options.map || !options.scene.empty()))
        return "--level plays a level of the game: give --level, --scene or --map, not two";
    if (options.allLevels && !options.bot) return "--level all is for the bot: add --bot";
    if (options.bot && !level && !options.map)
        return "--bot plays a level: add --level N (or all) or --map FILE";
    // Compared with 1, the default: --runs 1 looks the same as no --runs and passes without --bot.
    if ((options.runs > 1 || options.skill == "both") && !options.bot)
        return "--runs and --skill both are for the bot: add --bot";
    if (options.record && options.replay) return "give --record or --replay, not both";
    if (options.record && !options.bot) return "--record keeps a run of the bot: add --bot";
    if (options.record && (options.runs > 1 || options.allLevels || options.skill == "both"))
        return "--record keeps one run: give one level, one skill and no --runs";
    if (options.replay && (options.bot || level || options.map || !options.scene.empty()))
        return "--replay plays what the file holds: give no --bot, --level, --scene or --map with it";
    if (options.soakMinutes > 0.0 &&
        (options.bot || options.replay || options.record || level || options.map))
        return "--soak plays every level itself: give it alone (with --seed)";
    return {};
}

} // namespace

// The arguments must not include the program's name: the first one is read as an option, and
// anything unrecognised is an error. An empty list is accepted and leaves the defaults.
ParseResult parseCommandLine(std::span<const char* const> arguments) {
    ParseResult result;
    LaunchOptions& options = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a mistake elsewhere on the line still sets the error.
            options.help = true;
            continue;
        }
        // These two take no value, so they must be dealt with before the next argument is
        // consumed.
        if (argument == "--bot" || argument == "--result-line") {
            (argument == "--bot" ? options.bot : options.resultLine) = true;
            continue;
        }
        // Unknown names are refused before a value is asked for, so a misspelt last option is not
        // reported as lacking one. A new option with a value needs its name here and a branch
        // below; without the branch its value would end up as the scene name.
        if (argument != "--data-dir" && argument != "--seed" && argument != "--frames" &&
            argument != "--scene" && argument != "--map" && argument != "--ads" && argument != "--level" &&
            argument != "--runs" && argument != "--skill" && argument != "--jobs" && argument != "--record" &&
            argument != "--replay" && argument != "--soak" && argument != "--screenshot") {
            result.error = "unknown option \"" + std::string(argument) + "\"";
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = "option " + std::string(argument) + " needs a value";
            return result;
        }
        // Takes whatever follows, even if it looks like an option: --scene --bot sets the scene to
        // --bot. The increment steps over the value so that it is not read as an option itself.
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
            // Read as 64 bits but bounded by the largest int, so the cast below loses nothing:
            // 2147483647 passes and 2147483648 is refused.
            const auto frames = parseWhole<std::int64_t>(value, 0, maxFrames);
            if (!frames) {
                result.error = "--frames needs " + rangeText<std::int64_t>(0, maxFrames) + ", not \"" +
                               std::string(value) + "\"";
                return result;
            }
            options.frames = static_cast<int>(*frames);
            options.framesGiven = true;
        } else if (argument == "--screenshot") {
            if (value.empty()) {
                result.error = "--screenshot needs a file name";
                return result;
            }
            options.screenshot = std::filesystem::path(value);
        } else if (argument == "--map") {
            if (value.empty()) {
                result.error = "--map needs a map file";
                return result;
            }
            options.map = std::filesystem::path(value);
        } else if (argument == "--ads") {
            result.error = parseAdSimulation(value, options.ads);
            if (!result.error.empty()) return result;
        } else if (argument == "--level") {
            if (value == "all") {
                options.allLevels = true;
                continue;
            }
            // 0 is refused because it stands for no level given.
            const auto level = parseWhole<int>(value, 1, kLevels);
            if (!level) {
                result.error = "--level needs " + rangeText<int>(1, kLevels) + " or all, not \"" +
                               std::string(value) + "\"";
                return result;
            }
            options.level = *level;
        } else if (argument == "--runs" || argument == "--jobs") {
            const bool runs = argument == "--runs";
            // The bounds differ: at least one run is needed, while 0 jobs means one per core.
            const auto count = parseWhole<int>(value, runs ? 1 : 0, runs ? maxRuns : 1024);
            if (!count) {
                result.error = std::string(argument) + " needs " +
                               (runs ? rangeText<int>(1, maxRuns) : rangeText<int>(0, 1024)) + ", not \"" +
                               std::string(value) + "\"";
                return result;
            }
            (runs ? options.runs : options.jobs) = *count;
        } else if (argument == "--skill") {
            // playBotRun relies on this check when it looks the skill up by name.
            if (value != "new" && value != "practised" && value != "both") {
                result.error = "--skill is new, practised or both, not \"" + std::string(value) + "\"";
                return result;
            }
            options.skill = std::string(value);
        } else if (argument == "--record" || argument == "--replay") {
            if (value.empty()) {
                result.error = std::string(argument) + " needs a file";
                return result;
            }
            (argument == "--record" ? options.record : options.replay) = std::filesystem::path(value);
        } else if (argument == "--soak") {
            const std::optional<float> minutes = parseAmount(value);
            // parseAmount accepts 0, but 0 minutes is how LaunchOptions says that no soak was
            // asked for. Fractions are accepted: 0.5 is 30 seconds.
            if (!minutes || *minutes <= 0.0f || *minutes > 100000.0f) {
                result.error = "--soak needs a number of minutes above 0, not \"" + std::string(value) + "\"";
                return result;
            }
            options.soakMinutes = *minutes;
        } else {
            // Only --scene is left here. The name is not checked, and an empty one equals giving
            // none.
            options.scene = std::string(value);
        }
    }
    result.error = conflicts(options);
    // Done after conflicts, which would otherwise see a scene next to the level and refuse the
    // pair. --level 3 becomes the scene named Level 3.
    if (result.error.empty() && options.level > 0) options.scene = "Level " + std::to_string(options.level);
    // The bot, a replay and the soak never touch the player's own save.
    options.freshSave = options.bot || options.replay || options.soakMinutes > 0.0;
    return result;
}

// The defaults quoted here, such as 600 frames and the practised skill, repeat those of
// LaunchOptions and must be kept in step. --result-line is not listed; balance runs pass it to
// their child processes.
std::string usage(const std::string& program) {
    return "usage: " + program +
           " [--data-dir FOLDER] [--seed N] [--frames N] [--scene NAME] [--map FILE] [--ads SETTINGS]\n"
           "       [--level N|all] [--bot] [--skill new|practised|both] [--runs M] [--jobs N]\n"
           "       [--record FILE] [--replay FILE] [--soak MINUTES] [--screenshot FILE]\n"
           "  --data-dir  folder of the saved preferences (default: $ZOMBIE_SIEGE_DATA_DIR,\n"
           "              else $XDG_DATA_HOME/zombie-siege, else ~/.local/share/zombie-siege)\n"
           "  --seed      seed of the random source (headless runs are repeatable)\n"
           "  --frames    frames to run, 1/60 s each (headless: default 600; the window runs\n"
           "              until it is closed)\n"
           "  --scene     scene to start in (default: the first of the build list)\n"
           "  --map       level map file to play directly, in place of the level of its name\n"
           "  --ads       how the simulated ad networks behave, e.g. "
           "fill=0.5,delay=2,video=15,outcome=skipped:\n"
           "              fill rate 0..1 (default 1), load delay and video length in seconds (1, 15),\n"
           "              and how full-screen ads end: player (wait for presses, the default), finished,\n"
           "              skipped or failed\n"
           "  --level     play \"Level N\" (1 to 20); all: every level, for the bot\n"
           "  --bot       the bot plays the level, on a fresh save kept in memory, until it is won or lost\n"
           "  --skill     the bot's skill: new or practised (default), or both\n"
           "  --runs      balance runs: M runs of each level with the seeds from --seed on, spread over\n"
           "              the cores in processes of their own; reports each level's figures\n"
           "  --jobs      how many runs at once (default: one per core)\n"
           "  --record    write the run to FILE: the seed, the build list and every frame's controls\n"
           "  --replay    play FILE back and check the game's state every 60 frames\n"
           "  --soak      play random input and the bot over every level for MINUTES, checking the\n"
           "              game's invariants every frame\n"

           "  --screenshot  window: write the last frame as a PNG and quit (after --frames N,\n"
           "              else after the first frame); F12 in the window writes one too\n";
}

} // namespace app
