/*
 * Runs writeAll against scripted write calls instead of a real disk, and checks its return value,
 * how often it asked and which bytes arrived. The fakes capture nothing and keep their count and
 * bytes in the global `disk`, so the loop has to reset it before each case.
 */
#include "platform/prefs/PrefsFile.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::prefs::writeAll;
using platform::prefs::WriteCall;

/// What the fake disks below were asked and took.
struct FakeDisk {
    int calls = 0;
    std::string taken;
};
FakeDisk disk;

ssize_t take(const void* data, std::size_t size) {
    disk.taken.append(static_cast<const char*>(data), size);
    return static_cast<ssize_t>(size);
}

TEST(PrefsFileWriteAll, EveryWayADiskAnswersEndsInTheWholeFileOrAReportedFailure) {
    struct Case {
        const char* what;
        WriteCall write;
        int error; ///< 0: everything was taken
        int maxCalls;
    };
    const std::vector<Case> cases = {
        {"takes everything at once",
         [](int, const void* data, std::size_t size) { return ++disk.calls, take(data, size); }, 0, 1},
        {"takes one byte at a time",
         [](int, const void* data, std::size_t) { return ++disk.calls, take(data, 1); }, 0, 5},
        {"interrupted once",
         [](int, const void* data, std::size_t size) -> ssize_t {
             // The comma sets errno before -1 is returned. The second call then takes all five
             // bytes, hence the limit of 2.
             if (++disk.calls == 1) return errno = EINTR, -1;
             return take(data, size);
         },
         0, 2},
        {"full", [](int, const void*, std::size_t) -> ssize_t { return ++disk.calls, errno = ENOSPC, -1; },
         ENOSPC, 1},
        // Gives up after a while only so that a writer that keeps asking cannot hang this test.
        {"takes nothing and says nothing",
         [](int, const void*, std::size_t) -> ssize_t {
             // A write of zero bytes has to count as a failure at once: EIO after one call, not
             // the ENOSPC of call 1001.
             return ++disk.calls > 1000 ? (errno = ENOSPC, -1) : 0;
         },
         EIO, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        disk = {};
        // The fakes ignore the descriptor, so -1 will do.
        EXPECT_EQ(writeAll(-1, "12345", c.write), c.error);
        EXPECT_LE(disk.calls, c.maxCalls);
        if (c.error == 0) {
            EXPECT_EQ(disk.taken, "12345");
        }
    }
}

} // namespace
