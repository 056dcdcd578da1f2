// The game end to end, headless, through its real scenes and widgets, as a player goes through
// it: the splash to the menu, a purchase with saved coins, the loadout, the first level won by the
// bot, "Next" into the second, the menu again with the second level open and the coins kept;
// dying and starting again; the loadout's way to the store; a rewarded video played to its end.

#include "ads/AdsManager.h"
#include "bot/Bot.h"
#include "bot/BotHands.h"
#include "bot/LevelWatch.h"
#include "content/BuildList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

class EndToEndTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{7, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 7}};
    // Full-screen ads end by themselves, two seconds long, so nobody has to close them.
    GameServices services = provideGameServices(engine, {.preferences = {},
                                                         .audio = AudioDeviceKind::Null,
                                                         .ads = {.fillRate = 1.0f,
                                                                 .loadDelaySeconds = 0.5f,
                                                                 .videoSeconds = 2.0f,
                                                                 .outcome = AdOutcome::Finished,
                                                                 .seed = 7}});
    PreferenceStore& prefs = services.preferences;
    UiSystem& ui = services.ui;
    bot::BotHands hands{services.script, services.ui};
    std::optional<bot::Bot> player;

    EndToEndTest() {
        save::resetLevelNo();
        AdsManager::ResetInstance();
        engine.scenes().setBuildList(content::gameBuildList());
        runner.setScript([this](Engine&, std::int64_t) {
            if (player)
                player->act();
            else
                hands.apply();
        });
    }
    ~EndToEndTest() override {
        runner.setScript({});
        save::resetLevelNo();
        AdsManager::ResetInstance();
    }

    std::string scene() { return engine.scenes().activeSceneName(); }
    bool shown(std::string_view name) const {
        const GameObject* object = engine.find(name);
        return object && object->activeInHierarchy();
    }
    std::string textOf(std::string_view name) const {
        const GameObject* object = engine.find(name);
        const Text* text = object ? object->getComponent<Text>() : nullptr;
        return text ? text->text : "";
    }
    FPSPlayer* fpsPlayer() const {
        const GameObject* object = engine.find("FPS Player");
        return object ? object->getComponent<FPSPlayer>() : nullptr;
    }
    /// Steps until the condition holds or `seconds` of frames pass; true if it held.
    template <class Condition>
    bool runUntil(Condition condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (condition()) return true;
            runner.step();
        }
        return condition();
    }
    void tap(const std::string& widget) {
        ASSERT_TRUE(ui.click(widget)) << widget;
        runner.step();
    }
    void toMenu() {
        ASSERT_TRUE(engine.scenes().loadScene(0));
        ASSERT_TRUE(runUntil([&] { return scene() == "Main Menue"; }, 5.0))
            << "the splash hands over to the menu";
        runner.step();
    }
    /// The bot plays until the level is won; false if it was not within `seconds`.
    bool botWins(double seconds) {
        player.emplace(engine, hands, bot::practisedPlayer(), 7);
        bot::LevelWatch watch(engine, 0, 7);
        const bool won = runUntil(
            [&] {
                watch.observe();
                return shown("MissionComplete Panel");
            },
            seconds);
        player.reset();
        return won && watch.result().won();
    }
};

TEST_F(EndToEndTest, BuyEquipWinTheFirstLevelGoOnToTheSecondAndFindItOpenInTheMenu) {
    save::write(prefs, save::keys::PlayerCoins, 150); // saved from earlier games
    toMenu();
    EXPECT_TRUE(shown("Main Panel"));
    EXPECT_EQ(textOf("Main Coins"), "150");

    // The store: the shotgun for 100 coins, then the loadout.
    tap("Store Button");
    ASSERT_TRUE(shown("Store Panel"));
    tap("Store Next");
    tap("Store Buy");
    EXPECT_EQ(save::read(prefs, save::weaponOwnedKey(save::WeaponSlot::Shotgun)), 1);
    EXPECT_EQ(textOf("Store Coins"), "50");
    tap("Store Vault");
    ASSERT_TRUE(shown("Vault Panel"));
    tap("Equip Shotgun");
    EXPECT_EQ(save::read(prefs, save::keys::CurrentWeapon), "Shotgun");

    // The first level, chosen on the level panel.
    tap("Vault Back");
    tap("Store Back");
    tap("Play Button");
    ASSERT_TRUE(shown("Level Panel"));
    EXPECT_TRUE(shown("Level 2 Lock")) << "only the first level is open";
    tap("Level 1");
    tap("Level Play");
    ASSERT_TRUE(runUntil([&] { return scene() == "Level 1" && fpsPlayer(); }, 5.0));
    runner.step(90); // the fade and the weapon drawn
    ASSERT_TRUE(fpsPlayer()->PlayerWeaponsComponent);
    EXPECT_EQ(fpsPlayer()->PlayerWeaponsComponent->currentWeapon, save::slotIndex(save::WeaponSlot::Shotgun))
        << "the loadout's weapon is drawn";

    ASSERT_TRUE(botWins(120.0)) << "the bot clears the first level";
    EXPECT_EQ(save::read(prefs, save::keys::LevelCompletes), 1);
    const int coinsAfterWin = save::read(prefs, save::keys::PlayerCoins);
    EXPECT_EQ(coinsAfterWin, 50 + 4 * 10) << "four kills at ten coins each";

    // "Next": the interstitial plays to its end, then the second level.
    tap("Mission Next");
    ASSERT_TRUE(runUntil([&] { return scene() == "Level 2" && fpsPlayer(); }, 10.0));
    runner.step(120);
    EXPECT_EQ(fpsPlayer()->PlayerCoins, coinsAfterWin) << "the coins come along";

    // Home through the pause panel: the menu with the second level open.
    tap("Pause Button");
    ASSERT_TRUE(shown("Pause Panel"));
    tap("Pause Home");
    ASSERT_TRUE(runUntil([&] { return scene() == "Main Menue"; }, 5.0));
    runner.step();
    EXPECT_EQ(textOf("Main Coins"), std::to_string(coinsAfterWin));
    tap("Play Button");
    EXPECT_FALSE(shown("Level 2 Lock")) << "the won level opened the next";
    EXPECT_TRUE(shown("Level 3 Lock"));
}

TEST_F(EndToEndTest, KilledByTheZombiesThePlayerStartsTheLevelAgain) {
    save::levelNo() = 1;
    ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
    // Nobody at the controls: the zombies come and strike until he falls.
    ASSERT_TRUE(runUntil([&] { return shown("GameOver Panel"); }, 240.0)) << "the game-over panel opens";
    EXPECT_EQ(engine.time().timeScale(), 0.0f) << "and stops the game";
    EXPECT_LT(fpsPlayer()->hitPoints, 1.0f);

    tap("GameOver Restart");
    ASSERT_TRUE(runUntil([&] { return fpsPlayer() && fpsPlayer()->started(); }, 2.0));
    EXPECT_EQ(scene(), "Level 1");
    EXPECT_EQ(fpsPlayer()->hitPoints, 100.0f) << "a new life";
    EXPECT_EQ(fpsPlayer()->TotalEnemies, 4) << "every zombie back";
    EXPECT_FALSE(shown("GameOver Panel"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(save::levelNo(), 1) << "restarting after a loss keeps the level number";
}

TEST_F(EndToEndTest, TheLoadoutSendsThePlayerToTheStoreForAWeaponHeDoesNotOwn) {
    save::write(prefs, save::weaponOwnedKey(save::WeaponSlot::M1911), 1);
    ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
    runner.step(90);
    tap("Vault Button");
    ASSERT_TRUE(shown("Vault Panel"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    tap("NotOwned Shotgun");
    ASSERT_TRUE(shown("UnEquiped Panel"));
    tap("UnEquiped Store");
    EXPECT_EQ(save::read(prefs, save::keys::PlaymodeStore), 1);
    ASSERT_TRUE(runUntil([&] { return scene() == "Main Menue"; }, 5.0)) << "by way of the splash";
    runner.step(2);
    EXPECT_TRUE(shown("Store Panel")) << "the menu opens on its store";
    EXPECT_FALSE(shown("Main Panel"));
    EXPECT_EQ(save::read(prefs, save::keys::PlaymodeStore, -1), 0);
}

TEST_F(EndToEndTest, ARewardedVideoWatchedToItsEndPaysAHundredCoins) {
    save::write(prefs, save::keys::PlayerCoins, 30);
    toMenu();
    runner.step(120); // the video network has its ad loaded
    tap("Free Coins Button");
    ASSERT_TRUE(runUntil([&] { return save::read(prefs, save::keys::PlayerCoins) == 130; }, 10.0))
        << "paid once the video has played";
    runner.step(120);
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins), 130) << "and only once";
    EXPECT_EQ(textOf("Main Coins"), "130");
}

} // namespace
