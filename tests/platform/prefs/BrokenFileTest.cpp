/*
 * Plants damaged, missing, oversized, unreadable or unwritable preference files in temporary
 * folders, opens a PreferenceStore on them and checks what it loads, what it warns about and what
 * is left on disk. The usual path is to write the bytes, open a store under a log capture, let it
 * close, then compare the copies set aside with the original bytes and often start a second store
 * on the same path. The inner scopes matter, because closing the store must bring its pending
 * changes to disk before the files are looked at.
 */
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/prefs/PrefsTestSupport.h"

#include <sys/stat.h>

namespace {

using platform::LogLevel;
using platform::PreferenceStore;
using platform::ScopedLogCapture;
using namespace prefs_test;

/// The file a store of an earlier run would have written.
std::string fileHolding(std::vector<platform::prefs::Entry> entries) {
    // Failures are reported with EXPECT because an ASSERT needs a function that returns void.
    std::string error;
    std::string text = platform::prefs::encode(entries, error);
    EXPECT_FALSE(text.empty()) << error;
    return text;
}

const std::string goodText =
    fileHolding({{"PlayerCoins", 150}, {"SoundValue", 0.5f}, {"CurrentWeapon", std::string("MP5")}});
// The shared keys hold other values than in goodText and SoundValue is left out, so what a store
// returns tells which of the two files it was loaded from: 150 coins means the main file, 90 the
// copy.
const std::string backupText = fileHolding({{"PlayerCoins", 90}, {"CurrentWeapon", std::string("M4")}});

/// A folder with a main file (or whatever the test puts there) and optionally a last good copy.
class BrokenFileTest : public ::testing::Test {
protected:
    fs::path file() const { return folder.file(); }
    fs::path backup() const { return PreferenceStore::backupFile(folder.file()); }

    // SoundValue must be absent: finding it would mean that values from the main file had been
    // mixed into those of the copy.
    void expectBackupValues(const PreferenceStore& store) {
        EXPECT_EQ(store.getInt("PlayerCoins"), 90);
        EXPECT_EQ(store.getString("CurrentWeapon"), "M4");
        EXPECT_FALSE(store.hasKey("SoundValue"));
    }
    void expectEmpty(const PreferenceStore& store) {
        for (const char* key : {"PlayerCoins", "SoundValue", "CurrentWeapon"})
            EXPECT_FALSE(store.hasKey(key)) << key;
    }
    /// After starting from the last good copy the store puts a whole main file back by itself.
    void expectMainRestored() {
        // The values alone would not prove the repair, since a second fallback to the copy gives
        // the same 90 coins. The log check settles it, because a fallback comes with a warning.
        ScopedLogCapture log;
        PreferenceStore again({file()});
        expectBackupValues(again);
        EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    }

    TempFolder folder;
};

// ---- Files that cannot be used at all ------------------------------------------------------------

struct UnusableCase {
    const char* what;
    // A std::string and not a C string, since the garbage case holds zero bytes that would end a C
    // string early.
    std::string bytes;
    const char* fault; ///< a fragment the warning must hold
};

// The cases run from bytes that are no JSON, through JSON of the wrong shape, to files of another
// version or program. The deeply nested one has its fault inside a single entry, yet the whole
// file counts as unusable, unlike the shallow nested arrays among the bad entries further down. A
// parser that recursed without a limit could run out of stack on it.
std::vector<UnusableCase> unusableCases() {
    // The size is taken from the array, less one for the closing zero, so the zeros in the middle
    // stay part of the case.
    static constexpr char garbage[] = "\x89PNG\r\n\x1a\n\0\0\xff\xfe zombies";
    return {
        {"truncated", goodText.substr(0, goodText.size() / 2), "not valid JSON"},
        {"garbage bytes", std::string(garbage, sizeof garbage - 1), "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"array at the top", "[1, 2, 3]", "not an object"},
        {"number at the top", "42", "not an object"},
        {"no version", R"({"int": {"PlayerCoins": 5}})", "version"},
        {"a newer format version", R"({"version": 2, "int": {"PlayerCoins": 5}})", "version"},
        {"another program's file", R"({"format": "photo-album", "version": 1})", "format"},
        {"an entry nested 100,000 deep",
         R"({"version": 1, "int": {"Bad": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}}",
         "nested deeper"},
    };
}

TEST_F(BrokenFileTest, UnusableFileIsSetAsideAndTheLastGoodCopyLoads) {
    for (const auto& c : unusableCases()) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that the count of copies set aside starts from zero.
        TempFolder scratch;
        const fs::path main = scratch.file();
        writeBytes(main, c.bytes);
        writeBytes(PreferenceStore::backupFile(main), backupText);
        {
            ScopedLogCapture log;
            PreferenceStore store({main});
            EXPECT_EQ(store.getInt("PlayerCoins"), 90);
            EXPECT_EQ(store.getString("CurrentWeapon"), "M4");
            EXPECT_FALSE(store.hasKey("SoundValue"));
            // The warning must name both the file and the reason, so a player or maintainer can
            // find what was rejected.
            EXPECT_TRUE(log.contains(main.string(), LogLevel::Warning)) << log.text();
            EXPECT_TRUE(log.contains(c.fault, LogLevel::Warning)) << log.text();
            // Putting the main file back is a write that may still be under way; wait for it
            // before the folder is examined.
            store.waitForWrites();
        }
        const auto aside = brokenCopies(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared byte for byte: the broken file has to be kept as it was found, not re-encoded
        // or cut at a zero byte.
        EXPECT_EQ(readBytes(aside[0]), c.bytes);
        ScopedLogCapture log;
        PreferenceStore again({main});
        EXPECT_EQ(again.getInt("PlayerCoins"), 90) << "main file not put back";
        EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    }
}

TEST_F(BrokenFileTest, UnusableFileWithoutACopyStartsEmpty) {
    for (const auto& c : unusableCases()) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        writeBytes(scratch.file(), c.bytes);
        ScopedLogCapture log;
        {
            PreferenceStore store({scratch.file()});
            expectEmpty(store);
            EXPECT_TRUE(log.contains(scratch.file().string(), LogLevel::Warning)) << log.text();
            // There is no wait after this change. Closing the store at the end of the scope has to
            // write it, which the last check of the loop confirms by reading 1 from a new store.
            store.setInt("PlayerCoins", 1);
        }
        const auto aside = brokenCopies(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), c.bytes) << "the player's file was lost";
        EXPECT_EQ(PreferenceStore({scratch.file()}).getInt("PlayerCoins"), 1);
    }
}

// With both files broken nothing is left to load, so the store starts empty, and each file must
// survive under a name of its own.
TEST_F(BrokenFileTest, ABrokenLastGoodCopyIsSetAsideToo) {
    writeBytes(file(), "garbage");
    writeBytes(backup(), "{\"version\": 1,");
    ScopedLogCapture log;
    PreferenceStore store({file()});
    expectEmpty(store);
    EXPECT_TRUE(log.contains(backup().string(), LogLevel::Warning)) << log.text();
    std::vector<std::string> contents;
    for (const auto& aside : brokenCopies(folder.path()))
        contents.push_back(readBytes(aside));
    // Sorted so that the check does not depend on the order in which the folder is listed; "g"
    // sorts before "{".
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage", "{\"version\": 1,"}));
}

// The three starts follow each other at once, so names for the copies that differed by the second
// alone would collide and a later file would replace an earlier one.
TEST_F(BrokenFileTest, BrokenFilesWithinOneSecondAreAllKept) {
    for (const char* bytes : {"first", "second", "third"}) {
        writeBytes(file(), bytes);
        PreferenceStore store({file()});
    }
    std::vector<std::string> contents;
    for (const auto& aside : brokenCopies(folder.path()))
        contents.push_back(readBytes(aside));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

// A last good copy without a main file is worth a warning, but nothing is broken here. The store
// loads the copy, and once it has closed a second start must find a whole main file again.
TEST_F(BrokenFileTest, MissingMainFileFallsBackToTheLastGoodCopy) {
    writeBytes(backup(), backupText);
    {
        ScopedLogCapture log;
        PreferenceStore store({file()});
        expectBackupValues(store);
        EXPECT_TRUE(log.contains("missing", LogLevel::Warning)) << log.text();
    }
    expectMainRestored();
}

// ---- Files with a few bad entries ----------------------------------------------------------------

struct BadEntryCase {
    const char* what;
    // An empty string leaves that part of the file as it is.
    std::string intExtra, floatExtra, stringExtra, topExtra; ///< JSON members added to each part
    const char* fault;                                       ///< a fragment the warning must hold
};

// Puts one good entry in each section and adds the extras behind it, so a case shows that the good
// neighbours survive. An intExtra of "Bad": 2.5 gives "int": {"PlayerCoins": 150, "Bad": 2.5}.
std::string fileWith(const BadEntryCase& c) {
    // The comma is added along with the extra, since a trailing comma would make the whole file
    // invalid JSON and test something else.
    auto join = [](const std::string& good, const std::string& extra) {
        return extra.empty() ? good : good + ", " + extra;
    };
    return "{\"format\": \"zombie-siege-prefs\", \"version\": 1" +
           (c.topExtra.empty() ? "" : ", " + c.topExtra) + ", \"int\": {" +
           join("\"PlayerCoins\": 150", c.intExtra) + "}" + ", \"float\": {" +
           join("\"SoundValue\": 0.5", c.floatExtra) + "}" + ", \"string\": {" +
           join("\"CurrentWeapon\": \"MP5\"", c.stringExtra) + "}}";
}

TEST_F(BrokenFileTest, BadEntriesAreDroppedGoodOnesKeptAndTheFileCopiedAside) {
    // One byte over the limit, the shortest key that must be refused.
    const std::string longKey(platform::prefs::maxKeyBytes + 1, 'k');
    // The number cases are valid JSON that does not fit the type: 3000000000 is above the int
    // maximum of 2147483647, and 1e39 is above the largest float, about 3.4e38.
    const std::vector<BadEntryCase> cases = {
        {"string in the int section", R"("LevelCompletes": "three")", "", "", "", "LevelCompletes"},
        {"true in the int section", R"("AutomaticFiringbool": true)", "", "", "", "AutomaticFiringbool"},
        {"int beyond 32 bits", R"("Bad": 3000000000)", "", "", "", "Bad"},
        {"fraction in the int section", R"("Bad": 2.5)", "", "", "", "Bad"},
        {"float beyond float range", "", R"("Bad": 1e39)", "", "", "Bad"},
        {"bad bit pattern", "", R"("Bad": "0x7fc0")", "", "", "Bad"},
        {"object as a float", "", R"("Bad": {"x": 1})", "", "", "Bad"},
        {"nested arrays as an int", R"("Bad": [[1, [2]], {"x": [3]}])", "", "", "", "holds array, not"},
        {"number in the string section", "", "", R"("Bad": 7)", "", "Bad"},
        {"key too long", "\"" + longKey + "\": 1", "", "", "", "longer than the limit"},
        {"string too large", "", "",
         "\"Bad\": \"" + std::string(platform::prefs::maxStringBytes + 1, 'x') + "\"", "",
         "larger than the limit"},
        {"same key in two sections", "", R"("PlayerCoins": 1.5)", "", "", "PlayerCoins"},
        {"value outside any section", "", "", "", R"("MusicValue": 1.0)", "MusicValue"},
        {"section of the wrong shape", "", "", "", R"("extra": [1, 2])", "extra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        const std::string original = fileWith(c);
        writeBytes(scratch.file(), original);
        {
            ScopedLogCapture log;
            PreferenceStore store({scratch.file()});
            // Holds for the case with PlayerCoins in two sections as well: the int entry of 150
            // stays and the float entry of 1.5 is the one dropped.
            EXPECT_EQ(store.getInt("PlayerCoins"), 150);
            EXPECT_EQ(store.getFloat("SoundValue"), 0.5f);
            EXPECT_EQ(store.getString("CurrentWeapon"), "MP5");
            EXPECT_FALSE(store.hasKey("Bad"));
            EXPECT_FALSE(store.hasKey("LevelCompletes"));
            EXPECT_FALSE(store.hasKey("MusicValue"));
            EXPECT_TRUE(log.contains(scratch.file().string(), LogLevel::Warning)) << log.text();
            EXPECT_TRUE(log.contains(c.fault, LogLevel::Warning)) << log.text();
            // The next write replaces the main file; the hand edit must survive elsewhere.
            store.setInt("PlayerCoins", 151);
            store.waitForWrites();
        }
        const auto aside = brokenCopies(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
        // The copy must hold the original text with the rejected entry in it, since the main file
        // has been rewritten by now.
        EXPECT_EQ(readBytes(aside[0]), original);
        ScopedLogCapture log;
        PreferenceStore again({scratch.file()});
        // Reading 151 and not 150 shows that this start loaded the rewritten main file.
        EXPECT_EQ(again.getInt("PlayerCoins"), 151);
        EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    }
}

TEST_F(BrokenFileTest, WrongShapedSectionDropsOnlyThatSection) {
    writeBytes(file(), R"({"version": 1, "int": [1, 2], "string": {"CurrentWeapon": "AK47"}})");
    ScopedLogCapture log;
    PreferenceStore store({file()});
    EXPECT_EQ(store.getString("CurrentWeapon"), "AK47");
    EXPECT_TRUE(log.contains("section \"int\"", LogLevel::Warning)) << log.text();
    // Although the string section loaded, the file is still copied aside, because the dropped
    // section would be lost with the next write.
    EXPECT_EQ(brokenCopies(folder.path()).size(), 1u);
}

// One warning for each of 100,000 bad entries would flood the log. The first maxProblemsListed are
// described and the rest are summed up in a count.
TEST_F(BrokenFileTest, ManyBadEntriesCostAFewWarningLinesAndACount) {
    constexpr int bad = 100'000;
    std::string text = R"({"version": 1, "int": {"PlayerCoins": 150)";
    // The longest entry, such as , "k99999": "x", takes 15 bytes, so 16 for each entry leaves no
    // need to grow the string in the loop.
    text.reserve(static_cast<std::size_t>(bad) * 16);
    for (int n = 0; n < bad; ++n)
        text += ", \"k" + std::to_string(n) + "\": \"x\"";
    text += "}}";
    writeBytes(file(), text);
    ScopedLogCapture log;
    PreferenceStore store({file()});
    EXPECT_EQ(store.getInt("PlayerCoins"), 150);
    EXPECT_FALSE(store.hasKey("k0"));
    const int lines = warningsMentioning(log, file().string());
    EXPECT_GE(lines, static_cast<int>(platform::prefs::maxProblemsListed));
    // The margin of 3 leaves room for the lines about the file as a whole, such as the count of
    // further problems.
    EXPECT_LE(lines, static_cast<int>(platform::prefs::maxProblemsListed) + 3) << log.text().substr(0, 2000);
    // The count covers the entries that were not listed: with a limit of 10 it would read "99990
    // more".
    EXPECT_TRUE(
        log.contains(std::to_string(bad - static_cast<int>(platform::prefs::maxProblemsListed)) + " more",
                     LogLevel::Warning))
        << log.text().substr(0, 2000);
}

// The first start has to write a main file without the bad entry although no value was changed.
// Otherwise the later starts would meet the same entry, warn again and add another copy each time.
TEST_F(BrokenFileTest, AFileWithABadEntryIsCopiedAsideOnceNotAtEveryStart) {
    const std::string original = fileWith({"", R"("LevelCompletes": "three")", "", "", "", ""});
    writeBytes(file(), original);
    {
        ScopedLogCapture log;
        PreferenceStore store({file()});
        EXPECT_TRUE(log.contains("LevelCompletes", LogLevel::Warning)) << log.text();
    } // closed without a change of the player's
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ScopedLogCapture log;
        PreferenceStore store({file()});
        EXPECT_EQ(store.getInt("PlayerCoins"), 150);
        EXPECT_EQ(store.getString("CurrentWeapon"), "MP5");
        EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    }
    const auto aside = brokenCopies(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    // The one copy dates from the first start, so it still holds the entry that was dropped.
    EXPECT_EQ(readBytes(aside[0]), original);
}

// ---- Things in the way of the file ---------------------------------------------------------------

TEST_F(BrokenFileTest, AFileTooLargeForAnySaveIsSetAside) {
    // The size is one byte past maxFileBytes, so the file must be refused for its length, with a
    // warning that mentions the limit.
    writeBytes(file(), "{");
    fs::resize_file(file(), platform::prefs::maxFileBytes + 1); // sparse: costs no disk
    writeBytes(backup(), backupText);
    {
        ScopedLogCapture log;
        PreferenceStore store({file()});
        EXPECT_EQ(store.getInt("PlayerCoins"), 90);
        EXPECT_TRUE(log.contains(file().string(), LogLevel::Warning)) << log.text();
        EXPECT_TRUE(log.contains("limit", LogLevel::Warning)) << log.text();
        store.setInt("PlayerCoins", 91);
    }
    const auto aside = brokenCopies(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    // The size is compared instead of the contents, which spares reading the whole file into
    // memory.
    EXPECT_EQ(fs::file_size(aside[0]), platform::prefs::maxFileBytes + 1);
    // The change made after the fallback must reach a new main file at the old path, now that the
    // oversized one is out of the way.
    EXPECT_EQ(PreferenceStore({file()}).getInt("PlayerCoins"), 91);
}

TEST_F(BrokenFileTest, WhatCannotBeReadIsLeftInPlaceAndTheGamePlaysInMemory) {
    // It may be the player's newest save behind a passing fault: setting it aside and writing the
    // older copy over it would lose that progress.
    struct Case {
        const char* what;
        // A plain function pointer is enough: the lambdas capture nothing, as goodText lives at
        // namespace scope. They return void, which ASSERT_EQ in the FIFO case needs.
        void (*make)(const fs::path&);
        const char* fault;
        bool needsPermissions;
    };
    const std::vector<Case> cases = {
        {"a folder (read fails with EISDIR)",
         [](const fs::path& at) {
             fs::create_directories(at);
             writeBytes(at / "inside.txt", "keep me");
         },
         "cannot be read", false},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "not a regular file",
         false},
        {"a good save without read permission",
         [](const fs::path& at) {
             writeBytes(at, goodText);
             fs::permissions(at, fs::perms::none);
         },
         "cannot be opened", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && !permissionsBite()) continue; // root reads everything
        // The copy decides what the player sees, 90 coins or the default of 0, but in neither case
        // may anything on disk change.
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(withBackup ? "with a last good copy" : "without a last good copy");
            TempFolder scratch;
            const fs::path main = scratch.file();
            const fs::path copy = PreferenceStore::backupFile(main);
            c.make(main);
            if (withBackup) writeBytes(copy, backupText);
            // symlink_status looks at the path without opening it, so it works for the FIFO and
            // the unreadable file too. The same kind of thing must be there afterwards.
            const auto before = fs::symlink_status(main).type();
            {
                ScopedLogCapture log;
                // Opening a FIFO for reading normally waits for a writer, and there is none here.
                // The store has to notice what it is without blocking.
                PreferenceStore store({main});
                EXPECT_EQ(store.getInt("PlayerCoins"), withBackup ? 90 : 0);
                EXPECT_TRUE(log.contains(main.string(), LogLevel::Warning)) << log.text();
                EXPECT_TRUE(log.contains(c.fault, LogLevel::Warning)) << log.text();
                EXPECT_TRUE(log.contains("in memory", LogLevel::Warning)) << log.text();
                store.setInt("PlayerCoins", 91);
                // Even an explicit save must not write to disk here; the new value is still served
                // from memory.
                store.save();
                store.waitForWrites();
                EXPECT_EQ(store.getInt("PlayerCoins"), 91);
            }
            EXPECT_TRUE(brokenCopies(scratch.path()).empty());
            EXPECT_EQ(fs::symlink_status(main).type(), before);
            if (fs::is_directory(main)) {
                EXPECT_EQ(readBytes(main / "inside.txt"), "keep me");
            }
            if (c.needsPermissions) {
                // The test has to give itself read permission back before it can compare the
                // contents.
                fs::permissions(main, fs::perms::owner_read);
                EXPECT_EQ(readBytes(main), goodText);
            }
            if (withBackup) {
                // The copy must not take up the 91 either, and where there was no copy none may
                // appear.
                EXPECT_EQ(readBytes(copy), backupText);
            } else {
                EXPECT_FALSE(fs::exists(copy));
            }
        }
    }
}

// ---- Folders that cannot be written --------------------------------------------------------------

TEST_F(BrokenFileTest, UnwritableFolderWarnsOnceAndKeepsWorkingInMemory) {
    // A regular file where the folder should be stops even root.
    const fs::path blocker = folder.path() / "blocker";
    writeBytes(blocker, "not a folder");
    // The parent of this path is a regular file, so neither a folder nor a file can be created
    // there, whatever the permissions.
    const fs::path inBlocked = blocker / "prefs.json";
    ScopedLogCapture log;
    {
        PreferenceStore store({inBlocked});
        for (int frame = 0; frame < 20; ++frame) {
            store.setFloat("DelayTime", static_cast<float>(frame));
            store.save();
            // Waiting at frames 0, 5, 10 and 15 lets some writes fail one by one, while the saves
            // in between may overlap.
            if (frame % 5 == 0) store.waitForWrites();
        }
        store.waitForWrites();
        EXPECT_EQ(store.getFloat("DelayTime"), 19.0f);
    }
    // The capture outlives the store, so a second warning given while closing would be counted
    // too.
    EXPECT_EQ(warningsMentioning(log, inBlocked.string()), 1) << log.text();
    EXPECT_EQ(readBytes(blocker), "not a folder");
}

TEST_F(BrokenFileTest, ReadOnlyFolderKeepsABrokenFileUntouched) {
    if (!permissionsBite()) GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    writeBytes(file(), "garbage the player wants back");
    // Read and execute still let the store find and open the file, but nothing in the folder can
    // be created, renamed or removed.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    ScopedLogCapture log;
    {
        PreferenceStore store({file()});
        EXPECT_TRUE(log.contains(file().string(), LogLevel::Warning)) << log.text();
        store.setInt("PlayerCoins", 5);
        store.waitForWrites();
        EXPECT_EQ(store.getInt("PlayerCoins"), 5);
    }
    // Write permission comes back before the fixture's folder is cleaned up. The checks above use
    // EXPECT, so a failure there still reaches this line.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(file()), "garbage the player wants back");
}

// Here the file itself is good and loads; it is the writes that fail. Waiting in each frame makes
// them fail separately, and the ten failures together may cost one warning.
TEST_F(BrokenFileTest, ReadOnlyFolderWarnsOnceAndKeepsWorkingInMemory) {
    if (!permissionsBite()) GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    writeBytes(file(), goodText);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    ScopedLogCapture log;
    {
        PreferenceStore store({file()});
        for (int frame = 0; frame < 10; ++frame) {
            store.setInt("PlayerCoins", frame);
            store.waitForWrites();
        }
        EXPECT_EQ(store.getInt("PlayerCoins"), 9);
    }
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(warningsMentioning(log, "cannot create"), 1) << log.text();
    // The failed writes must leave the old save whole, with its 150 coins, and not cut short or
    // half replaced.
    EXPECT_EQ(readBytes(file()), goodText);
}

} // namespace
