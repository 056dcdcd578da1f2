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
    std::string error;
    std::string text = platform::prefs::encode(entries, error);
    EXPECT_FALSE(text.empty()) << error;
    return text;
}

const std::string goodText =
    fileHolding({{"PlayerCoins", 150}, {"SoundValue", 0.5f}, {"CurrentWeapon", std::string("MP5")}});
const std::string backupText = fileHolding({{"PlayerCoins", 90}, {"CurrentWeapon", std::string("M4")}});

/// A folder with a main file (or whatever the test puts there) and optionally a last good copy.
class BrokenFileTest : public ::testing::Test {
protected:
    fs::path file() const { return folder.file(); }
    fs::path backup() const { return PreferenceStore::backupFile(folder.file()); }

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
    std::string bytes;
    const char* fault; ///< a fragment the warning must hold
};

std::vector<UnusableCase> unusableCases() {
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
    };
}

TEST_F(BrokenFileTest, UnusableFileIsSetAsideAndTheLastGoodCopyLoads) {
    for (const auto& c : unusableCases()) {
        SCOPED_TRACE(c.what);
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
            EXPECT_TRUE(log.contains(main.string(), LogLevel::Warning)) << log.text();
            EXPECT_TRUE(log.contains(c.fault, LogLevel::Warning)) << log.text();
            store.waitForWrites();
        }
        const auto aside = brokenCopies(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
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
            store.setInt("PlayerCoins", 1);
        }
        const auto aside = brokenCopies(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), c.bytes) << "the player's file was lost";
        EXPECT_EQ(PreferenceStore({scratch.file()}).getInt("PlayerCoins"), 1);
    }
}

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
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage", "{\"version\": 1,"}));
}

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
    std::string intExtra, floatExtra, stringExtra, topExtra; ///< JSON members added to each part
    const char* fault;                                       ///< a fragment the warning must hold
};

std::string fileWith(const BadEntryCase& c) {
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
    const std::string longKey(platform::prefs::maxKeyBytes + 1, 'k');
    const std::vector<BadEntryCase> cases = {
        {"string in the int section", R"("LevelCompletes": "three")", "", "", "", "LevelCompletes"},
        {"true in the int section", R"("AutomaticFiringbool": true)", "", "", "", "AutomaticFiringbool"},
        {"int beyond 32 bits", R"("Bad": 3000000000)", "", "", "", "Bad"},
        {"fraction in the int section", R"("Bad": 2.5)", "", "", "", "Bad"},
        {"float beyond float range", "", R"("Bad": 1e39)", "", "", "Bad"},
        {"bad bit pattern", "", R"("Bad": "0x7fc0")", "", "", "Bad"},
        {"object as a float", "", R"("Bad": {"x": 1})", "", "", "Bad"},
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
        EXPECT_EQ(readBytes(aside[0]), original);
        ScopedLogCapture log;
        PreferenceStore again({scratch.file()});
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
    EXPECT_EQ(brokenCopies(folder.path()).size(), 1u);
}

// ---- Things in the way of the file ---------------------------------------------------------------

TEST_F(BrokenFileTest, WhateverStandsInPlaceOfTheFileIsSetAside) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [](const fs::path& at) {
             fs::create_directories(at);
             writeBytes(at / "inside.txt", "keep me");
         },
         "folder"},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "not a regular file"},
        {"a huge file",
         [](const fs::path& at) {
             writeBytes(at, "{");
             fs::resize_file(at, platform::prefs::maxFileBytes + 1); // sparse: costs no disk
         },
         "limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        c.make(scratch.file());
        writeBytes(PreferenceStore::backupFile(scratch.file()), backupText);
        {
            ScopedLogCapture log;
            PreferenceStore store({scratch.file()});
            EXPECT_EQ(store.getInt("PlayerCoins"), 90);
            EXPECT_TRUE(log.contains(scratch.file().string(), LogLevel::Warning)) << log.text();
            EXPECT_TRUE(log.contains(c.fault, LogLevel::Warning)) << log.text();
            store.setInt("PlayerCoins", 91);
        }
        const auto aside = brokenCopies(scratch.path());
        ASSERT_EQ(aside.size(), 1u);
        if (fs::is_directory(aside[0])) {
            EXPECT_EQ(readBytes(aside[0] / "inside.txt"), "keep me");
        }
        EXPECT_EQ(PreferenceStore({scratch.file()}).getInt("PlayerCoins"), 91);
    }
}

TEST_F(BrokenFileTest, UnreadableFileIsSetAside) {
    if (!permissionsBite()) GTEST_SKIP() << "running as root: file permissions do not stop reads";
    writeBytes(file(), goodText);
    fs::permissions(file(), fs::perms::none);
    writeBytes(backup(), backupText);
    ScopedLogCapture log;
    PreferenceStore store({file()});
    expectBackupValues(store);
    EXPECT_TRUE(log.contains(file().string(), LogLevel::Warning)) << log.text();
    const auto aside = brokenCopies(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    fs::permissions(aside[0], fs::perms::owner_read);
    EXPECT_EQ(readBytes(aside[0]), goodText);
}

// ---- Folders that cannot be written --------------------------------------------------------------

TEST_F(BrokenFileTest, UnwritableFolderWarnsOnceAndKeepsWorkingInMemory) {
    // A regular file where the folder should be stops even root.
    const fs::path blocker = folder.path() / "blocker";
    writeBytes(blocker, "not a folder");
    const fs::path inBlocked = blocker / "prefs.json";
    ScopedLogCapture log;
    {
        PreferenceStore store({inBlocked});
        for (int frame = 0; frame < 20; ++frame) {
            store.setFloat("DelayTime", static_cast<float>(frame));
            store.save();
            if (frame % 5 == 0) store.waitForWrites();
        }
        store.waitForWrites();
        EXPECT_EQ(store.getFloat("DelayTime"), 19.0f);
    }
    EXPECT_EQ(warningsMentioning(log, inBlocked.string()), 1) << log.text();
    EXPECT_EQ(readBytes(blocker), "not a folder");
}

TEST_F(BrokenFileTest, ReadOnlyFolderKeepsABrokenFileUntouched) {
    if (!permissionsBite()) GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    writeBytes(file(), "garbage the player wants back");
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    ScopedLogCapture log;
    {
        PreferenceStore store({file()});
        EXPECT_TRUE(log.contains(file().string(), LogLevel::Warning)) << log.text();
        store.setInt("PlayerCoins", 5);
        store.waitForWrites();
        EXPECT_EQ(store.getInt("PlayerCoins"), 5);
    }
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(file()), "garbage the player wants back");
}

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
    EXPECT_EQ(readBytes(file()), goodText);
}

} // namespace
