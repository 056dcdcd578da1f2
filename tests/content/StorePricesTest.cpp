// The store's prices against what the levels pay: a player who wins the levels in order, killing
// each zombie once at 10 coins a head and buying the weapons in store order as soon as he can,
// gets the next weapon every two or three levels, and all of them before the last level.

#include "content/StorePrices.h"

#include "content/BuildList.h"
#include "content/LevelMap.h"
#include "zombies/CharacterDamage.h"

#include <gtest/gtest.h>
#include <vector>

namespace content {
namespace {

TEST(StorePricesTest, WinningInOrderAffordsTheNextWeaponEveryTwoOrThreeLevels) {
    int coins = 0;
    std::size_t next = 1; // the M1911 is owned from the start
    std::vector<int> boughtAfter;
    for (int level = 1; level <= kLevelCount; ++level) {
        MapParse parsed = readGameMap(levelMapFile(level), std::nullopt);
        ASSERT_TRUE(std::holds_alternative<LevelMap>(parsed)) << levelMapFile(level);
        coins += std::get<LevelMap>(parsed).countedZombies() * CharacterDamage::kCoinsPerKill;
        while (next < kWeaponPrices.size() && kWeaponPrices[next] <= coins) {
            coins -= kWeaponPrices[next++];
            boughtAfter.push_back(level);
        }
    }
    ASSERT_EQ(boughtAfter.size(), kWeaponPrices.size() - 1) << "every weapon is affordable by the last level";
    int previous = 0;
    for (std::size_t i = 0; i < boughtAfter.size(); ++i) {
        SCOPED_TRACE(save::weaponNames[i + 1]);
        EXPECT_GE(boughtAfter[i] - previous, 2);
        EXPECT_LE(boughtAfter[i] - previous, 3);
        previous = boughtAfter[i];
    }
    EXPECT_LT(previous, kLevelCount);
}

} // namespace
} // namespace content
