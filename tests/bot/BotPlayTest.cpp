// The bot on small maps, judged by what a player would see: with the sniper rifle, whose kick
// throws each shot high, it learns to hold low and fells a zombie down a long hall in a round or
// two rather than sending every round over its head; with the pistol run dry it draws the next
// weapon it owns, never one it has not bought. And the loadout a balance run starts a level with.

#include "bot/Bot.h"
#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "bot/Loadout.h"
#include "content/BuildList.h"
#include "content/LevelBuilder.h"
#include "content/LevelMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/GameServices.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

// A hall 2 cells wide; the zombie stands idle 22 m north of the player and wakes only when hit.
// The player starts facing the wall, so nothing is under his crosshair until he turns.
const char* const kHallMap = "name: Level 1\n"
                             "rule: kill\n"
                             "facing: east\n"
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

    void play(const char* text, const std::string& weapon, const bot::BotSkill& skill,
              const std::vector<save::WeaponSlot>& owned = {}) {
        content::MapParse parsed = content::parseLevelMap(text, "bot.map");
        if (const auto* error = std::get_if<content::MapError>(&parsed)) FAIL() << error->text();
        map = std::get<content::LevelMap>(parsed);
        engine.scenes().setBuildList(
            {{"Level 1", [this](Engine& e) { level = content::buildLevel(e, map); }}});
        save::write(services.preferences, save::keys::CurrentWeapon, weapon);
        for (save::WeaponSlot slot : owned)
            save::write(services.preferences, save::weaponOwnedKey(slot), 1);
        save::write(services.preferences, save::keys::GameSensitivityFinal, 4.0f);
        ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
        player.emplace(engine, hands, skill, 3);
        runner.setScript([this](Engine&, std::int64_t) { player->act(); });
    }
    ~BotPlayTest() override { runner.setScript({}); }

    const PlayerWeapons& weapons() const { return *level.rig.player->PlayerWeaponsComponent; }
    int roundsOf(int slot) const {
        const GameObject* object = weapons().weaponOrder[static_cast<std::size_t>(slot)].get();
        const WeaponBehavior* weapon = object ? object->getComponent<WeaponBehavior>() : nullptr;
        return weapon ? weapon->bulletsLeft + weapon->ammo : 0;
    }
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

// A zombie that has not seen him is shot from no farther than his aim holds on it: the new
// player, whose aim strays, walks up first; the practised one fires from where he stands.
TEST_F(BotPlayTest, HeWalksUpToAnUnawareZombieTooFarForHisAimBeforeTheFirstShot) {
    const struct {
        bot::BotSkill skill;
        float fartherThan, nearerThan;
    } cases[] = {{bot::newPlayer(), 0.0f, 15.5f}, {bot::practisedPlayer(), 20.0f, 40.0f}};
    for (const auto& [skill, fartherThan, nearerThan] : cases) {
        SCOPED_TRACE(skill.name + " player");
        play(kHallMap, "AK47", skill, {save::WeaponSlot::M1911, save::WeaponSlot::AK47});
        // The bot's hands wait until the level has put the saved automatic firing (off) in place:
        // until then the rifle fires by itself at whatever crosses its sights.
        runner.setScript({});
        runner.runFor(1.2);
        runner.setScript([this](Engine&, std::int64_t) { player->act(); });
        const Ref<GameObject> zombie = level.zombies[0];
        const int rifle = save::slotIndex(save::WeaponSlot::AK47);
        int before = -1; // the rifle's rounds once it is drawn
        std::optional<float> firstShotFrom;
        for (int frame = 0; frame < static_cast<int>(20.0 / kFrame) && !firstShotFrom && zombie; ++frame) {
            const Vector3 from =
                zombie->transform().position() - level.rig.playerObject->transform().position();
            runner.step();
            if (before < 0 && weapons().currentWeapon == rifle && !weapons().switching)
                before = roundsOf(rifle);
            if (before >= 0 && roundsOf(rifle) < before) firstShotFrom = std::hypot(from.x, from.z);
        }
        ASSERT_TRUE(firstShotFrom.has_value()) << "never fired; rounds " << roundsLeft() << " of " << before;
        EXPECT_GT(*firstShotFrom, fartherThan);
        EXPECT_LT(*firstShotFrom, nearerThan);
    }
}

// Little ammunition and a zombie that takes a long time to fell, so the pistol runs dry.
const char* const kDryMap = "name: Level 1\n"
                            "rule: kill\n"
                            "ammo: 10\n"
                            "symbol i: zombie chaser idle hp=10000 run=0.5 near=3\n"
                            "map:\n"
                            "#####\n"
                            "#.i.#\n"
                            "#...#\n"
                            "#...#\n"
                            "#...#\n"
                            "#.P.#\n"
                            "#####\n";

TEST_F(BotPlayTest, WithThePistolDryHeDrawsTheNextWeaponHeOwnsNotOneHeHasNotBought) {
    play(kDryMap, "M1911", bot::practisedPlayer(), {save::WeaponSlot::M1911, save::WeaponSlot::Shotgun});
    level.rig.player->invulnerable = true;
    const int pistol = save::slotIndex(save::WeaponSlot::M1911);
    const int shotgun = save::slotIndex(save::WeaponSlot::Shotgun);
    runner.runFor(1.5);
    ASSERT_EQ(weapons().currentWeapon, pistol);
    bool drewShotgun = false;
    for (int frame = 0; frame < static_cast<int>(30.0 / kFrame) && !drewShotgun; ++frame) {
        runner.step();
        const int inHand = weapons().currentWeapon;
        EXPECT_TRUE(inHand == pistol || inHand == shotgun) << "drew weapon " << inHand;
        drewShotgun = inHand == shotgun;
    }
    EXPECT_TRUE(drewShotgun) << "still on the pistol with " << roundsLeft() << " rounds";
}

// A box of rifle rounds beside him while the rifle's reserve is full: it stays where it lies however
// often he presses "Use". The zombie at hand costs him most of his pistol rounds; short of them,
// with the other zombie asleep out of sight round the walls, he tries the box, leaves it and goes
// after that zombie.
const char* const kFullBoxMap = "name: Level 1\n"
                                "rule: kill\n"
                                "ammo: 10\n"
                                "symbol z: zombie chaser chasing hp=400 run=0.5 damage=1\n"
                                "symbol i: zombie chaser idle hp=10000 near=3\n"
                                "symbol m: ammo M4 amount=60\n"
                                "map:\n"
                                "#######\n"
                                "#i#...#\n"
                                "#.#.#.#\n"
                                "#...#.#\n"
                                "#####.#\n"
                                "#.z...#\n"
                                "#.....#\n"
                                "#..Pm.#\n"
                                "#######\n";

TEST_F(BotPlayTest, HeLeavesABoxThatWillNotBeTakenAndFightsOn) {
    play(kFullBoxMap, "M1911", bot::practisedPlayer(), {save::WeaponSlot::M1911, save::WeaponSlot::M4});
    level.rig.player->invulnerable = true;
    runner.step();
    const int rifle = save::slotIndex(save::WeaponSlot::M4);
    const int full = roundsOf(rifle);
    bool riflePlayed = false;
    for (int frame = 0; frame < static_cast<int>(60.0 / kFrame) && !riflePlayed; ++frame) {
        runner.step();
        riflePlayed = roundsOf(rifle) < full;
    }
    EXPECT_TRUE(riflePlayed) << "still at the box, the pistol not yet dry";
}

TEST(LoadoutTest, WinningInOrderHeOwnsMoreWeaponsLevelByLevelAndEquipsTheBestOfThem) {
    const bot::Loadout first = bot::loadoutBefore(1, std::nullopt);
    EXPECT_EQ(first.owned, std::vector<save::WeaponSlot>{save::startingWeapon});
    EXPECT_EQ(first.equipped, save::startingWeapon);
    std::size_t ownedBefore = 0;
    for (int level = 1; level <= content::kLevelCount; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        const bot::Loadout loadout = bot::loadoutBefore(level, std::nullopt);
        EXPECT_GE(loadout.owned.size(), ownedBefore) << "nothing bought is lost";
        ownedBefore = loadout.owned.size();
        // The first of the preference that he owns is the one in his hands.
        for (save::WeaponSlot slot : bot::weaponPreference())
            if (std::find(loadout.owned.begin(), loadout.owned.end(), slot) != loadout.owned.end()) {
                EXPECT_EQ(loadout.equipped, slot);
                break;
            }
    }
    EXPECT_EQ(bot::loadoutBefore(content::kLevelCount, std::nullopt).owned.size(), save::weaponCount)
        << "everything is bought before the last level";

    platform::PreferenceStore store({}); // kept in memory
    bot::writeLoadout(store, bot::loadoutBefore(content::kLevelCount, std::nullopt));
    for (std::size_t slot = 0; slot < save::weaponCount; ++slot)
        EXPECT_EQ(save::read(store, save::weaponOwnedKey(*save::weaponSlotAt(static_cast<int>(slot)))), 1);
    EXPECT_EQ(save::read(store, save::keys::CurrentWeapon), "AK47");
}

} // namespace
