// Kills a process that hammers the store at random moments and checks what survives on disk.

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/prefs/KilledWriter.h"
#include "tests/platform/prefs/PrefsTestSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using platform::LogLevel;
using platform::PreferenceStore;
using platform::ScopedLogCapture;
using namespace prefs_test;

TEST(PreferenceStoreCrash, KilledWritersLeaveAWholeFileWithEveryOldValue) {
    constexpr unsigned seed = 20261223;
    // The round number sets each child's base, (round + 1) * 100'000'000, which has to fit an int:
    // three rounds end at 300'000'000, while a 22nd would need 2'200'000'000 and overflow.
    constexpr int rounds = 3;
    constexpr int parallel = 4;
    std::mt19937 random(seed);
    // Even the shortest delay is longer than the survival age of one second, which leaves a child
    // about 200 ms or more to load and send reports that are old enough by its kill. The check of
    // settled below needs at least one of them.
    std::uniform_int_distribution<int> killDelayMs(1200, 2000);
    std::vector<int> delays(rounds * parallel);
    std::ostringstream plan;
    plan << "seed " << seed << ", kill delays (ms):";
    for (int& delay : delays)
        plan << ' ' << (delay = killDelayMs(random));
    SCOPED_TRACE(plan.str());

    std::vector<TempFolder> folders(parallel);
    for (int round = 0; round < rounds; ++round) {
        std::vector<Writer> children(parallel);
        for (int c = 0; c < parallel; ++c) {
            Writer& child = children[static_cast<std::size_t>(c)];
            child.file = folders[static_cast<std::size_t>(c)].file();
            // Each round starts above everything before it, so a stale value from an earlier round
            // cannot pass for a new one. Rounds reuse the folders: later children load what a kill left.
            child.base = (round + 1) * 100'000'000;
            // The delays lie round after round in one list: round 2, child 1 takes entry 2 * 4 + 1
            // = 9.
            const int delayIndex = round * parallel + c;
            const int delay = delays[static_cast<std::size_t>(delayIndex)];
            SCOPED_TRACE("round " + std::to_string(round) + " child " + std::to_string(c) + " delay " +
                         std::to_string(delay));
            child.killAt = Clock::now() + std::chrono::milliseconds(delay);
            ASSERT_TRUE(start(child));
        }
        // killNext picks the child whose time comes first, whatever c is. All four are dead before
        // the checks begin, so a failed assertion there leaves none of them running.
        for (int c = 0; c < parallel; ++c)
            EXPECT_TRUE(children[killNext(children)].endedByKill) << "child ended early";

        for (std::size_t c = 0; c < children.size(); ++c) {
            SCOPED_TRACE("round " + std::to_string(round) + " child " + std::to_string(c));
            const Writer& child = children[c];
            const Aftermath after = inspect(child);
            ASSERT_GE(after.settled, child.base) << "the child reported nothing older than the survival age";
            EXPECT_EQ(after.loadWarnings, "");
            EXPECT_EQ(after.leftovers, std::vector<fs::path>{}) << "a kill's leftovers stay";
            EXPECT_GE(after.counter, after.settled);
            EXPECT_EQ(after.staleKeys, std::vector<std::string>{});
        }
    }
}

TEST(PreferenceStoreCrash, AWriteCutShortByAFullDiskLeavesThePreviousFileWhole) {
    TempFolder folder;
    {
        PreferenceStore store({folder.file()});
        store.setInt("PlayerCoins", 150);
        store.setString("CurrentWeapon", "MP5");
    }
    // A child whose files may not grow past 4 KiB stands in for a full disk; it must not touch the
    // limits of the test process itself.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        platform::log::setSink([](LogLevel, std::string_view) {});
        // Growing a file past the limit raises SIGXFSZ, which ends a process by default. With the
        // signal ignored the write fails with an error instead, as it would on a full disk, and
        // the child lives on.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        {
            PreferenceStore store({folder.file()});
            store.setString("Notes", std::string(60'000, 'n'));
            // Set after the note, so a save that holds 999 also holds the note's 60'000
            // characters, nearly fifteen times the limit, and cannot fit.
            store.setInt("PlayerCoins", 999);
            store.waitForWrites();
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A normal exit shows only that the child outlived its failed write; what that write did to
    // the file is judged by loading it below.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ScopedLogCapture log;
    PreferenceStore store({folder.file()});
    EXPECT_EQ(store.getInt("PlayerCoins"), 150);
    EXPECT_EQ(store.getString("CurrentWeapon"), "MP5");
    EXPECT_FALSE(store.hasKey("Notes"));
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<fs::path>{})
        << "a failed write left its temporary file";
}

} // namespace
