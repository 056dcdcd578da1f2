/*
 * Drives the player's health, hunger and thirst through damage, blocking, healing and the passing
 * of time, and checks the numbers, colours, flashes and sounds that result. The checks run from
 * the fields through the HUD text to the recorded sounds, so one hit is followed to each place it
 * shows. Death is the shared end point: health below one schedules GameOverFunc, and from then on
 * healing, hunger and thirst leave the player alone. Tests that loop over cases build a new
 * PlayerLevel for each where leftover flashes, sounds or a dead player would spoil the next one.
 */
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "tests/player/PlayerFixture.h"

#include <limits>

namespace player_testing {
namespace {

using VitalsTest = PlayerTest;

// ---- Damage and the health display ----

TEST(PlayerVitals, DamagePastZeroShowsTheNegativeNumberInRed) {
    // The setting makes no difference to the killing blow, where 100 - 150 gives -50 either way.
    // It matters for the next hit: with it on health stays at -50, with it off it becomes 0, and
    // the text reads -50 in both cases.
    for (const bool showHpUnderZero : {true, false}) {
        SCOPED_TRACE(showHpUnderZero);
        PlayerLevel level;
        level.start([&](FPSPlayer& p) { p.showHpUnderZero = showHpUnderZero; });
        FPSPlayer& player = *level.player;

        player.ApplyDamage(150.0f, nullptr, false);
        EXPECT_EQ(player.hitPoints, -50.0f);
        EXPECT_EQ(level.healthNumber->text, "-50");
        EXPECT_EQ(level.healthHud().healthGui, -50.0f);
        EXPECT_EQ(player.HealthText2.at(1)->healthGui, -50.0f);
        EXPECT_EQ(level.healthColour(), Color::red());

        // A hit after death only pins the number at zero when asked to; the display stays.
        player.ApplyDamage(10.0f, nullptr, false);
        EXPECT_EQ(player.hitPoints, showHpUnderZero ? -50.0f : 0.0f);
        EXPECT_EQ(level.healthNumber->text, "-50");
    }
}

TEST_F(VitalsTest, HealthColourFollowsTheUnroundedHealthAndTheNumberRoundsHalvesToEven) {
    struct Case {
        float health;
        const char* shown;
        Color colour;
    };
    // Red runs up to and including 25, yellow up to and including 40, and the normal colour lies
    // above. The pair 40 and 40.5 shows why the unrounded value decides: both read "40", but one
    // is yellow and the other normal. Halves go to the even neighbour, so 2.5 reads "2" while 3.5
    // reads "4".
    const Case cases[] = {
        {25.0f, "25", Color::red()},  {25.5f, "26", kYellow},    {40.0f, "40", kYellow},
        {40.5f, "40", kNormalText},   {2.5f, "2", Color::red()}, {3.5f, "4", Color::red()},
        {100.0f, "100", kNormalText},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // Ten points are added first so that the hit lands exactly on the case's health. These
        // values have exact float forms, which is what allows the plain equality below.
        player->hitPoints = c.health + 10.0f;
        player->ApplyDamage(10.0f, nullptr, false);
        EXPECT_EQ(player->hitPoints, c.health);
        EXPECT_EQ(healthNumber->text, c.shown);
        EXPECT_EQ(healthColour(), c.colour);
    }
}

TEST_F(VitalsTest, DamageFlashesTheScreenWithTwiceTheDamageAsAlpha) {
    start();
    // A tiny hit keeps the doubled value below full opacity: 0.2 gives an alpha of 0.4. The flash
    // fades for 0.75 seconds, so it is gone when a second has passed.
    player->ApplyDamage(0.2f, nullptr, false);
    ASSERT_EQ(live<PainFlash>().size(), 1u);
    EXPECT_FLOAT_EQ(player->painFadeColor.a, 0.4f);
    EXPECT_EQ(player->painFadeColor.r, player->PainColor.r);
    EXPECT_EQ(live<PainFlash>()[0]->fadeLength, 0.75f);
    runFor(1.0);
    EXPECT_TRUE(live<PainFlash>().empty());
}

// Invulnerability skips only the loss of health. The hit time, the flash, the pain sound and the
// kick of the camera still happen, so code that reads timeLastDamaged sees this hit as well.
TEST_F(VitalsTest, InvulnerablePlayerKeepsHealthButStillFlinches) {
    start([](FPSPlayer& p) { p.invulnerable = true; });
    const Quaternion before = camera->transform().localRotation();
    player->ApplyDamage(20.0f, nullptr, false);
    EXPECT_EQ(player->hitPoints, 100.0f);
    EXPECT_EQ(player->timeLastDamaged, now());
    EXPECT_EQ(live<PainFlash>().size(), 1u);
    EXPECT_EQ(soundsOn(*painSource), std::vector<std::string>{"painLittle"});
    EXPECT_GT(Quaternion::angle(before, camera->transform().localRotation()), 0.1f);
}

TEST(PlayerVitals, BigHitsAndLowHealthSoundBigPain) {
    struct Case {
        float health, damage;
        const char* sound;
    };
    // Health is judged after the hit.
    const Case cases[] = {
        {100, 30, "painLittle"}, {100, 31, "painBig"}, {59, 20, "painBig"}, {60, 20, "painLittle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        PlayerLevel level;
        level.start([&](FPSPlayer& p) { p.hitPoints = c.health; });
        level.player->ApplyDamage(c.damage, nullptr, false);
        EXPECT_EQ(level.soundsOn(*level.painSource), std::vector<std::string>{c.sound});
    }
}

TEST_F(VitalsTest, PainSoundsAreAtLeastHalfASecondApart) {
    // Health is raised far above the 150 points dealt in total, so the player neither dies nor
    // drops into the low-health range during the run.
    start([](FPSPlayer& p) {
        p.hitPoints = 10000.0f;
        p.maximumHitPoints = 10000.0f;
    });
    for (int frame = 0; frame < 150; ++frame) {
        player->ApplyDamage(1.0f, nullptr, false);
        step();
    }
    const std::vector<double> times = startTimesOf({"painLittle", "painBig"});
    // Without a minimum number of sounds the spacing loop could pass by having nothing to compare.
    ASSERT_GE(times.size(), 4u);
    EXPECT_LE(times.size(), 7u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.5 - 1e-6);
}

TEST_F(VitalsTest, UnderWaterThePainIsTheDrowningSound) {
    start();
    walker->holdingBreath = true;
    player->ApplyDamage(50.0f, nullptr, false);
    EXPECT_EQ(soundsOn(*painSource), std::vector<std::string>{"painDrown"});
}

// A NaN compares false with everything, so if one reached the health, a test for being below one
// would never succeed again. The final hit of 100 proves that health is still a real number that
// can kill.
TEST_F(VitalsTest, AmountsThatAreNotNumbersAreReportedAndIgnored) {
    ScopedLogCapture logs;
    start([](FPSPlayer& p) { p.usePlayerHunger = true; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    player->ApplyDamage(nan, nullptr, false);
    player->HealPlayer(nan);
    player->UpdateHunger(nan);
    EXPECT_EQ(player->hitPoints, 100.0f);
    EXPECT_EQ(player->hungerPoints, 0.0f);
    EXPECT_TRUE(logs.contains("ApplyDamage", LogLevel::Warning));
    // Still mortal afterwards.
    player->ApplyDamage(100.0f, nullptr, false);
    EXPECT_TRUE(player->isInvoking("GameOverFunc"));
}

// ---- Blocking ----

struct BlockCase {
    // Doubles as the test's name suffix, so it must be unique among the cases and hold only
    // characters that GoogleTest accepts in a name.
    const char* name;
    Vector3 attackerAt; // the player faces +z from the origin
    // The defaults describe a hit that gets blocked, and each case switches off what it needs.
    // Cases fill these flags by position and they are all bool, so reordering them or inserting
    // one changes the meaning of existing cases without a compile error.
    bool melee = true;
    bool onlyBlockMelee = false;
    bool inAttack = false; // the weapon struck a moment ago
    bool zoomed = true;
    bool withAttacker = true;
    bool blocked = true;
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class BlockTest : public PlayerTest, public ::testing::WithParamInterface<BlockCase> {};

// With a defence of 0.8, a blocked hit of 50 costs 50 * 0.2 = 10 and leaves 90, while an unblocked
// one leaves 50. A block also replaces the flash and the pain sound with the block sound, so each
// case checks that exactly one of the two reactions took place.
TEST_P(BlockTest, BlockWeaponTakesOnlyTheUndefendedShare) {
    const BlockCase& c = GetParam();
    start();
    weapon->zoomIsBlock = true;
    weapon->blockDefenseAmt = 0.8f;
    weapon->onlyBlockMelee = c.onlyBlockMelee;
    weapon->blockSound = clip("block");
    // A shot started now puts the weapon in the middle of its own attack, which drops the guard;
    // -16 lies far enough in the past not to count.
    weapon->shootStartTime = c.inAttack ? now() : -16.0f;
    player->zoomed = c.zoomed;
    GameObject& zombie = engine.createObject("Zombie");
    zombie.transform().setPosition(c.attackerAt);
    // Cleared just before the hit so that the counts below cover nothing but this one call.
    mixer.clearPlayedSounds();

    player->ApplyDamage(50.0f, c.withAttacker ? &zombie.transform() : nullptr, c.melee);

    EXPECT_FLOAT_EQ(player->hitPoints, c.blocked ? 90.0f : 50.0f);
    EXPECT_EQ(player->blockState, c.blocked);
    EXPECT_EQ(timesPlayed("block"), c.blocked ? 1 : 0);
    EXPECT_EQ(live<PainFlash>().size(), c.blocked ? 0u : 1u);
    EXPECT_EQ(timesPlayed("painBig") + timesPlayed("painLittle"), c.blocked ? 0 : 1);
    // A hit ends the block weapon's guard.
    EXPECT_FALSE(player->zoomed);
}

// The player faces +z, so the positions probe the width of the guard. (-1, 0, 1) is 45 degrees off
// centre and is blocked, while (2, 0, 0.5) is about 76 degrees off and gets through. The two shots
// differ in onlyBlockMelee, which alone decides whether a ranged hit is stopped.
INSTANTIATE_TEST_SUITE_P(
    Vitals, BlockTest,
    ::testing::Values(BlockCase{"InFront", {0, 0, 2}}, BlockCase{"HalfLeft", {-1, 0, 1}},
                      BlockCase{"FromBehind", {0, 0, -2}, true, false, false, true, true, false},
                      BlockCase{"FromTheSide", {2, 0, 0.5f}, true, false, false, true, true, false},
                      BlockCase{"ShotWhileBlockingAnything", {0, 0, 2}, false},
                      BlockCase{
                          "ShotAgainstMeleeOnlyBlock", {0, 0, 2}, false, true, false, true, true, false},
                      BlockCase{"DuringOwnAttack", {0, 0, 2}, true, false, true, true, true, false},
                      BlockCase{"NotRaised", {0, 0, 2}, true, false, false, false, true, false},
                      BlockCase{"NoAttacker", {0, 0, 2}, true, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<BlockCase>& param) { return std::string(param.param.name); });

TEST(PlayerVitals, BlockedHitsKickTheViewByTheSameFixedAmount) {
    // Same seed, so the same kick direction: only the amount can differ.
    auto kickAfter = [](float damage, bool blocking) {
        // Each call gets its own level, so no earlier kick is left in the camera's rotation.
        PlayerLevel level;
        level.start();
        level.weapon->zoomIsBlock = true;
        level.weapon->blockDefenseAmt = 0.5f;
        level.player->zoomed = blocking;
        GameObject& zombie = level.engine.createObject("Zombie");
        zombie.transform().setPosition({0, 0, 2});
        // Seeded after all the setup, so random numbers drawn while starting the level cannot
        // shift the kick's direction.
        level.engine.random().reseed(7);
        const Quaternion before = level.camera->transform().localRotation();
        level.player->ApplyDamage(damage, &zombie.transform(), true);
        return Quaternion::angle(before, level.camera->transform().localRotation());
    };
    const float blockedSmall = kickAfter(2.0f, true);
    const float blockedBig = kickAfter(60.0f, true);
    EXPECT_GT(blockedSmall, 0.5f);
    // Damage of 2 and of 60 must turn the camera equally when blocked, so the kick cannot depend
    // on the damage there. The check above makes sure that the equal amount is not simply zero.
    EXPECT_NEAR(blockedSmall, blockedBig, 1e-3f);
    // Unblocked, a small hit kicks less than the cap a big one reaches.
    EXPECT_LT(kickAfter(0.02f, false), kickAfter(60.0f, false));
}

// ---- Healing ----

TEST(PlayerVitals, HealingStopsAtTheMaximumAndHarmfulHealingHurts) {
    struct Case {
        float health, heal;
        bool hungryThirsty;
        float after;
        std::size_t flashes;
    };
    // 180 + 50 stops at the maximum of 200. Healing by -10 takes health away and flashes like a
    // hit, unless the hungryThirsty argument is set, which keeps the loss but drops the flash. At
    // 0.5 the player is already dead, so neither sign changes anything.
    const Case cases[] = {
        {180, 50, false, 200, 0}, {100, 20, false, 120, 0},   {100, -10, false, 90, 1},
        {100, -10, true, 90, 0},  {0.5f, 50, false, 0.5f, 0}, {0.5f, -10, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.health << " + " << c.heal);
        PlayerLevel level;
        level.start([&](FPSPlayer& p) { p.hitPoints = c.health; });
        level.player->HealPlayer(c.heal, c.hungryThirsty);
        EXPECT_FLOAT_EQ(level.player->hitPoints, c.after);
        EXPECT_EQ(level.live<PainFlash>().size(), c.flashes);
    }
}

TEST_F(VitalsTest, HealthRegeneratesAfterAPauseUpToItsLimit) {
    start([](FPSPlayer& p) { p.regenerateHealth = true; });
    player->ApplyDamage(50.0f, nullptr, false);
    runFor(6.9);
    // Still exactly 50 just before the seven-second mark: the pause after the hit must pass before
    // anything is added.
    EXPECT_EQ(player->hitPoints, 50.0f);
    runFor(1.0);
    EXPECT_GT(player->hitPoints, 50.0f);
    runFor(3.0);
    EXPECT_GE(player->hitPoints, 100.0f);
    // Regeneration stops once health has reached 100, so the last frame may overshoot by that
    // frame's share of 25 points a second. Its own limit of 100 is lower than the 200 that healing
    // can reach, and the text rounds the overshoot away.
    EXPECT_LE(player->hitPoints, 100.0f + 25.0f * kFrame + 1e-3f);
    EXPECT_EQ(healthNumber->text, "100");
}

// ---- Hunger and thirst ----

TEST_F(VitalsTest, HungerAndThirstStayWithinTheirRange) {
    start([](FPSPlayer& p) { p.usePlayerHunger = p.usePlayerThirst = true; });
    // 99.5 + 1 would be 100.5 and must be held at 100; the large negative amounts check the floor
    // at 0 in the same way.
    player->hungerPoints = 99.5f;
    player->UpdateHunger(1.0f);
    EXPECT_EQ(player->hungerPoints, 100.0f);
    player->UpdateHunger(-500.0f);
    EXPECT_EQ(player->hungerPoints, 0.0f);
    player->thirstPoints = 99.5f;
    player->UpdateThirst(3.0f);
    EXPECT_EQ(player->thirstPoints, 100.0f);
    player->UpdateThirst(-101.0f);
    EXPECT_EQ(player->thirstPoints, 0.0f);
    EXPECT_EQ(player->lastThirstTime, now());
}

TEST_F(VitalsTest, HungerAndThirstColoursWarnAsTheyGrow) {
    struct Case {
        float points;
        Color colour;
        float shown;
    };
    // The limits are exclusive: 65 is still normal and 85 still yellow, and half a point more
    // moves to the next colour. The colour goes by the exact points, while the display shows them
    // rounded.
    const Case cases[] = {
        {65.0f, kNormalText, 65}, {65.5f, kYellow, 66}, {85.0f, kYellow, 85}, {85.5f, Color::red(), 86}};
    start([](FPSPlayer& p) { p.usePlayerHunger = p.usePlayerThirst = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Both needs are reset first, because the update calls add to the current points rather
        // than replacing them.
        player->hungerPoints = player->thirstPoints = 0.0f;
        player->UpdateHunger(c.points);
        player->UpdateThirst(c.points);
        EXPECT_EQ(player->HungerGUIText->color, c.colour);
        EXPECT_EQ(player->ThirstGUIText->color, c.colour);
        EXPECT_EQ(player->HungerText->hungerGui, c.shown);
        EXPECT_EQ(player->ThirstText2.at(1)->thirstGui, c.shown);
    }
}

TEST_F(VitalsTest, HungerClockAddsAPointEverySevenSeconds) {
    start([](FPSPlayer& p) { p.usePlayerHunger = true; });
    runFor(6.9);
    // The two checks on either side of seven seconds pin the first tick, and the next seven
    // seconds bring exactly one more. Thirst is switched off here and must not move.
    EXPECT_EQ(player->hungerPoints, 0.0f);
    runFor(0.2);
    EXPECT_EQ(player->hungerPoints, 1.0f);
    runFor(7.0);
    EXPECT_EQ(player->hungerPoints, 2.0f);
    EXPECT_EQ(player->thirstPoints, 0.0f);
    EXPECT_TRUE(player->hungerGuiObjInstance->activeSelf());
}

TEST(PlayerVitals, StarvingAndThirstyPlayersLoseFiveHealthEveryThreeSecondsUntilDead) {
    for (const bool hunger : {true, false}) {
        SCOPED_TRACE(hunger ? "hunger" : "thirst");
        PlayerLevel level;
        level.start([&](FPSPlayer& p) {
            p.usePlayerHunger = hunger;
            p.usePlayerThirst = !hunger;
            // Twelve gives two ticks that are survived and one that kills: 12, 7, 2, -3. The
            // fourth period must leave -3 as it is, since the dead no longer starve.
            p.hitPoints = 12.0f;
            (hunger ? p.hungerPoints : p.thirstPoints) = 100.0f;
        });
        FPSPlayer& player = *level.player;
        level.runFor(2.9);
        EXPECT_EQ(player.hitPoints, 12.0f);
        level.runFor(0.2);
        EXPECT_EQ(player.hitPoints, 7.0f);
        ASSERT_EQ(level.live<PainFlash>().size(), 1u);
        // Starvation flashes in the pain colour as it is, not by the damage.
        EXPECT_EQ(level.live<PainFlash>()[0]->fadeColor, player.PainColor);
        level.runFor(3.0);
        EXPECT_EQ(player.hitPoints, 2.0f);
        EXPECT_FALSE(player.isInvoking("GameOverFunc"));
        level.runFor(3.0);
        EXPECT_EQ(player.hitPoints, -3.0f);
        EXPECT_TRUE(player.isInvoking("GameOverFunc"));
        level.runFor(3.0);
        EXPECT_EQ(player.hitPoints, -3.0f);
    }
}

TEST(PlayerVitals, APlayerDeadOfHungerDiesOnceThoughThirstTicksInTheSameFrame) {
    PlayerLevel level;
    level.start([](FPSPlayer& p) {
        p.usePlayerHunger = p.usePlayerThirst = true;
        // Chosen so that one tick of five leaves 0.5, which is below one and therefore dead,
        // though still positive. A second tick in that frame would bring health to -4.5 and add
        // another flash and death sound.
        p.hitPoints = 5.5f;
        p.hungerPoints = p.maxHungerPoints;
        p.thirstPoints = p.maxThirstPoints;
    });
    FPSPlayer& player = *level.player;
    level.runFor(3.1);
    // Hunger took him to 0.5: dead, and the thirst tick of that frame leaves the dead alone.
    EXPECT_FLOAT_EQ(player.hitPoints, 0.5f);
    EXPECT_EQ(level.timesPlayed("die"), 1);
    EXPECT_EQ(level.live<PainFlash>().size(), 1u);
    level.runFor(1.0);
    EXPECT_EQ(level.timesPlayed("die"), 1);
}

// ---- Death ----

TEST(PlayerVitals, HealthBelowOneKills) {
    struct Case {
        float damage;
        bool dies;
    };
    // 1.5 - 0.5 leaves exactly 1 and the player lives; 1.5 - 0.6 leaves about 0.9 and he dies. The
    // border is one, not zero.
    for (const Case c : {Case{0.5f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.damage);
        PlayerLevel level;
        level.start([](FPSPlayer& p) { p.hitPoints = 1.5f; });
        level.player->ApplyDamage(c.damage, nullptr, false);
        EXPECT_EQ(level.player->isInvoking("GameOverFunc"), c.dies);
        EXPECT_EQ(level.timesPlayed("die"), c.dies ? 1 : 0);
    }
}

TEST_F(VitalsTest, DeathStopsThePlayerFadesToBlackAndCallsGameOverTwoSecondsLater) {
    start();
    player->bulletTimeActive = true;
    walker->inputX = 1.0f;
    walker->inputY = 2.0f;
    // The fade-in from start-up is removed, and a frame run, before the fatal hit, so the single
    // fader counted afterwards is the one that death created.
    for (SceneFader* fader : live<SceneFader>())
        engine.destroy(fader->gameObject());
    step();

    player->ApplyDamage(200.0f, nullptr, false);
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_EQ(walker->inputX, 0.0f);
    EXPECT_EQ(walker->inputY, 0.0f);
    EXPECT_TRUE(walker->cancelSprint);
    EXPECT_EQ(soundsOn(*painSource).back(), "die");
    ASSERT_EQ(live<SceneFader>().size(), 1u);
    EXPECT_EQ(live<SceneFader>()[0]->direction, FadeDirection::Out);
    EXPECT_EQ(live<SceneFader>()[0]->fadeLength, 1.0f);

    // Death and game over are separate steps: the call is still pending at 1.9 seconds and has run
    // by 2.1.
    runFor(1.9);
    EXPECT_TRUE(player->isInvoking("GameOverFunc"));
    runFor(0.2);
    EXPECT_FALSE(player->isInvoking("GameOverFunc"));
}

TEST_F(VitalsTest, DrowningPlayerDiesWithTheDrowningSound) {
    start();
    walker->drowning = true;
    // Die is sent as a message by name, without any damage before it, so the drowning death sound
    // is the only sound on the pain source.
    playerObject->sendMessage("Die");
    EXPECT_EQ(soundsOn(*painSource), std::vector<std::string>{"dieDrown"});
}

TEST_F(VitalsTest, TheDeadIgnoreHealingHungerAndThirst) {
    start([](FPSPlayer& p) { p.usePlayerHunger = p.usePlayerThirst = true; });
    // This leaves health at exactly 0, so a heal of 50 or a hunger step of 10 that got through
    // would show up in the values below.
    player->ApplyDamage(100.0f, nullptr, false);
    player->HealPlayer(50.0f);
    player->UpdateHunger(10.0f);
    player->UpdateThirst(10.0f);
    EXPECT_EQ(player->hitPoints, 0.0f);
    EXPECT_EQ(player->hungerPoints, 0.0f);
    EXPECT_EQ(player->thirstPoints, 0.0f);
}

} // namespace
} // namespace player_testing
