/*
 * Pins down how a win changes the stored level count and how the current level number moves. The
 * win tests give each run its own PreferenceStore, call recordLevelWin and check the count it
 * returns, mostly against the stored value too. The level number is kept outside the store, behind
 * the reference that levelNo() returns, so its test puts it back to 1 at the end.
 */
#include "save/LevelProgress.h"

#include "platform/prefs/PreferenceStore.h"
#include "save/PrefKeys.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::PreferenceStore;

struct WinCase {
    const char* what;
    std::optional<int> stored; ///< "LevelCompletes" before the win; none: absent
    int level;
    int expected;
};

TEST(LevelProgress, AWinOfTheNextLevelRaisesTheCountToItUpToTwenty) {
    // Only the level right after the stored count raises it: stored 3 and level 4 give 4, while
    // levels 2, 3 and 5 leave 3. Level 0 would follow a stored -1, yet it must not count.
    const WinCase cases[] = {
        {"empty store, level 1", std::nullopt, 1, 1},
        {"empty store, level 2 is not unlocked yet", std::nullopt, 2, 0},
        {"empty store, level 5 still writes the count", std::nullopt, 5, 0},
        {"after a reset to 0, level 1 counts again", 0, 1, 1},
        {"stored 3, the newest unlocked level 4", 3, 4, 4},
        {"stored 3, replaying level 3 stays", 3, 3, 3},
        {"stored 3, replaying level 2 stays", 3, 2, 3},
        {"stored 3, level 5 past the next stays", 3, 5, 3},
        {"stored 19, level 20 reaches the top", 19, 20, 20},
        {"stored 20, level 21 stays", 20, 21, 20},
        {"stored 20 stays", 20, 20, 20},
        {"hand-edited 25 is left alone", 25, 26, 25},
        {"the splash, build index 0, is no level", std::nullopt, 0, 0},
        {"hand-edited -1 and the splash", -1, 0, -1},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore store({});
        if (c.stored) store.setInt("LevelCompletes", *c.stored);
        EXPECT_EQ(save::recordLevelWin(store, c.level), c.expected);
        // The key has to exist even when the win did not raise the count. The -1 row needs this
        // check, because there the fallback below equals the expected value.
        EXPECT_TRUE(store.hasKey("LevelCompletes"));
        EXPECT_EQ(store.getInt("LevelCompletes", -1), c.expected);
    }
}

TEST(LevelProgress, ARunOfWinsFromAFreshStoreOrAResetCountsEveryLevel) {
    // "Next" after each win plays the following level; the count keeps up with it.
    for (const std::optional<int> start : {std::optional<int>{}, std::optional<int>{0}}) {
        SCOPED_TRACE(start ? "after a reset" : "fresh store");
        PreferenceStore store({});
        if (start) store.setInt("LevelCompletes", *start);
        for (int level = 1; level <= 5; ++level)
            EXPECT_EQ(save::recordLevelWin(store, level), level);
    }
}

TEST(LevelProgress, ACountOfTheWrongTypeIsReadAsAbsentAndReplaced) {
    PreferenceStore store({});
    store.setFloat("LevelCompletes", 3.0f);
    EXPECT_EQ(save::recordLevelWin(store, 1), 1);
    EXPECT_EQ(store.getInt("LevelCompletes", -1), 1);
}

TEST(LevelProgress, TheLevelNumberStartsAtOneAndRestartsStepItBackNoFurther) {
    EXPECT_EQ(save::levelNo(), 1);
    // Assigning through the returned reference changes the value that lowerLevelNo and
    // resetLevelNo work on.
    save::levelNo() = 4;
    save::lowerLevelNo();
    EXPECT_EQ(save::levelNo(), 3);
    save::levelNo() = 1;
    save::lowerLevelNo();
    EXPECT_EQ(save::levelNo(), 1);
    save::levelNo() = 9;
    save::resetLevelNo();
    EXPECT_EQ(save::levelNo(), 1);
}

} // namespace
