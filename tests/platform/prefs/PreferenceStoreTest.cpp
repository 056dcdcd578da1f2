/*
 * Drives the preference store through its setters and checks the result in memory, in a second
 * store opened on the same file, or in the file itself through readFile and decode. Tests that
 * need a finished file call waitForWrites or let the store go out of scope; those about the timing
 * of writes poll the disk until a deadline. Tests that look at warnings start a ScopedLogCapture
 * before the load or the refusal they watch, so where it stands among the stores matters. An
 * hour-long delay given to a store rules out its timer as the cause of a write seen on disk.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Log.h"
#include "tests/platform/prefs/PrefsTestSupport.h"

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace {

using platform::LogLevel;
using platform::PreferenceStore;
using platform::ScopedLogCapture;
using platform::prefs::Value;
using namespace prefs_test;
using namespace std::chrono_literals;

// With == a -0.0 would pass for 0.0 and a NaN would not even equal itself; comparing the bit
// patterns tells the zeros apart and lets a NaN match its own payload.
std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

/// True when `store` holds exactly `expected` under `key`, floats compared bit for bit.
::testing::AssertionResult holds(const PreferenceStore& store, const std::string& key,
                                 const Value& expected) {
    // Asked first because the getters answer a missing key with the fallback and would not say
    // that the key is gone.
    if (!store.hasKey(key)) return ::testing::AssertionFailure() << "key missing";
    if (const int* number = std::get_if<int>(&expected)) {
        // The fallback is the complement of the expected number and so never equal to it: for an
        // expected 7 a value held under another type comes back as -8 and fails the next check.
        const int got = store.getInt(key, ~*number);
        if (got != *number) return ::testing::AssertionFailure() << "int " << got << " != " << *number;
    } else if (const float* real = std::get_if<float>(&expected)) {
        // The same trick with all 32 bits flipped: for an expected 0.0f the fallback has the
        // pattern 0xffffffff, so a fallback cannot pass for the value when the bits are compared.
        const float got = store.getFloat(key, std::bit_cast<float>(~bits(*real)));
        if (bits(got) != bits(*real))
            return ::testing::AssertionFailure()
                   << std::hex << "float bits 0x" << bits(got) << " != 0x" << bits(*real);
    } else {
        const std::string& text = std::get<std::string>(expected);
        // On a mismatch the message gives only the sizes, which keeps a string of maxStringBytes
        // out of the test output.
        const std::string got = store.getString(key, "<fallback>");
        if (got != text)
            return ::testing::AssertionFailure()
                   << "string of " << got.size() << " bytes != " << text.size() << " bytes";
    }
    return ::testing::AssertionSuccess();
}

/// Waits, within a generous bound, until the file on disk holds `value` under `key`.
bool fileEventuallyHolds(const fs::path& file, const std::string& key, const Value& value,
                         std::chrono::milliseconds bound = 5000ms) {
    // The bound is measured on the steady clock, so a change of the wall clock neither cuts the
    // wait short nor stretches it.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each turn reads the file afresh. A status other than Ok, as before the first write, just
        // leads to another try.
        const auto read = platform::prefs::readFile(file);
        if (read.status == platform::prefs::ReadResult::Status::Ok) {
            // The comparison takes in the type as well as the number: an int 1 in the file does
            // not match a float 1.0f. A NaN would never match, so this helper is no use for one.
            for (const auto& entry : platform::prefs::decode(read.text).entries)
                if (entry.key == key && entry.value == value) return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// ---- Round trips through the file ----------------------------------------------------------------

struct RoundTripCase {
    // Names the case in the failure message, since many of the keys print badly.
    const char* what;
    std::string key;
    // The type held here also decides which setter storeCase calls and which getter holds uses.
    Value value;
};

// All cases go into one store together, so each key must differ from the others; a repeated key
// would overwrite the earlier case and make its check fail.
std::vector<RoundTripCase> awkwardCases() {
    // The strings with a NUL need their length spelled out, or they would end at the NUL: "nul",
    // the NUL and "key" make 7 bytes, with "value" 9. The float patterns sit on edges of the
    // format: 0x007fffff has a zero exponent and all 23 fraction bits set, and 0x7f800001 is a NaN
    // whose top fraction bit is clear, which makes it signalling.
    return {
        {"empty key", "", 7},
        {"spaces", "Frag Grenade", 1},
        {"only a space", " ", std::string("space")},
        {"unicode key", "Ärger 🧟 ゾンビ", 0.5f},
        {"quotes, backslash, newline", "say \"hi\"\\\n\tnow", std::string("a\"b\\c\nd\re\tf")},
        {"NUL inside key and value", std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"key named like a section", "int", 3.25f},
        {"key named like the version", "version", std::string("2")},
        {"longest key", std::string(platform::prefs::maxKeyBytes, 'k'), 42},
        {"int max", "int max", INT_MAX},
        {"int min", "int min", INT_MIN},
        {"int minus one", "minus one", -1},
        {"float -0.0", "negative zero", -0.0f},
        {"float +0.0", "positive zero", 0.0f},
        {"float 0.1", "tenth", 0.1f},
        {"smallest denormal", "denormal", std::numeric_limits<float>::denorm_min()},
        {"largest denormal", "big denormal", std::bit_cast<float>(0x007fffffu)},
        {"float max", "float max", std::numeric_limits<float>::max()},
        {"float lowest", "float lowest", std::numeric_limits<float>::lowest()},
        {"+infinity", "plus inf", std::numeric_limits<float>::infinity()},
        {"-infinity", "minus inf", -std::numeric_limits<float>::infinity()},
        {"quiet NaN with payload", "qnan", std::bit_cast<float>(0x7fc12345u)},
        {"signalling NaN", "snan", std::bit_cast<float>(0x7f800001u)},
        {"negative NaN", "neg nan", std::bit_cast<float>(0xffc00000u)},
        {"empty string", "empty string", std::string()},
        {"unicode string", "unicode string", std::string("Überlebende: 🧟‍♂️ × 3")},
        {"largest string", "largest string", std::string(platform::prefs::maxStringBytes, 'z')},
        {"control characters", "control", std::string("\x01\x02\x1f\x7f")},
    };
}

// Picks the setter by the type the value holds. Whatever is neither int nor float is taken for a
// string, and std::get would throw if it were not.
void storeCase(PreferenceStore& store, const RoundTripCase& c) {
    if (const int* number = std::get_if<int>(&c.value))
        store.setInt(c.key, *number);
    else if (const float* real = std::get_if<float>(&c.value))
        store.setFloat(c.key, *real);
    else
        store.setString(c.key, std::get<std::string>(c.value));
}

TEST(PreferenceStoreRoundTrip, AwkwardKeysAndValuesSurviveAReopen) {
    TempFolder folder;
    const auto cases = awkwardCases();
    {
        PreferenceStore store({folder.file()});
        for (const auto& c : cases)
            storeCase(store, c);
        // Checking the first store before anything is reopened tells a fault in memory from one in
        // writing or loading.
        for (const auto& c : cases)
            EXPECT_TRUE(holds(store, c.key, c.value)) << c.what << " (in memory)";
        store.waitForWrites();
    }
    // Started after the first store is gone, so it holds just what the reopening logs.
    ScopedLogCapture log;
    PreferenceStore reopened({folder.file()});
    for (const auto& c : cases)
        EXPECT_TRUE(holds(reopened, c.key, c.value)) << c.what;
    // Correct values are not enough: the store must also load its own output without a warning.
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
}

TEST(PreferenceStoreRoundTrip, DestructorWritesPendingChangesEvenWithALongDelay) {
    TempFolder folder;
    {
        // The delay cannot run out during the test, so whatever the reopened store finds was
        // written by the destructor.
        PreferenceStore store({folder.file(), std::chrono::hours(1)});
        store.setInt("PlayerCoins", 160);
        store.setFloat("DelayTime", 12.5f);
    }
    PreferenceStore reopened({folder.file()});
    EXPECT_EQ(reopened.getInt("PlayerCoins"), 160);
    EXPECT_EQ(reopened.getFloat("DelayTime"), 12.5f);
}

TEST(PreferenceStoreRoundTrip, WaitForWritesLeavesEverythingInTheFile) {
    TempFolder folder;
    // With this delay waitForWrites has to push the pending changes out itself; if it merely
    // waited for the timer, the test would hang for an hour.
    PreferenceStore store({folder.file(), std::chrono::hours(1)});
    // Both values change from round to round (0 and M4, 1 and MP5, 2 and M4), so a file left over
    // from the round before is noticed.
    for (int round = 0; round < 3; ++round) {
        store.setInt("PlayerCoins", round);
        store.setString("CurrentWeapon", round % 2 ? "MP5" : "M4");
        store.waitForWrites();
        // Read the file itself: the store must not answer from memory here.
        const auto decoded = platform::prefs::decode(readBytes(folder.file()));
        // Stops the test here because the entries of an undecodable file prove nothing. The
        // message is evaluated only on failure, when there is a text to dereference.
        ASSERT_FALSE(decoded.fatal) << *decoded.fatal;
        std::map<std::string, Value> onDisk;
        for (const auto& entry : decoded.entries)
            onDisk[entry.key] = entry.value;
        EXPECT_EQ(onDisk["PlayerCoins"], Value(round));
        EXPECT_EQ(onDisk["CurrentWeapon"], Value(std::string(round % 2 ? "MP5" : "M4")));
    }
}

// ---- Absent keys, types and deletion -------------------------------------------------------------

TEST(PreferenceStoreValues, AbsentAndMistypedKeysGiveTheFallback) {
    // Without a file the store works in memory alone, which is enough for the getters.
    PreferenceStore store({});
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(bits(store.getFloat("missing")), bits(0.0f));
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getInt("missing", 1), 1);
    EXPECT_EQ(store.getFloat("missing", 4.0f), 4.0f);
    EXPECT_EQ(store.getString("missing", "M1911"), "M1911");
    EXPECT_FALSE(store.hasKey("missing"));

    // Each type read through every getter: only its own getter sees it.
    store.setInt("asInt", 5);
    store.setFloat("asFloat", 2.5f);
    // A text that looks like a number: getInt must still give its fallback and not parse it.
    store.setString("asString", "7");
    // Three keys through three getters make nine reads, of which three hit. The fallbacks differ
    // from the stored values, so a hit and a miss cannot be confused.
    for (const char* key : {"asInt", "asFloat", "asString"}) {
        SCOPED_TRACE(key);
        const std::string name = key;
        EXPECT_TRUE(store.hasKey(key));
        EXPECT_EQ(store.getInt(key, -9), name == "asInt" ? 5 : -9);
        EXPECT_EQ(store.getFloat(key, -9.0f), name == "asFloat" ? 2.5f : -9.0f);
        EXPECT_EQ(store.getString(key, "fb"), name == "asString" ? "7" : "fb");
    }
}

TEST(PreferenceStoreValues, ASetUnderAnotherTypeReplacesTheValueAlsoInTheFile) {
    TempFolder folder;
    {
        PreferenceStore store({folder.file()});
        store.setInt("LevelCompletes", 3);
        // Puts the int on disk first, so that the string set next has to displace an entry the
        // file already holds.
        store.waitForWrites();
        store.setString("LevelCompletes", "three");
        store.setFloat("SoundValue", 1.0f);
        store.waitForWrites();
        // Changes the type again after the float was written and leaves this last write to the
        // destructor.
        store.setInt("SoundValue", 1);
        EXPECT_EQ(store.getInt("LevelCompletes", -1), -1);
        EXPECT_EQ(store.getString("LevelCompletes"), "three");
    }
    ScopedLogCapture log;
    PreferenceStore reopened({folder.file()});
    EXPECT_EQ(reopened.getInt("LevelCompletes", -1), -1);
    EXPECT_EQ(reopened.getString("LevelCompletes"), "three");
    // The fallback shows that the float has gone from the file too and was not kept beside the new
    // int.
    EXPECT_EQ(reopened.getFloat("SoundValue", -1.0f), -1.0f);
    EXPECT_EQ(reopened.getInt("SoundValue"), 1);
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
}

TEST(PreferenceStoreValues, DeletionsPersist) {
    TempFolder folder;
    {
        PreferenceStore store({folder.file()});
        store.setInt("M1911", 1);
        store.setInt("Shotgun", 1);
        store.setString("CurrentWeapon", "Shotgun");
        // Both guns must be on disk before the deletion; otherwise the key might never have been
        // written and its absence later would prove nothing.
        store.waitForWrites();
        store.deleteKey("Shotgun");
        // Deleting a key that does not exist has to pass without effect.
        store.deleteKey("never there");
    }
    {
        PreferenceStore store({folder.file()});
        EXPECT_FALSE(store.hasKey("Shotgun"));
        EXPECT_EQ(store.getInt("M1911"), 1);
        // The deleted key's name lives on here as a value, which the deletion must not touch.
        EXPECT_EQ(store.getString("CurrentWeapon"), "Shotgun");
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("M1911"));
        // Set after deleteAll, so it must survive while the older keys vanish. With a value of 0
        // only hasKey can tell it from an absent key, hence the check at the end.
        store.setInt("PlayerCoins", 0);
    }
    PreferenceStore store({folder.file()});
    EXPECT_FALSE(store.hasKey("M1911"));
    EXPECT_FALSE(store.hasKey("CurrentWeapon"));
    EXPECT_TRUE(store.hasKey("PlayerCoins"));
}

// ---- Limits ------------------------------------------------------------------------------------

TEST(PreferenceStoreLimits, OversizedOrInvalidWritesAreRefusedWithAWarning) {
    struct Refused {
        const char* what;
        std::string key;
        std::string value;
    };
    // The first three cases have a bad key, the last two a bad value under a good key. The byte
    // \xff occurs nowhere in UTF-8, \xed\xa0\x80 would encode the surrogate U+D800, and \xc3 opens
    // a two-byte sequence that "(" does not continue.
    const std::vector<Refused> cases = {
        {"key one byte too long", std::string(platform::prefs::maxKeyBytes + 1, 'k'), "v"},
        {"key not UTF-8", "bad \xff key", "v"},
        {"key with a lone surrogate", "bad \xed\xa0\x80 key", "v"},
        {"string one byte too large", "big", std::string(platform::prefs::maxStringBytes + 1, 's')},
        {"string not UTF-8", "broken text", "\xc3("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ScopedLogCapture log;
        {
            PreferenceStore store({folder.file()});
            // This value is valid, so it can be refused only for its key; hasKey then tells which
            // kind of case this is.
            store.setString(c.key, "old");
            const bool keyAccepted = store.hasKey(c.key);
            store.setString(c.key, c.value);
            // A refused value leaves an accepted key as it was; a refused key is never stored.
            EXPECT_EQ(store.getString(c.key, "fallback"), keyAccepted ? "old" : "fallback");
            EXPECT_TRUE(log.contains("refused", LogLevel::Warning)) << log.text();
        }
        ScopedLogCapture reopenLog;
        PreferenceStore reopened({folder.file()});
        EXPECT_NE(reopened.getString(c.key), c.value);
        // The refusal has to come before the write: bad data that reached the file could show up
        // as a warning of this load.
        EXPECT_FALSE(reopenLog.contains("", LogLevel::Warning)) << reopenLog.text();
    }
}

TEST(PreferenceStoreLimits, ABadKeyEveryFrameDoesNotFloodTheLog) {
    PreferenceStore store({});
    ScopedLogCapture log;
    const std::string tooLong(platform::prefs::maxKeyBytes + 1, 'k');
    for (int frame = 0; frame < 1000; ++frame)
        store.setFloat(tooLong, static_cast<float>(frame));
    // A thousand refusals may leave at most ten mentions in the log, so the store cannot report
    // each one.
    EXPECT_LE(countOf(log.text(), "refused"), 10) << log.text();
}

TEST(PreferenceStoreLimits, AFullStoreStillReadsBackEverythingItWrote) {
    // Control characters are the worst case for the file: each byte is written as \u00XX.
    TempFolder folder;
    const std::string worst(platform::prefs::maxStringBytes, '\x01');
    int accepted = 0;
    {
        PreferenceStore store({folder.file()});
        ScopedLogCapture log;
        // Ends at the first warning that the store is full; the bound of 200 keeps the loop finite
        // if that warning never comes.
        for (int n = 0; n < 200 && !log.contains("full", LogLevel::Warning); ++n) {
            store.setString("slot " + std::to_string(n), worst);
            // Asks the store instead of counting calls, so the slot that was refused is left out.
            if (store.hasKey("slot " + std::to_string(n))) ++accepted;
        }
        ASSERT_TRUE(log.contains("full", LogLevel::Warning)) << "never filled up";
        store.waitForWrites();
    }
    ASSERT_GT(accepted, 0);
    ScopedLogCapture log;
    PreferenceStore reopened({folder.file()});
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    // Relies on the accepted slots being the first ones, 0 to accepted - 1, which holds because
    // the loop above stops once a slot is refused as full.
    for (int n = 0; n < accepted; ++n)
        EXPECT_EQ(reopened.getString("slot " + std::to_string(n)), worst) << n;
}

// ---- Writing behind --------------------------------------------------------------------------------

TEST(PreferenceStoreWriter, MemoryOnlyStoreTouchesNoDisk) {
    TempFolder folder;
    const fs::path home = folder.path() / "home";
    fs::create_directories(home);
    // The three variables that defaultFile looks at point into the temporary folder, so a store
    // that fell back to a default place would leave its file where the search below finds it.
    const ScopedEnv dataDir("ZOMBIE_SIEGE_DATA_DIR", (folder.path() / "data").string());
    const ScopedEnv xdg("XDG_DATA_HOME", (folder.path() / "xdg").string());
    const ScopedEnv homeVar("HOME", home.string());
    const fs::path previous = fs::current_path();
    // Catches a write to a relative path as well. The working directory belongs to the whole
    // process, so it is put back before the folder goes away and other tests run.
    fs::current_path(home);
    {
        PreferenceStore store({});
        store.setInt("PlayerCoins", 5);
        store.setString("CurrentWeapon", "M4");
        store.save();
        store.waitForWrites();
        EXPECT_EQ(store.getInt("PlayerCoins"), 5);
    }
    fs::current_path(previous);
    std::vector<std::string> created;
    // The home folder is the one thing the test made itself; whatever else turns up came from the
    // store.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        if (entry.path() != home) created.push_back(entry.path().string());
    EXPECT_TRUE(created.empty()) << created.front();
}

TEST(PreferenceStoreWriter, AChangeReachesTheFileWithoutBeingAsked) {
    TempFolder folder;
    // Neither save nor waitForWrites is called here, as either would ask for the write that must
    // come by itself.
    PreferenceStore store({folder.file() /* default delay */});
    store.setInt("PlayerCoins", 160);
    EXPECT_TRUE(fileEventuallyHolds(folder.file(), "PlayerCoins", 160));
}

TEST(PreferenceStoreWriter, AValueChangingEveryFrameStillReachesTheFile) {
    // Gathering must not restart with every change, or a per-frame countdown is never written.
    TempFolder folder;
    PreferenceStore store({folder.file()});
    bool seenOnDisk = false;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    int frame = 0;
    while (!seenOnDisk && std::chrono::steady_clock::now() < deadline) {
        store.setFloat("DelayTime", 300.0f - static_cast<float>(++frame));
        std::this_thread::sleep_for(2ms);
        const auto read = platform::prefs::readFile(folder.file());
        // The first frame sets 299, which is not below 300 - 1, so only 298 or less counts. Such a
        // value comes from the second frame or later and was written while the changes kept
        // coming.
        if (read.status == platform::prefs::ReadResult::Status::Ok && frame > 1)
            for (const auto& entry : platform::prefs::decode(read.text).entries)
                if (entry.key == "DelayTime" && std::get<float>(entry.value) < 300.0f - 1.0f)
                    seenOnDisk = true;
    }
    EXPECT_TRUE(seenOnDisk) << "after " << frame << " frames";
}

TEST(PreferenceStoreWriter, SaveWritesWithoutWaitingForTheDelay) {
    TempFolder folder;
    PreferenceStore store({folder.file(), std::chrono::hours(1)});
    store.setInt("PlaymodeStore", 1);
    store.save();
    // Polls instead of calling waitForWrites, which would push the change out by itself and hide a
    // save that does nothing.
    EXPECT_TRUE(fileEventuallyHolds(folder.file(), "PlaymodeStore", 1));
}

TEST(PreferenceStoreWriter, CreatesMissingParentFolders) {
    TempFolder folder;
    const fs::path file = folder.path() / "a" / "b" / "c" / "prefs.json";
    PreferenceStore store({file});
    store.setInt("PlayerCoins", 1);
    store.waitForWrites();
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(PreferenceStoreWriter, TheReplacedFileBecomesTheLastGoodCopy) {
    TempFolder folder;
    {
        PreferenceStore store({folder.file()});
        store.setInt("PlayerCoins", 100);
        // Separates the two writes. Gathered into one, 100 would never reach the file and there
        // would be no earlier save for the destructor's write of 200 to turn into the copy.
        store.waitForWrites();
        store.setInt("PlayerCoins", 200);
    }
    const fs::path backup = PreferenceStore::backupFile(folder.file());
    ASSERT_TRUE(fs::is_regular_file(backup));
    // JSON cut off in the middle of a number, so the main file is no whole save and the load has
    // to turn to the copy.
    writeBytes(folder.file(), "{\"version\": 1, \"int\": {\"PlayerCoins\": 2");
    ScopedLogCapture log;
    PreferenceStore reopened({folder.file()});
    // The answer must be 100 from the copy: 200 stood only in the file just overwritten, and 2 is
    // the stump of a number.
    EXPECT_EQ(reopened.getInt("PlayerCoins"), 100);
    EXPECT_TRUE(log.contains(backup.string(), LogLevel::Warning)) << log.text();
}

// ---- One game per save ------------------------------------------------------------------------

TEST(PreferenceStoreSharing, ASecondStoreOnTheSaveReadsItSaysSoOnceAndWritesNothing) {
    // Two games on one folder used to share the temporary file and tear the save.
    TempFolder folder;
    // Lives to the end of the test and so keeps the save throughout the second store's life.
    PreferenceStore first({folder.file()});
    first.setInt("PlayerCoins", 100);
    first.waitForWrites();
    ScopedLogCapture log;
    {
        PreferenceStore second({folder.file()});
        EXPECT_EQ(second.getInt("PlayerCoins"), 100);
        // Twenty rounds of setting, saving and waiting give the second store many chances to write
        // or to repeat its warning.
        for (int frame = 0; frame < 20; ++frame) {
            second.setInt("PlayerCoins", frame);
            second.save();
            second.waitForWrites();
            // The first store writes 200 halfway, so a write by the second in the frames after it
            // would replace that value with one from 11 to 19.
            if (frame == 10) {
                first.setInt("PlayerCoins", 200);
                first.waitForWrites();
            }
        }
        EXPECT_EQ(second.getInt("PlayerCoins"), 19); // the second game plays on in memory
        EXPECT_TRUE(fileEventuallyHolds(folder.file(), "PlayerCoins", 200));
    }
    // Counted after the second store is destroyed, so its shutdown is covered too.
    EXPECT_EQ(warningsMentioning(log, "another game"), 1) << log.text();
    EXPECT_EQ(warningsMentioning(log, folder.file().string()), 1) << log.text();
    const auto read = platform::prefs::readFile(folder.file());
    const auto decoded = platform::prefs::decode(read.text);
    ASSERT_FALSE(decoded.fatal) << *decoded.fatal;
    EXPECT_EQ(decoded.entries.size(), 1u);
    EXPECT_EQ(decoded.entries.at(0).value, Value(200));
}

TEST(PreferenceStoreSharing, TheSaveIsFreeAgainOnceItsStoreIsGone) {
    TempFolder folder;
    { PreferenceStore({folder.file()}).setInt("PlayerCoins", 1); }
    ScopedLogCapture log;
    {
        PreferenceStore next({folder.file()});
        next.setInt("PlayerCoins", 2);
    }
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    // Reads 2 only if the store before it had the save: without it the change would have stayed in
    // memory and the file would still say 1.
    EXPECT_EQ(PreferenceStore({folder.file()}).getInt("PlayerCoins"), 2);
}

TEST(PreferenceStoreSharing, TheGameWithoutTheSaveLeavesItsFaultsToTheGameThatHasIt) {
    // Setting a file aside under the other game's feet would lose what it writes next.
    struct Case {
        const char* what;
        std::string main;
        int coins; ///< what the store without the save plays with
    };
    const std::vector<Case> cases = {
        {"broken file", "garbage", 0},
        {"a bad entry", R"({"version": 1, "int": {"PlayerCoins": 150, "LevelCompletes": "three"}})", 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeBytes(folder.file(), c.main);
        // Stands in for the other game. It must hold the lock before the store is built, because
        // the store finds out at its start whether the save is taken.
        platform::prefs::SaveLock otherGame;
        std::string problem;
        ASSERT_EQ(otherGame.tryLock(folder.file(), problem), platform::prefs::SaveLock::Outcome::Held);
        {
            ScopedLogCapture log;
            PreferenceStore store({folder.file()});
            // The store without the save still loads what it can: the bad LevelCompletes entry is
            // passed over and the 150 beside it is used, while the broken file gives the default
            // 0.
            EXPECT_EQ(store.getInt("PlayerCoins"), c.coins);
            EXPECT_TRUE(log.contains("another game", LogLevel::Warning)) << log.text();
            store.setInt("PlayerCoins", 5);
        }
        // Compared byte for byte after the store is gone, so neither the load, the change to 5 nor
        // the destructor may have touched the file.
        EXPECT_EQ(readBytes(folder.file()), c.main);
        EXPECT_TRUE(brokenCopies(folder.path()).empty());
    }
}

TEST(PreferenceStoreSharing, PlantedLinksBesideTheSaveAreNeverWrittenThrough) {
    TempFolder folder;
    const fs::path victim = folder.path() / "victim.txt";
    writeBytes(victim, "precious");
    // Nothing exists under this name, so a write through a link to it would create the file and
    // give itself away.
    const fs::path dangling = folder.path() / "created-through-a-link";
    PreferenceStore store({folder.file()});
    // Planted after the store started, where its writes put their temporary files.
    fs::create_symlink(victim, folder.path() / "prefs.json.tmp");
    // Together with the link to the missing file this occupies the names of attempts 1 to 4, so a
    // write has to get past links it must not follow.
    for (int attempt = 1; attempt <= 3; ++attempt)
        fs::create_symlink(victim, platform::prefs::temporaryName(folder.file(), attempt));
    fs::create_symlink(dangling, platform::prefs::temporaryName(folder.file(), 4));
    for (int round = 0; round < 3; ++round) {
        store.setInt("PlayerCoins", round);
        store.waitForWrites();
    }
    EXPECT_EQ(readBytes(victim), "precious");
    // fs::exists follows links, so a link that still dangles counts as absent and just the
    // creation of its target fails the check.
    EXPECT_FALSE(fs::exists(dangling));
    // symlink_status does not follow links: a save that had itself become a link would fail here
    // even if it led to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.file())));
    EXPECT_TRUE(fileEventuallyHolds(folder.file(), "PlayerCoins", 2));
}

TEST(PreferenceStoreSharing, TemporaryFilesOfAKilledGameAreClearedAtTheNextStart) {
    TempFolder folder;
    const std::vector<fs::path> leftovers = {folder.path() / "prefs.json.tmp",
                                             folder.path() / "prefs.json.tmp-4242-1"};
    for (const auto& leftover : leftovers)
        writeBytes(leftover, "{\"version\": 1, \"int\": {\"PlayerC");
    // Begins like a temporary file but is none; clearing by the prefix "prefs.json.tmp" alone
    // would delete it.
    const fs::path notOurs = folder.path() / "prefs.json.tmpl";
    writeBytes(notOurs, "someone else's");
    PreferenceStore store({folder.file()});
    // Checked right after construction with no wait between, so the clearing must be done by the
    // time the constructor returns.
    for (const auto& leftover : leftovers)
        EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
    EXPECT_EQ(readBytes(notOurs), "someone else's");
}

// ---- Where the file lives ------------------------------------------------------------------------

TEST(PreferenceStoreDefaultFile, FollowsTheOptionThenTheEnvironment) {
    struct Case {
        const char* what;
        // nullopt means not given at all, as opposed to given but empty; the cases expect the same
        // outcome for both.
        std::optional<std::string> option, dataDir, xdg, home;
        std::string expected;
    };
    // The order is option, game variable, XDG data home, home. Rows also fill in places of lower
    // rank, so that the winner is seen to win and not merely to be the only one there.
    const std::vector<Case> cases = {
        {"option wins", "/opt/zs", "/env/zs", "/xdg", "/home/p", "/opt/zs/prefs.json"},
        {"empty option is no option", "", "/env/zs", "/xdg", "/home/p", "/env/zs/prefs.json"},
        {"game variable next", std::nullopt, "/env/zs", "/xdg", "/home/p", "/env/zs/prefs.json"},
        {"XDG data home next", std::nullopt, std::nullopt, "/xdg", "/home/p", "/xdg/zombie-siege/prefs.json"},
        {"empty variables are unset", std::nullopt, "", "", "/home/p",
         "/home/p/.local/share/zombie-siege/prefs.json"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/p",
         "/home/p/.local/share/zombie-siege/prefs.json"},
        {"relative option is kept", "data", "/env/zs", std::nullopt, "/home/p", "data/prefs.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row controls all three variables, so the environment of the machine running the
        // tests cannot decide a result.
        const ScopedEnv dataDir("ZOMBIE_SIEGE_DATA_DIR", c.dataDir);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        const auto option = c.option ? std::optional<fs::path>(*c.option) : std::nullopt;
        // Only the path is worked out and compared, so the folders named in the cases need not
        // exist.
        EXPECT_EQ(PreferenceStore::defaultFile(option), fs::path(c.expected));
    }
}

} // namespace
