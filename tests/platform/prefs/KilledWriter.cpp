/*
 * Runs writers as child processes, kills them at set moments and works out what their saves still
 * hold. start forks a child into storm, which sets rising numbers in a store and reports them with
 * their times through a pipe. killNext collects the reports of all running writers and kills the
 * one that is due, and inspect compares its reports with the values a fresh store loads. The
 * Writer carries the state between these steps, so inspect has to come after the kill and before
 * the next start, which clears the reports.
 */
#include "tests/platform/prefs/KilledWriter.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace prefs_test {
namespace {

using platform::LogLevel;
using platform::PreferenceStore;
namespace prefs = platform::prefs;

/// The child: writes every frame until killed. Never returns.
[[noreturn]] void storm(const fs::path& file, int base, Pace pace, int reportFd) {
    platform::log::setSink([](LogLevel, std::string_view) {});
    std::array<std::string, keyCount> keys;
    for (int slot = 0; slot < keyCount; ++slot)
        keys[static_cast<std::size_t>(slot)] = keyName(slot);
    auto report = [reportFd](std::int64_t n) {
        const Report sent{n, nowNanos()};
        return ::write(reportFd, &sent, sizeof sent) == sizeof sent;
    };
    {
        PreferenceStore store({file});
        const auto started = Clock::now();
        // Nothing of this writer is set yet: what the kill loses is counted from here.
        if (report(base - 1)) {
            auto lastReport = started;
            auto nextFrame = started;
            for (int n = base;; ++n) {
                // Both values are set before n is reported, so a report proves that the store was
                // given them. The reverse does not hold: a kill can leave numbers on disk that
                // were never reported.
                store.setInt(keys[static_cast<std::size_t>(n % keyCount)], n);
                store.setInt("counter", n);
                if (pace.saveEveryFrame) store.save();
                const auto now = Clock::now();
                // With a frame period every frame is reported. Without one the loop runs flat out,
                // and a report at most every 2 ms keeps the pipe from filling up.
                if (pace.framePeriod.count() > 0 || now - lastReport >= std::chrono::milliseconds(2)) {
                    if (!report(n)) break;
                    lastReport = now;
                }
                if (now - started > std::chrono::seconds(20)) break; // the parent is gone
                if (pace.framePeriod.count() > 0) {
                    // Counted from the last planned frame and not from now, so after a slow frame
                    // the next ones come sooner and the average rate holds.
                    nextFrame += pace.framePeriod;
                    std::this_thread::sleep_until(nextFrame);
                }
            }
        }
    }
    ::_exit(0);
}

/// Reads what the child has sent; false once it has nothing more to give.
bool drain(Writer& writer) {
    char buffer[4096];
    const ssize_t got = ::read(writer.reportFd, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    writer.partial.append(buffer, static_cast<std::size_t>(got));
    // A read can end in the middle of a report. Only whole ones are taken, and the rest waits in
    // partial for the next read.
    std::size_t used = 0;
    for (; used + sizeof(Report) <= writer.partial.size(); used += sizeof(Report)) {
        Report report{};
        std::memcpy(&report, writer.partial.data() + used, sizeof report);
        writer.reports.push_back(report);
    }
    writer.partial.erase(0, used);
    return true;
}

void kill(Writer& writer) {
    // Taken before the signal, so a report counted as older than the survival age really had at
    // least that long before the child died.
    writer.killedAt = nowNanos();
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    ::waitpid(writer.pid, &status, 0);
    // Fetches what was still in the pipe. The loop ends because the dead child held the only write
    // end: start closes the parent's copy before another child is forked.
    while (drain(writer)) {
    }
    ::close(writer.reportFd);
    writer.endedByKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    writer.pid = -1;
    writer.reportFd = -1;
}

/// There, but no whole save: what a write cut short by the kill would leave.
bool torn(const fs::path& file) {
    const prefs::ReadResult read = prefs::readFile(file);
    if (read.status == prefs::ReadResult::Status::Missing) return false;
    return read.status != prefs::ReadResult::Status::Ok || prefs::decode(read.text).fatal.has_value();
}

} // namespace

std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::string keyName(int slot) {
    return "k" + std::to_string(slot);
}

std::vector<fs::path> temporaryFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind("prefs.json.tmp", 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

bool start(Writer& writer) {
    writer.reports.clear();
    writer.partial.clear();
    writer.killedAt = 0;
    writer.endedByKill = false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        storm(writer.file, writer.base, writer.pace, fds[1]);
    }
    ::close(fds[1]);
    writer.pid = pid;
    writer.reportFd = fds[0];
    return true;
}

std::size_t killNext(std::vector<Writer>& writers) {
    // At least one writer must be running, or there is no kill to wait for and the loop never
    // returns.
    for (;;) {
        std::vector<pollfd> watched;
        Clock::time_point nextKill = Clock::time_point::max();
        for (const Writer& writer : writers)
            if (writer.pid > 0) {
                watched.push_back({writer.reportFd, POLLIN, 0});
                nextKill = std::min(nextKill, writer.killAt);
            }
        // A kill time already past gives a negative wait, which poll would take as forever, hence
        // the floor of 0. Parts of a millisecond are cut off, so poll may return early and the
        // loop goes round again until the time has come.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextKill - Clock::now());
        ::poll(watched.data(), watched.size(), static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        for (Writer& writer : writers) {
            if (writer.pid <= 0) continue;
            for (const pollfd& p : watched)
                if (p.fd == writer.reportFd && (p.revents & POLLIN)) drain(writer);
        }
        const auto now = Clock::now();
        for (std::size_t i = 0; i < writers.size(); ++i)
            if (writers[i].pid > 0 && writers[i].killAt == nextKill && now >= nextKill) {
                kill(writers[i]);
                return i;
            }
    }
}

Aftermath inspect(const Writer& writer) {
    Aftermath after;
    const std::int64_t cutoff = writer.killedAt - std::chrono::nanoseconds(survivalAge).count();
    for (const Report& report : writer.reports)
        if (report.at < cutoff) after.settled = std::max(after.settled, report.n);

    // The folder and both files are examined before the store opens, since loading is expected to
    // clear the leftovers and would hide what the kill left.
    const fs::path folder = writer.file.parent_path();
    after.duringWrite = !temporaryFiles(folder).empty();
    after.torn = torn(writer.file) || torn(PreferenceStore::backupFile(writer.file));
    {
        platform::ScopedLogCapture log;
        PreferenceStore store({writer.file});
        if (log.contains("", LogLevel::Warning)) after.loadWarnings = log.text();
        after.leftovers = temporaryFiles(folder);
        after.counter = store.getInt("counter", -1);
        for (int slot = 0; slot < keyCount; ++slot)
            after.values[static_cast<std::size_t>(slot)] = store.getInt(keyName(slot), -1);
    }
    // With 10 keys, settled 1234 and slot 7, the remainder is 7 and last is 1227. Adding keyCount
    // keeps the remainder from being negative when slot is larger than settled.
    for (int slot = 0; slot < keyCount; ++slot) {
        // The last value written to this key at or before `settled`.
        const std::int64_t last = after.settled - ((after.settled - slot) % keyCount + keyCount) % keyCount;
        // A last below base means this writer had not yet set the key by then, so nothing is asked
        // of it. A higher value is fine: a later write survived too.
        if (last >= writer.base && after.values[static_cast<std::size_t>(slot)] < last)
            after.staleKeys.push_back(keyName(slot));
    }

    // Values come in order, so the newest report the file still covers bounds what was lost.
    const std::int64_t kept = std::max<std::int64_t>(after.counter, writer.base - 1);
    const Report* covered = nullptr;
    // Reports arrive in rising order, so the last match is the newest. If it was sent at 4700 ms
    // and the kill came at 5000 ms, the loss is 300 ms.
    for (const Report& report : writer.reports)
        if (report.n <= kept) covered = &report;
    if (!writer.reports.empty()) {
        if (covered == nullptr) covered = &writer.reports.front();
        after.loss = std::chrono::nanoseconds(std::max<std::int64_t>(0, writer.killedAt - covered->at));
    }
    return after;
}

} // namespace prefs_test
