// Kills a process that hammers the store at random moments and checks what survives on disk.

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/prefs/PrefsTestSupport.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using platform::LogLevel;
using platform::PreferenceStore;
using platform::ScopedLogCapture;
using namespace prefs_test;
using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC: one clock for parent and child

constexpr int keyCount = 64;
constexpr auto survivalAge = std::chrono::seconds(1);

/// "Every value up to `n` has been set" as of `at` (nanoseconds on the monotonic clock).
struct Report {
    std::int64_t n;
    std::int64_t at;
};

std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::string keyName(int slot) {
    return "k" + std::to_string(slot);
}

/// The child: writes as fast as it can until killed. Never returns.
[[noreturn]] void storm(const fs::path& file, int base, int reportFd) {
    platform::log::setSink([](LogLevel, std::string_view) {});
    std::array<std::string, keyCount> keys;
    for (int slot = 0; slot < keyCount; ++slot)
        keys[static_cast<std::size_t>(slot)] = keyName(slot);
    {
        PreferenceStore store({file});
        const auto started = Clock::now();
        auto lastReport = started;
        for (int n = base;; ++n) {
            store.setInt(keys[static_cast<std::size_t>(n % keyCount)], n);
            store.setInt("counter", n);
            const auto now = Clock::now();
            if (now - lastReport >= std::chrono::milliseconds(2)) {
                const Report report{n, nowNanos()};
                if (::write(reportFd, &report, sizeof report) != sizeof report) break;
                lastReport = now;
            }
            if (now - started > std::chrono::seconds(20)) break; // the parent is gone
        }
    }
    ::_exit(0);
}

struct Child {
    fs::path file;
    int base = 0;
    pid_t pid = -1;
    int reportFd = -1;
    Clock::time_point killAt;
    std::vector<Report> reports;
    std::string partial;
};

bool drain(Child& child) {
    char buffer[4096];
    const ssize_t got = ::read(child.reportFd, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    child.partial.append(buffer, static_cast<std::size_t>(got));
    std::size_t used = 0;
    for (; used + sizeof(Report) <= child.partial.size(); used += sizeof(Report)) {
        Report report{};
        std::memcpy(&report, child.partial.data() + used, sizeof report);
        child.reports.push_back(report);
    }
    child.partial.erase(0, used);
    return true;
}

/// Checks one killed child's folder: the file loads cleanly and holds every value set more than
/// `survivalAge` before the kill.
void verifyAfterKill(const Child& child, std::int64_t killedAt) {
    const std::int64_t cutoff = killedAt - std::chrono::nanoseconds(survivalAge).count();
    std::int64_t settled = -1;
    for (const Report& report : child.reports)
        if (report.at < cutoff) settled = std::max(settled, report.n);
    ASSERT_GE(settled, child.base) << "the child reported nothing older than the survival age";

    ScopedLogCapture log;
    PreferenceStore store({child.file});
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    EXPECT_EQ(temporaryFiles(child.file.parent_path()), std::vector<fs::path>{}) << "a kill's leftovers stay";
    EXPECT_GE(store.getInt("counter", -1), settled);
    for (int slot = 0; slot < keyCount; ++slot) {
        // The last value written to this key at or before `settled`.
        const std::int64_t last = settled - ((settled - slot) % keyCount + keyCount) % keyCount;
        if (last < child.base) continue;
        EXPECT_GE(store.getInt(keyName(slot), -1), last) << keyName(slot);
    }
}

TEST(PreferenceStoreCrash, KilledWritersLeaveAWholeFileWithEveryOldValue) {
    constexpr unsigned seed = 20261223;
    constexpr int rounds = 3;
    constexpr int parallel = 4;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killDelayMs(1200, 2000);
    std::vector<int> delays(rounds * parallel);
    std::ostringstream plan;
    plan << "seed " << seed << ", kill delays (ms):";
    for (int& delay : delays)
        plan << ' ' << (delay = killDelayMs(random));
    SCOPED_TRACE(plan.str());

    std::vector<TempFolder> folders(parallel);
    for (int round = 0; round < rounds; ++round) {
        std::vector<Child> children(parallel);
        for (int c = 0; c < parallel; ++c) {
            Child& child = children[static_cast<std::size_t>(c)];
            child.file = folders[static_cast<std::size_t>(c)].file();
            // Each round starts above everything before it, so a stale value from an earlier round
            // cannot pass for a new one. Rounds reuse the folders: later children load what a kill left.
            child.base = (round + 1) * 100'000'000;
            const int delayIndex = round * parallel + c;
            const int delay = delays[static_cast<std::size_t>(delayIndex)];
            SCOPED_TRACE("round " + std::to_string(round) + " child " + std::to_string(c) + " delay " +
                         std::to_string(delay));
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(fds[0]);
                storm(child.file, child.base, fds[1]);
            }
            ::close(fds[1]);
            child.pid = pid;
            child.reportFd = fds[0];
            child.killAt = Clock::now() + std::chrono::milliseconds(delay);
        }

        std::vector<std::int64_t> killedAt(parallel, 0);
        int alive = parallel;
        while (alive > 0) {
            std::vector<pollfd> watched;
            Clock::time_point nextKill = Clock::time_point::max();
            for (const Child& child : children)
                if (child.pid > 0) {
                    watched.push_back({child.reportFd, POLLIN, 0});
                    nextKill = std::min(nextKill, child.killAt);
                }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextKill - Clock::now());
            ::poll(watched.data(), watched.size(), static_cast<int>(std::max<std::int64_t>(0, wait.count())));
            for (std::size_t c = 0; c < children.size(); ++c) {
                Child& child = children[c];
                if (child.pid <= 0) continue;
                for (const pollfd& p : watched)
                    if (p.fd == child.reportFd && (p.revents & POLLIN)) drain(child);
                if (Clock::now() < child.killAt) continue;
                killedAt[c] = nowNanos();
                ::kill(child.pid, SIGKILL);
                int status = 0;
                ::waitpid(child.pid, &status, 0);
                while (drain(child)) {
                }
                ::close(child.reportFd);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early";
                child.pid = -1;
                --alive;
            }
        }
        for (std::size_t c = 0; c < children.size(); ++c) {
            SCOPED_TRACE("round " + std::to_string(round) + " child " + std::to_string(c));
            verifyAfterKill(children[c], killedAt[c]);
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
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        {
            PreferenceStore store({folder.file()});
            store.setString("Notes", std::string(60'000, 'n'));
            store.setInt("PlayerCoins", 999);
            store.waitForWrites();
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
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
