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

TEST(LevelProgress, AWinRaisesTheCountOnlyForTheNextLevelUpToTwenty) {
    const WinCase cases[] = {
        {"empty store, level 1", std::nullopt, 1, 1},
        {"empty store, level 2", std::nullopt, 2, 0},
        {"empty store, level 5 still writes the count", std::nullopt, 5, 0},
        {"stored 0 is present: level 1 is not the next", 0, 1, 0},
        {"stored 0, level 0", 0, 0, 1},
        {"stored 3, level 3", 3, 3, 4},
        {"stored 3, level 5 stays", 3, 5, 3},
        {"stored 3, replaying level 2 stays", 3, 2, 3},
        {"stored 19, level 19 reaches the top", 19, 19, 20},
        {"stored 20 stays", 20, 20, 20},
        {"stored 20, level 21 stays", 20, 21, 20},
        {"hand-edited 25 is left alone", 25, 25, 25},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore store({});
        if (c.stored) store.setInt("LevelCompletes", *c.stored);
        EXPECT_EQ(save::recordLevelWin(store, c.level), c.expected);
        EXPECT_TRUE(store.hasKey("LevelCompletes"));
        EXPECT_EQ(store.getInt("LevelCompletes", -1), c.expected);
    }
}

TEST(LevelProgress, ACountOfTheWrongTypeIsReadAsAbsentAndReplaced) {
    PreferenceStore store({});
    store.setFloat("LevelCompletes", 3.0f);
    EXPECT_EQ(save::recordLevelWin(store, 1), 1);
    EXPECT_EQ(store.getInt("LevelCompletes", -1), 1);
}

TEST(LevelProgress, TheLevelNumberStartsAtOneAndDrivesTheWin) {
    EXPECT_EQ(save::levelNo(), 1);
    PreferenceStore store({});
    store.setInt("LevelCompletes", 4);
    save::levelNo() = 4;
    EXPECT_EQ(save::recordLevelWin(store), 5);
    save::resetLevelNo();
    EXPECT_EQ(save::levelNo(), 1);
    EXPECT_EQ(save::recordLevelWin(store), 5);
}

} // namespace
