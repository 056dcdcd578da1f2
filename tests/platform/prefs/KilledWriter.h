#pragma once
// Shared by the crash test and the crash-test program of scripts/crashtest: child processes that
// write the store every frame until they are killed with SIGKILL, and the look at what each kill
// left on disk. Free of GoogleTest, so the program can use it too.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace prefs_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC: one clock for parent and child

/// The writers cycle their values through this many keys beside "counter".
inline constexpr int keyCount = 64;
/// The store promises that a value set this long before a kill is on disk.
inline constexpr auto survivalAge = std::chrono::seconds(1);

std::int64_t nowNanos();
std::string keyName(int slot);

/// Temporary files of writes of `prefs.json` in `folder`, sorted.
std::vector<fs::path> temporaryFiles(const fs::path& folder);

/// "Every value up to `n` has been set" as of `at` (nanoseconds on the monotonic clock).
struct Report {
    std::int64_t n;
    std::int64_t at;
};

/// How a writer's frames go.
struct Pace {
    /// Time from one frame to the next; zero: as fast as it can.
    std::chrono::microseconds framePeriod{0};
    /// Also asks for the write at once every frame, as a scene load does, so the store writes
    /// back to back and kills land in the middle of writes.
    bool saveEveryFrame = false;
};

/// A child process that sets "counter" and one of the `keyCount` keys to `base`, `base` + 1, ...
/// every frame, on the real store over `file`, until it is killed at `killAt`.
struct Writer {
    fs::path file;
    int base = 0;
    Pace pace;
    Clock::time_point killAt;

    pid_t pid = -1; ///< running while positive
    int reportFd = -1;
    std::vector<Report> reports;
    std::string partial; ///< bytes of a report still to come
    std::int64_t killedAt = 0;
    bool endedByKill = false; ///< false: the child ended before its kill
};

/// Forks the child of `writer`; false when the pipe or the fork fails.
bool start(Writer& writer);

/// Collects the reports of the running writers until the first of them is due, kills it, waits
/// for it and returns its index. At least one writer must be running.
std::size_t killNext(std::vector<Writer>& writers);

/// What a kill left in a writer's folder, as the next start of the game finds it.
struct Aftermath {
    /// Every value up to this one was set more than `survivalAge` before the kill (-1: none).
    std::int64_t settled = -1;
    /// A temporary file was there: the kill landed in the middle of a write.
    bool duringWrite = false;
    /// The file or its last good copy is there but is no whole save.
    bool torn = false;
    /// The warnings of loading the file (empty when it loaded cleanly).
    std::string loadWarnings;
    /// Temporary files still there after the load, which should have cleared them.
    std::vector<fs::path> leftovers;
    /// "counter" and the keys as loaded, -1 where absent.
    std::int64_t counter = -1;
    std::array<std::int64_t, keyCount> values{};
    /// Keys that hold something older than the last value the writer gave them up to `settled`.
    std::vector<std::string> staleKeys;
    /// At most this much of the writer's writing before the kill is missing from the file.
    std::chrono::nanoseconds loss{0};
};

/// Looks at the folder of `writer` after its kill: the raw files first, then a load by a new store.
Aftermath inspect(const Writer& writer);

} // namespace prefs_test
