// The store's prices against what the levels pay: a player who wins the levels in order, killing
// each zombie once at 10 coins a head and buying the weapons in store order as soon as he can,
// gets the next weapon every two or three levels, and all of them before the last level.

#include "content/BuildList.h"
#include "content/LevelMap.h"
#include "frontend/MainMenue.h"
#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"
#include "zombies/CharacterDamage.h"

#include <gtest/gtest.h>
#include <vector>

namespace content {
namespace {

// The prices the game's store asks, read from its menu scene.
std::vector<int> storePrices() {
    platform::Engine engine;
    platform::provideGameServices(engine);
    engine.scenes().setBuildList(gameBuildList());
    engine.scenes().loadScene(kMainMenuScene);
    const MainMenue* menu = engine.findObjectOfType<MainMenue>();
    std::vector<int> prices = menu ? menu->WeaponPrices : std::vector<int>{};
    engine.shutdown();
    return prices;
}

TEST(StorePricesTest, WinningInOrderAffordsTheNextWeaponEveryTwoOrThreeLevels) {
    const std::vector<int> prices = storePrices();
    ASSERT_EQ(prices.size(), save::weaponCount);
    EXPECT_EQ(prices[save::slotIndex(save::startingWeapon)], 0) << "the pistol comes free";
    int coins = 0;
    std::size_t next = 1; // the M1911 is owned from the start
    std::vector<int> boughtAfter;
    for (int level = 1; level <= kLevelCount; ++level) {
        MapParse parsed = readGameMap(levelMapFile(level), std::nullopt);
        ASSERT_TRUE(std::holds_alternative<LevelMap>(parsed)) << levelMapFile(level);
        coins += std::get<LevelMap>(parsed).countedZombies() * CharacterDamage::kCoinsPerKill;
        while (next < prices.size() && prices[next] <= coins) {
            coins -= prices[next++];
            boughtAfter.push_back(level);
        }
    }
    ASSERT_EQ(boughtAfter.size(), prices.size() - 1) << "every weapon is affordable by the last level";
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
