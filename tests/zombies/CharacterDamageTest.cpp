/*
 * Damage is dealt to zombies through their hit helper, and the tests follow it from hit points to
 * the kill, the enemy count, the coins and the mission-complete panel. A scene must be loaded
 * first, then the player and zombies are built, and one step starts them before any hit. Some
 * effects are there as soon as the hit returns, while the panel needs three seconds of game time.
 * The later tests cover which levels turn a single hit into an alarm for other zombies.
 */
#include "ZombieFixture.h"
#include "missions/ExtraWork.h"
#include "platform/core/Log.h"
#include "platform/kit/CorpseRemover.h"
#include "platform/kit/NpcBrain.h"
#include "save/PrefKeys.h"

#include <cmath>
#include <limits>
#include <optional>

namespace zombies_testing {
namespace {

class CharacterDamageTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // The scenes have empty builders, so loading one supplies little more than its name and
        // the tests place the objects they need.
        engine.scenes().setBuildList(
            {{"Level 3", [](Engine&) {}}, {"Level 7", [](Engine&) {}}, {"Level 8", [](Engine&) {}}});
    }

    /// Loads the named level, then puts the player and one zombie into it and starts them.
    void startLevel(const std::string& scene = "Level 3", int enemies = 3) {
        // A failed ASSERT leaves only this helper, not the calling test. The enemies argument is
        // the count given to the player, not the number of zombies placed, which is one.
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        buildPlayer({}, enemies);
        zombie = addZombie({0, 0, 25});
        step();
    }

    // Reads the stored preference rather than the player's field, so it proves that the coins were
    // written out.
    int coinsSaved() const { return save::read(prefs, save::keys::PlayerCoins); }

    Zombie zombie;
};

// hits and hitPointsAfter run in parallel and must have the same length, because the test indexes
// both by the size of hits. kills is 0 or 1 and scales the expected count and coins.
struct HitsCase {
    const char* name;
    std::vector<float> hits;
    std::vector<float> hitPointsAfter;
    int kills;
};

class DamageAndKill : public CharacterDamageTest, public ::testing::WithParamInterface<HitsCase> {};

TEST_P(DamageAndKill, HitPointsFallToZeroAndTheKillIsCountedOnce) {
    const HitsCase& c = GetParam();
    startLevel();
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
        zombie.hit(c.hits[i]);
        EXPECT_FLOAT_EQ(zombie.damage->hitPoints, c.hitPointsAfter[i]) << "after hit " << i;
    }
    // For ThreeOfForty, 100 falls to 60, 20 and then 0 rather than -20; one kill leaves 3 - 1 = 2
    // enemies and pays 10 coins. In DeadTakesNoMore the last two hits land on a dead zombie and
    // change none of these.
    EXPECT_EQ(player->TotalEnemies, 3 - c.kills);
    EXPECT_EQ(player->PlayerCoins, 10 * c.kills);
    EXPECT_EQ(enemiesText->text, std::to_string(3 - c.kills));
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageAndKill,
                         ::testing::Values(HitsCase{"ThreeOfForty", {40, 40, 40}, {60, 20, 0}, 1},
                                           HitsCase{"ExactlyWhatIsLeft", {30, 70}, {70, 0}, 1},
                                           HitsCase{"Overkill", {250}, {0}, 1},
                                           HitsCase{"DeadTakesNoMore", {100, 100, 40}, {0, 0, 0}, 1},
                                           HitsCase{"Wounded", {99.5f}, {0.5f}, 0},
                                           HitsCase{"Nothing", {0}, {100}, 0}),
                         [](const ::testing::TestParamInfo<HitsCase>& param) {
                             // GoogleTest needs unique names made of letters, digits or
                             // underscores, which limits what a row may be called.
                             return std::string(param.param.name);
                         });

TEST_F(CharacterDamageTest, ZeroDamageStillTurnsTheZombieOnThePlayer) {
    startLevel();
    zombie.controller->Idle = true;
    zombie.hit(0.0f);
    // The controller is told of the hit at once, even at zero damage; the target and the shown
    // animation are checked only after its next frame.
    EXPECT_TRUE(zombie.controller->HitedPlayer);
    EXPECT_FLOAT_EQ(zombie.controller->delay, 1.5f);
    EXPECT_FLOAT_EQ(zombie.damage->hitPoints, 100.0f);
    step();
    EXPECT_EQ(zombie.controller->Target.get(), playerObject);
    EXPECT_EQ(zombie.shown(), 4);
}

TEST_F(CharacterDamageTest, SecondCallOnTheDeadLeavesItsControllerAlone) {
    startLevel();
    zombie.hit(100.0f);
    // Both fields are set to values that a live hit would overwrite with true and 1.5, so finding
    // them unchanged proves that the second call never reached the controller.
    zombie.controller->HitedPlayer = false;
    zombie.controller->delay = -5.0f;
    zombie.hit(100.0f); // the body-part receiver forwarding the same shot
    EXPECT_FALSE(zombie.controller->HitedPlayer);
    EXPECT_FLOAT_EQ(zombie.controller->delay, -5.0f);
    EXPECT_EQ(player->TotalEnemies, 2);
}

TEST_F(CharacterDamageTest, LastKillCompletesTheLevelThreeSecondsLater) {
    startLevel("Level 3", 1);
    zombie.hit(100.0f);
    const double killed = now();
    EXPECT_EQ(enemiesText->text, "0");
    // Just short of three seconds the panel must still be hidden; the loop below then finds the
    // frame on which it appears, giving up at four seconds.
    runFor(2.9);
    EXPECT_FALSE(missionCompletePanel->activeSelf());
    while (!missionCompletePanel->activeSelf() && now() < killed + 4.0)
        step();
    ASSERT_TRUE(missionCompletePanel->activeSelf());
    EXPECT_NEAR(now() - killed, 3.0, kFrame + 1e-6);
}

TEST_F(CharacterDamageTest, EveryKillAtOrBelowZeroRaisesTheSuccessAgain) {
    // Starting at zero makes the first kill take the count to -1 and the second to -2, so a check
    // for exactly zero would never complete the level.
    startLevel("Level 3", 0);
    Zombie another = addZombie(
        {5, 0, 25}, [](ZombieController&, CharacterDamage&) {}, "Another");
    step();
    zombie.hit(100.0f);
    EXPECT_EQ(player->TotalEnemies, -1);
    EXPECT_EQ(enemiesText->text, "-1");
    runFor(1.0);
    another.hit(100.0f);
    EXPECT_EQ(enemiesText->text, "-2");
    // The first kill is at 0 s and the second at 1 s. This run ends at 3.1 s, past the first
    // success; the panel is then hidden, and one more second reaches 4.1 s, past the second
    // success due at 4 s.
    runFor(2.1);
    ASSERT_TRUE(missionCompletePanel->activeSelf()) << "three seconds after the first kill";
    missionCompletePanel->setActive(false);
    runFor(1.0);
    EXPECT_TRUE(missionCompletePanel->activeSelf()) << "and again three seconds after the second";
}

TEST_F(CharacterDamageTest, EnemyCountShownFromTheStart) {
    startLevel("Level 3", 12);
    // No hit has been dealt, so the text must have been filled in by the start-up step alone.
    EXPECT_EQ(enemiesText->text, "12");
}

TEST_F(CharacterDamageTest, KillPaysTenWhateverTheSceneSays) {
    ASSERT_TRUE(engine.scenes().loadScene("Level 3"));
    buildPlayer();
    // The 50 is set before the zombie starts, and the step replaces it with 10, so a reward
    // configured in the scene has no effect.
    zombie = addZombie({0, 0, 25}, [](ZombieController&, CharacterDamage& d) { d.CoinsPerHead = 50; });
    step();
    EXPECT_EQ(zombie.damage->CoinsPerHead, 10);
    zombie.hit(100.0f);
    EXPECT_EQ(player->PlayerCoins, 10);
}

TEST_F(CharacterDamageTest, CoinsAreSavedOnEveryKill) {
    startLevel();
    // A balance other than zero shows that the reward is added to what the player has: 30 becomes
    // 40, then 50.
    player->PlayerCoins = 30;
    Zombie another = addZombie(
        {5, 0, 25}, [](ZombieController&, CharacterDamage&) {}, "Another");
    step();
    zombie.hit(100.0f);
    EXPECT_EQ(coinsSaved(), 40);
    EXPECT_EQ(coinsText->text, "40");
    another.hit(100.0f);
    EXPECT_EQ(coinsSaved(), 50);
    EXPECT_EQ(coinsText->text, "50");
}

// Covers NaN and negative infinity. Subtracting NaN would make the hit points NaN, which compares
// false with everything, and subtracting negative infinity would make them infinite; either way
// the zombie could no longer be killed.
class UnusableDamage : public CharacterDamageTest, public ::testing::WithParamInterface<float> {};

TEST_P(UnusableDamage, IsRefusedButStillTurnsTheZombie) {
    startLevel();
    // The capture must exist before the hit, or the warning would be missed.
    ScopedLogCapture log;
    zombie.hit(GetParam());
    EXPECT_FLOAT_EQ(zombie.damage->hitPoints, 100.0f);
    EXPECT_TRUE(zombie.controller->HitedPlayer);
    EXPECT_TRUE(log.contains("unusable damage", LogLevel::Warning));
    EXPECT_EQ(player->TotalEnemies, 3);
    zombie.hit(100.0f); // still mortal
    EXPECT_EQ(player->TotalEnemies, 2);
}

INSTANTIATE_TEST_SUITE_P(Amounts, UnusableDamage,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           -std::numeric_limits<float>::infinity()));

TEST_F(CharacterDamageTest, EndlessDamageKills) {
    startLevel();
    // Positive infinity is accepted, unlike the two amounts above: it takes all the hit points,
    // which stop at 0, and counts as one ordinary kill.
    zombie.hit(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(zombie.damage->hitPoints, 0.0f);
    EXPECT_EQ(player->TotalEnemies, 2);
    EXPECT_EQ(player->PlayerCoins, 10);
}

TEST_F(CharacterDamageTest, EnableFindsTheKitPartsAndSwitchesTheRemoverOff) {
    ASSERT_TRUE(engine.scenes().loadScene("Level 3"));
    buildPlayer();
    CorpseRemover* remover = nullptr;
    NpcBrain* brain = nullptr;
    // The parts are added in the set-up callback so that they exist before the damage component
    // starts and looks for them.
    zombie = addZombie({0, 0, 25}, [&](ZombieController&, CharacterDamage& d) {
        remover = &d.gameObject().addComponent<CorpseRemover>();
        brain = &d.gameObject().addComponent<NpcBrain>();
        d.removeBody = true;
        d.hitPoints = 80.0f;
    });
    step();
    EXPECT_EQ(zombie.damage->RemoveBodyComponent.get(), remover);
    // The remover is off even though removeBody is true, so a living zombie does not begin
    // removing its body.
    EXPECT_FALSE(remover->enabled());
    EXPECT_EQ(zombie.damage->AIComponent.get(), brain);
    // The starting value is copied from the configured 80, not from the usual 100.
    EXPECT_FLOAT_EQ(zombie.damage->initialHitPoints, 80.0f);
    EXPECT_EQ(zombie.damage->myTransform.get(), &zombie.object->transform());
    EXPECT_FLOAT_EQ(zombie.damage->npcHitPoints(), 80.0f);
}

// An empty ruleLevel means that no mission rules object is created at all, which differs from
// rules carrying another level's number.
struct AlertCase {
    const char* name;
    const char* scene;
    std::optional<int> ruleLevel;
    bool alerts;
};

class LevelAlert : public CharacterDamageTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(LevelAlert, AHitSendsEveryZombieRunningAtThePlayer) {
    const AlertCase& c = GetParam();
    ASSERT_TRUE(engine.scenes().loadScene(c.scene));
    buildPlayer();
    if (c.ruleLevel) {
        GameObject& rules = engine.createObject("Mission Rules");
        rules.setTag("ScriptManager");
        ExtraWork& mission = rules.addComponent<ExtraWork>();
        mission.setEnabled(false); // only its level number matters here
        mission.LevelNo = *c.ruleLevel;
    }
    GameObject& point = addObject("Waypoint", {-30, 0, -30});
    auto patrolling = [&](ZombieController& z, CharacterDamage&) {
        z.petrolling = true;
        z.Waypoints = {&point};
    };
    Zombie shot = addZombie({0, 0, 35}, patrolling, "Shot");
    Zombie eating = addZombie(
        {30, 0, 30}, [](ZombieController& z, CharacterDamage&) { z.ZombieEatingMode = true; }, "Eating");
    Zombie offLayer = addZombie({-30, 0, 30}, patrolling, "Off Layer");
    // Layer 0 takes this zombie out of the alarm: the checks at the end expect it to keep
    // patrolling even on levels that alert the others.
    offLayer.object->setLayer(0);
    step();
    shot.hit(100.0f);
    shot.hit(10.0f); // also from a dead zombie

    for (const Zombie* z : {&shot, &eating}) {
        SCOPED_TRACE(z->object->name());
        // The eating zombie starts with ZombieEatingMode on, so for it MoveTowards decides the
        // result. No step runs after the hits, so the alarm must take effect within the hit calls
        // themselves.
        EXPECT_EQ(z->controller->ZombieEatingMode && z->controller->MoveTowards, c.alerts);
        if (c.alerts) {
            EXPECT_FALSE(z->controller->petrolling);
            EXPECT_EQ(z->controller->Target.get(), playerObject);
        }
    }
    EXPECT_TRUE(offLayer.controller->petrolling);
    EXPECT_FALSE(offLayer.controller->MoveTowards);
}

TEST_F(CharacterDamageTest, AShotThatLandsOnTheDeadStillWakesTheHorde) {
    ASSERT_TRUE(engine.scenes().loadScene("Level 8"));
    buildPlayer();
    // This zombie has no hit points from the start, so the alarm can only come from a hit on the
    // dead; in the test above a live hit came first.
    Zombie dead = addZombie({0, 0, 35}, [](ZombieController&, CharacterDamage& d) { d.hitPoints = 0.0f; });
    Zombie eating = addZombie(
        {30, 0, 30}, [](ZombieController& z, CharacterDamage&) { z.ZombieEatingMode = true; }, "Eating");
    step();
    dead.hit(10.0f);
    EXPECT_TRUE(eating.controller->MoveTowards);
    EXPECT_EQ(eating.controller->Target.get(), playerObject);
    // Waking the others does not count as a kill, so the enemy count stays at 3.
    EXPECT_EQ(player->TotalEnemies, 3);
}

// Level 8 alerts without any rules, Level 7 only when the rules also say 7, and the last row shows
// that rules of 7 do nothing on another level.
INSTANTIATE_TEST_SUITE_P(Levels, LevelAlert,
                         ::testing::Values(AlertCase{"LevelEight", "Level 8", std::nullopt, true},
                                           AlertCase{"LevelSevenWithRulesOfSeven", "Level 7", 7, true},
                                           AlertCase{"LevelSevenWithOtherRules", "Level 7", 6, false},
                                           AlertCase{"OtherLevel", "Level 3", 7, false}),
                         [](const ::testing::TestParamInfo<AlertCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace zombies_testing
