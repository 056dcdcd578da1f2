// The program of scripts/crashtest: kills processes that write the store every frame with SIGKILL
// at random moments, KILLS times, and checks after every kill what the next start of the game
// would find: the save loads cleanly, it and its last good copy are whole, at most a second of
// writes is lost and nothing older is.
//
//   prefs-crashtest [KILLS] [--parallel N] [--seed N] [--folder DIR]

#include "tests/platform/prefs/KilledWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace prefs_test;
using namespace std::chrono_literals;

/// A 1000-frames-a-second game: far more writes than a phone makes, every one of them reported.
constexpr auto framePeriod = 1ms;
/// Kills land anywhere from the start of the process (while the store loads) to twice the
/// survival age into its writing.
constexpr int longestKillDelayMs = 2000;
/// Room above a killed writer's last report for values it set without reporting them.
constexpr std::int64_t unreportedRoom = 1000;

struct Options {
    long kills = 10'000;
    int parallel = 8;
    unsigned seed = std::random_device{}();
    fs::path folder; ///< empty: a fresh temporary folder, removed when every kill passed
};

void usage() {
    std::cerr << "usage: prefs-crashtest [KILLS] [--parallel N] [--seed N] [--folder DIR]\n"
                 "  KILLS        how many writers to kill (default 10000)\n"
                 "  --parallel N writers running at once (default 8)\n"
                 "  --seed N     the seed of the kill moments (default: a random one, printed)\n"
                 "  --folder DIR where the writers' saves go (default: a temporary folder)\n";
}

template <typename Number>
std::optional<Number> positive(std::string_view text) {
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    bool killsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help" || argument == "-h") return std::nullopt;
        if (argument == "--parallel" && hasValue) {
            const auto parallel = positive<int>(argv[++i]);
            if (!parallel || *parallel > 256) return std::cerr << "--parallel takes 1 to 256\n", std::nullopt;
            options.parallel = *parallel;
        } else if (argument == "--seed" && hasValue) {
            std::string_view text = argv[++i];
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (ec != std::errc{} || end != text.data() + text.size())
                return std::cerr << "--seed takes a whole number\n", std::nullopt;
        } else if (argument == "--folder" && hasValue) {
            options.folder = argv[++i];
        } else if (!killsGiven && !argument.starts_with("-")) {
            const auto kills = positive<long>(argument);
            if (!kills) return std::cerr << "KILLS must be a whole number above 0\n", std::nullopt;
            options.kills = *kills;
            killsGiven = true;
        } else {
            return std::cerr << "unknown argument " << argument << "\n", std::nullopt;
        }
    }
    return options;
}

std::string duration(std::chrono::nanoseconds time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    std::ostringstream text;
    if (seconds >= 60) text << seconds / 60 << " min ";
    text << seconds % 60 << " s";
    return text.str();
}

long milliseconds(std::chrono::nanoseconds time) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count());
}

/// What the checks know of one writer's folder across the writers killed in it: each one loads
/// what the last kill left.
struct Slot {
    int delayMs = 0;
    std::int64_t counter = -1; ///< as the last check found them
    std::array<std::int64_t, keyCount> values{};
};

struct Tally {
    long kills = 0;
    long duringWrite = 0;
    long torn = 0;
    long failures = 0;
    std::chrono::nanoseconds longestLoss[2]{}; ///< writing behind, saving every frame
};

/// Every way the kill's aftermath falls short, one line each.
std::vector<std::string> faultsOf(const Writer& writer, const Slot& slot, const Aftermath& after) {
    std::vector<std::string> faults;
    if (!writer.endedByKill) faults.push_back("the writer ended before its kill");
    if (after.torn) faults.push_back("a torn file");
    if (!after.loadWarnings.empty()) faults.push_back("loading warned: " + after.loadWarnings);
    if (!after.leftovers.empty()) faults.push_back("temporary files stayed after the load");
    if (after.counter < after.settled)
        faults.push_back("lost more than a second: counter " + std::to_string(after.counter) +
                         ", set a second before the kill " + std::to_string(after.settled));
    if (!after.staleKeys.empty()) {
        std::string keys;
        for (const std::string& key : after.staleKeys)
            keys += (keys.empty() ? "" : " ") + key;
        faults.push_back("keys that lost their value of a second before the kill: " + keys);
    }
    bool olderLost = after.counter < slot.counter;
    for (std::size_t i = 0; i < after.values.size(); ++i)
        olderLost = olderLost || after.values[i] < slot.values[i];
    if (olderLost) faults.push_back("values that were on disk before the writer started are gone");
    return faults;
}

void launch(Writer& writer, Slot& slot, std::mt19937& random) {
    std::uniform_int_distribution<int> delayMs(0, longestKillDelayMs);
    std::int64_t highest = std::max(slot.counter, static_cast<std::int64_t>(writer.base));
    for (const Report& report : writer.reports)
        highest = std::max(highest, report.n);
    std::int64_t base = highest + unreportedRoom;
    if (base > std::numeric_limits<int>::max() / 2) {
        // Counted so far up that the values could overflow: this folder starts over, empty.
        std::error_code ec;
        fs::remove_all(writer.file.parent_path(), ec);
        fs::create_directories(writer.file.parent_path(), ec);
        slot.counter = -1;
        slot.values.fill(-1);
        base = unreportedRoom;
    }
    writer.base = static_cast<int>(base);
    slot.delayMs = delayMs(random);
    writer.killAt = Clock::now() + std::chrono::milliseconds(slot.delayMs);
    if (!start(writer)) {
        std::perror("prefs-crashtest: cannot start a writer");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        usage();
        return 2;
    }
    const Options& options = *parsed;
    fs::path root = options.folder;
    if (root.empty()) {
        std::string pattern = (fs::temp_directory_path() / "zs-crashtest-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("prefs-crashtest: cannot make a temporary folder");
            return 1;
        }
        root = pattern;
    }
    std::cout << "Killing " << options.kills << " writers, " << options.parallel << " at a time, seed "
              << options.seed << ", in " << root.string() << std::endl;

    std::mt19937 random(options.seed);
    std::vector<Writer> writers(static_cast<std::size_t>(std::min<long>(options.parallel, options.kills)));
    std::vector<Slot> slots(writers.size());
    for (std::size_t i = 0; i < writers.size(); ++i) {
        Writer& writer = writers[i];
        slots[i].values.fill(-1);
        writer.file = root / ("writer-" + std::to_string(i)) / "prefs.json";
        // Half the writers leave the timing to the store's writing behind, as play does; the other
        // half also save every frame, so that kills often land in the middle of a write.
        writer.pace = {std::chrono::duration_cast<std::chrono::microseconds>(framePeriod), i % 2 == 1};
        std::error_code ec;
        fs::create_directories(writer.file.parent_path(), ec);
        if (ec) {
            std::cerr << "prefs-crashtest: cannot make " << writer.file.parent_path() << ": " << ec.message()
                      << "\n";
            return 1;
        }
        launch(writer, slots[i], random);
    }

    const auto started = Clock::now();
    auto lastProgress = started;
    Tally tally;
    long launched = static_cast<long>(writers.size());
    while (std::any_of(writers.begin(), writers.end(), [](const Writer& writer) { return writer.pid > 0; })) {
        const std::size_t killed = killNext(writers);
        Writer& writer = writers[killed];
        Slot& slot = slots[killed];
        const Aftermath after = inspect(writer);
        ++tally.kills;
        tally.duringWrite += after.duringWrite ? 1 : 0;
        tally.torn += after.torn ? 1 : 0;
        std::chrono::nanoseconds& longest = tally.longestLoss[writer.pace.saveEveryFrame ? 1 : 0];
        longest = std::max(longest, after.loss);
        const std::vector<std::string> faults = faultsOf(writer, slot, after);
        if (!faults.empty()) {
            ++tally.failures;
            if (tally.failures <= 10) {
                std::cout << "kill " << tally.kills << " (writer " << killed << ", " << slot.delayMs
                          << " ms after its start):\n";
                for (const std::string& fault : faults)
                    std::cout << "  " << fault << "\n";
            }
        }
        slot.counter = std::max(slot.counter, after.counter);
        for (std::size_t k = 0; k < slot.values.size(); ++k)
            slot.values[k] = std::max(slot.values[k], after.values[k]);

        if (launched < options.kills) {
            launch(writer, slot, random);
            ++launched;
        }
        if (Clock::now() - lastProgress >= 10s) {
            lastProgress = Clock::now();
            std::cout << "  " << tally.kills << " kills, " << tally.failures << " failed, "
                      << duration(lastProgress - started) << std::endl;
        }
    }

    const auto taken = Clock::now() - started;
    std::cout << "Kills: " << tally.kills << " in " << duration(taken) << " (" << writers.size()
              << " writers at a time, seed " << options.seed << ")\n"
              << "Kills in the middle of a write: " << tally.duringWrite << "\n"
              << "Longest loss: " << milliseconds(tally.longestLoss[0]) << " ms writing behind, "
              << milliseconds(tally.longestLoss[1]) << " ms saving every frame (limit "
              << milliseconds(survivalAge) << " ms)\n"
              << "Torn files: " << tally.torn << "\n"
              << "Failed kills: " << tally.failures << std::endl;
    if (tally.failures > 0) {
        std::cout << "The saves are kept in " << root.string() << "\n";
        return 1;
    }
    if (options.folder.empty()) {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    return 0;
}
