// The bot on small maps, judged by what a player would see: with the sniper rifle, whose kick
// throws each shot high, it learns to hold low and fells a zombie down a long hall in a round or
// two rather than sending every round over its head.

#include "bot/Bot.h"
#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "content/LevelBuilder.h"
#include "content/LevelMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/services/GameServices.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

// A hall 2 cells wide; the zombie stands idle 22 m north of the player and wakes only when hit.
const char* const kHallMap = "name: Level 1\n"
                             "rule: kill\n"
                             "symbol i: zombie chaser idle hp=100 near=3\n"
                             "map:\n"
                             "####\n"
                             "#.i#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#..#\n"
                             "#.P#\n"
                             "####\n";

class BotPlayTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{3, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 3}};
    GameServices services = provideGameServices(engine);
    bot::BotHands hands{services.script, services.ui};
    content::LevelMap map;
    content::BuiltLevel level;
    std::optional<bot::Bot> player;

    void play(const char* text, const std::string& weapon, const bot::BotSkill& skill) {
        content::MapParse parsed = content::parseLevelMap(text, "bot.map");
        ASSERT_TRUE(std::holds_alternative<content::LevelMap>(parsed));
        map = std::get<content::LevelMap>(parsed);
        engine.scenes().setBuildList(
            {{"Level 1", [this](Engine& e) { level = content::buildLevel(e, map); }}});
        save::write(services.preferences, save::keys::CurrentWeapon, weapon);
        save::write(services.preferences, save::keys::GameSensitivityFinal, 4.0f);
        ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
        player.emplace(engine, hands, skill, 3);
        runner.setScript([this](Engine&, std::int64_t) { player->act(); });
    }
    ~BotPlayTest() override { runner.setScript({}); }

    int roundsLeft() const {
        const PlayerWeapons* weapons = level.rig.player->PlayerWeaponsComponent.get();
        const WeaponBehavior* inHand = weapons ? weapons->currentWeaponAs<WeaponBehavior>() : nullptr;
        return inHand ? inHand->bulletsLeft + inHand->ammo : 0;
    }
};

TEST_F(BotPlayTest, WithTheSniperHeHoldsLowForTheKickAndFellsTheZombieDownTheHall) {
    // The new player's aim strays more, so he may need a clip; a practised one a round or two.
    const struct {
        bot::BotSkill skill;
        int mostRounds;
    } cases[] = {{bot::practisedPlayer(), 2}, {bot::newPlayer(), 5}};
    for (const auto& [skill, mostRounds] : cases) {
        SCOPED_TRACE(skill.name + " player");
        play(kHallMap, "Sniper", skill);
        ASSERT_EQ(level.zombies.size(), 1u);
        const Ref<GameObject> zombie = level.zombies[0];
        runner.runFor(1.5); // the rifle drawn
        const int before = roundsLeft();
        ASSERT_GT(before, 0);
        for (int frame = 0; frame < static_cast<int>(12.0 / kFrame); ++frame) {
            runner.step();
            if (zombie->getComponent<CharacterDamage>()->hitPoints <= 0.0f) break;
        }
        EXPECT_LE(zombie->getComponent<CharacterDamage>()->hitPoints, 0.0f) << "the zombie still stands";
        EXPECT_LE(before - roundsLeft(), mostRounds) << "rounds sent over its head";
    }
}

} // namespace
