// The bot's tools: the hands laid on the controls, the recording's file, a run's result line, the
// balance figures and the invariants the soak checks.

#include "ads/AdsManager.h"
#include "bot/BotHands.h"
#include "bot/Invariants.h"
#include "bot/LevelWatch.h"
#include "bot/Recording.h"
#include "bot/RunStatistics.h"
#include "content/BuildList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/TouchControls.h"
#include "platform/services/GameServices.h"
#include "player/FPSPlayer.h"
#include "save/LevelProgress.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace {

using namespace platform;

// Both halves go the same way: say what is held, apply it, step the engine, then read the
// controls. The step has to come between apply and the reads.
TEST(BotHandsTest, EachFrameLaysDownOnlyWhatChanged) {
    Engine engine;
    HeadlessRunner runner(engine);
    GameServices services = provideGameServices(engine);
    bot::BotHands hands(services.script, services.ui);
    std::vector<bot::HandsFrame> told;
    // Collects what each apply hands on, so the test can count the frames and see what was held.
    hands.onApply([&](const bot::HandsFrame& frame) { told.push_back(frame); });

    hands.hold("Fire");
    hands.hold("Fire");
    hands.setAxis("Joystick Look X", 0.5f);
    hands.apply();
    runner.step();
    EXPECT_TRUE(services.controls.getButton("Fire"));
    EXPECT_FLOAT_EQ(services.controls.getAxisRaw("Joystick Look X"), 0.5f);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].held, std::vector<std::string>{"Fire"}) << "held once however often it was said";

    // The next frame starts from nothing held: what is not said again is let go.
    hands.hold("Reload");
    hands.apply();
    runner.step();
    EXPECT_FALSE(services.controls.getButton("Fire"));
    // Reload was not held in the frame before, so this is also the frame in which it goes down.
    EXPECT_TRUE(services.controls.getButtonDown("Reload"));
    EXPECT_EQ(services.controls.getAxisRaw("Joystick Look X"), 0.0f);
}

// Builds a recording whose values are awkward to write as text, for the round trip and, with one
// piece altered at a time, for the broken files.
bot::Recording sampleRecording() {
    bot::Recording recording;
    recording.seed = 42;
    recording.start = "Level 3";
    recording.ads = "fill=1,delay=1,video=15,outcome=player";
    // "Frag Grenade" has a space in it, so a saved value cannot be cut off at the first blank.
    recording.save = {{bot::SavedValue::Type::Int, "PlayerCoins", "40"},
                      {bot::SavedValue::Type::String, "CurrentWeapon", "Frag Grenade"}};
    // The top bit of this number is set, so it fits an unsigned 64-bit integer but not a signed
    // one.
    recording.buildList = {{0, "Splash", 0}, {3, "Level 3", 0x9a1f0c22e4b7d310ULL}};
    bot::HandsFrame first;
    first.held = {"Fire"};
    first.axes = {{"Joystick Look X", 0.31f}};
    first.widgets = {"Mission Play"};
    bot::HandsFrame second;
    // -1.0e-7 would turn into zero if written with six decimals, so the text must carry enough
    // digits to give back the same float.
    second.axes = {{"Joystick Look X", -1.0e-7f}, {"Joystick Move Y", 1.0f}};
    recording.frames = {{12, first}, {13, first}, {14, second}};
    // Frame 13 keeps the button and axis of frame 12 but names no widget. That counts as no
    // change, so a widget belongs to its own frame and is not carried on as a held button is.
    recording.frames[1].hands.widgets.clear();
    bot::StateDigest digest;
    digest.parts[2] = 0xdeadbeef;
    recording.checks = {{60, digest}};
    // Later than both the last input (14) and the last check (60), so the length of the run cannot
    // be worked out from those and needs its own "end" line.
    recording.lastFrame = 75;
    return recording;
}

TEST(RecordingTest, ItsTextReadsBackToTheSameRunWithExactAxisValues) {
    const bot::Recording recording = sampleRecording();
    const std::string text = recording.text();
    auto parsed = bot::Recording::parse(text);
    // The message is evaluated only when the check fails, so std::get does not throw after a good
    // parse.
    ASSERT_TRUE(std::holds_alternative<bot::Recording>(parsed)) << std::get<std::string>(parsed);
    const bot::Recording& read = std::get<bot::Recording>(parsed);
    EXPECT_EQ(read.seed, 42u);
    EXPECT_EQ(read.start, "Level 3");
    EXPECT_EQ(read.save, recording.save);
    EXPECT_EQ(read.buildList, recording.buildList);
    // Frame 13 changed nothing: it has no line and is not read back.
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_EQ(read.frames[0].hands, recording.frames[0].hands);
    EXPECT_EQ(read.frames[1].frame, 14);
    // Index 1 of what was read is index 2 of the original, because frame 13 dropped out.
    EXPECT_EQ(read.frames[1].hands, recording.frames[2].hands)
        << "the fire button let go, the axes bit for bit";
    ASSERT_EQ(read.checks.size(), 1u);
    EXPECT_EQ(read.checks[0].digest, recording.checks[0].digest);
    EXPECT_EQ(read.lastFrame, 75);
}

TEST(RecordingTest, ABrokenFileIsRefusedWithItsLine) {
    const std::string good = sampleRecording().text();
    // Changes the first place where `from` occurs in a fresh copy of the good text, so each case
    // has a single fault. `from` must occur in it: otherwise find gives npos and replace throws
    // std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string error;
    };
    // Turning frame 14 into 11 puts it after frame 12, which breaks the rising order of frames.
    // The last case takes away the end line, as in a file cut short.
    const Case cases[] = {
        {"hello\n", "line 1: not a zombie-siege recording"},
        {replaced("seed 42", "seed many"), "line 2: the seed is not a whole number"},
        {replaced("14\t", "11\t"), "frame number later than the one before"},
        {replaced("Joystick Move Y=1", "Joystick Move Y=fast"), "cannot read \"Joystick Move Y=fast\""},
        {replaced("positions=", "places="), "a check lists positions=... in its place"},
        {replaced("end 75\n", ""), "no \"end\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto parsed = bot::Recording::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find(c.error), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

// Negative health and a negative margin must survive the trip. The fractions 81.5 and -0.25 are
// exact in binary, so the comparisons do not hang on rounding.
TEST(RunResultTest, ItsLineReadsBackAndABadLineIsRefused) {
    bot::RunResult result;
    result.level = 7;
    result.seed = 12;
    result.outcome = bot::Outcome::Lost;
    result.cause = bot::LossCause::Spot;
    result.secondsPlayed = 81.5;
    result.coinsEarned = 30;
    result.healthLeft = -100.0f;
    result.protectMargin = -0.25;
    const auto read = bot::RunResult::parse(result.line());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->level, 7);
    EXPECT_EQ(read->cause, bot::LossCause::Spot);
    EXPECT_DOUBLE_EQ(read->secondsPlayed, 81.5);
    // This margin was not set above, and it must come back as absent rather than as zero.
    EXPECT_FALSE(read->countdownMargin);
    EXPECT_DOUBLE_EQ(*read->protectMargin, -0.25);
    // In turn: nothing at all, no outcome, an unknown outcome, a level that is not a number, and a
    // word without "=".
    for (const char* bad :
         {"", "level=3", "level=3 outcome=maybe", "level=x outcome=won", "level=3 outcome=won coins"})
        EXPECT_FALSE(bot::RunResult::parse(bad)) << bad;
}

TEST(RunStatisticsTest, FiguresOverTheWinsAndLossesByCause) {
    EXPECT_FALSE(bot::spreadOf({}));
    // The figures are picked from the values and not averaged: of 1 to 10, in whatever order they
    // come, the median is 5 and not 5.5. `high` is 9, not the largest value, so one extreme run in
    // ten does not set it.
    const bot::Spread spread = *bot::spreadOf({5, 1, 4, 2, 3, 10, 9, 8, 7, 6});
    EXPECT_EQ(spread.median, 5);
    EXPECT_EQ(spread.low, 1);
    EXPECT_EQ(spread.high, 9);
    EXPECT_EQ(spread.least, 1);

    std::vector<bot::RunResult> runs(4);
    // The runs last 10, 20, 30 and 40 seconds and earn 0, 10, 20 and 30 coins; the first two are
    // won. So the highest clearing time is 20, from the wins alone, while the highest coins are
    // 30, from a lost run.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].outcome = i < 2 ? bot::Outcome::Won : bot::Outcome::Lost;
        runs[i].secondsPlayed = 10.0 * static_cast<double>(i + 1);
        runs[i].coinsEarned = 10 * static_cast<int>(i);
    }
    runs[2].cause = bot::LossCause::Clock;
    runs[3].cause = bot::LossCause::Zombies;
    const bot::LevelFigures figures = bot::summarise(3, "new", runs);
    EXPECT_EQ(figures.wins, 2);
    EXPECT_DOUBLE_EQ(figures.winRate(), 0.5);
    EXPECT_EQ(figures.secondsToClear->high, 20.0) << "only the wins are timed";
    EXPECT_EQ(figures.coins.high, 30.0) << "every run's coins count";
    EXPECT_EQ(figures.losses[static_cast<int>(bot::LossCause::Clock)], 1);
    EXPECT_EQ(figures.losses[static_cast<int>(bot::LossCause::Zombies)], 1);
    EXPECT_NE(bot::describe(figures).find("won 2 of 4 (50 %)"), std::string::npos);
    // Figures named "new" fill the first column after the level; the dash is for the practised
    // player, who has none here.
    EXPECT_NE(bot::balanceTable({figures}).find("| 3 | 50 % | - |"), std::string::npos);
}

// Starts a real level for the checks to look at. The engine is declared first because the runner
// and the services are built on it, and members are destroyed in reverse order.
class InvariantsTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{3, 1.0f / 60.0f}};
    HeadlessRunner runner{engine, {1.0 / 60.0, 3}};
    GameServices services = provideGameServices(engine);

    InvariantsTest() {
        // The level number and the ads manager outlive the engine, so they are reset before the
        // level loads and again in the destructor, to keep one test's state out of the next.
        save::resetLevelNo();
        AdsManager::ResetInstance();
        engine.scenes().setBuildList(content::gameBuildList());
        engine.scenes().loadScene("Level 4");
        // Thirty steps of 1/60 s give the level half a second of play before a test looks at it.
        runner.step(30);
    }
    ~InvariantsTest() override {
        save::resetLevelNo();
        AdsManager::ResetInstance();
    }
    // Looks the player up by name at each call and does not check the result, so the level must be
    // loaded.
    FPSPlayer& player() { return *engine.find("FPS Player")->getComponent<FPSPlayer>(); }
};

// Each break is undone before the next one is made, so that the message found can only come from
// the break under test.
TEST_F(InvariantsTest, ALevelAtRestKeepsThemAndEachBreakIsNamed) {
    EXPECT_EQ(bot::brokenInvariant(engine), std::nullopt) << "reserve zombies asleep still count";

    player().hitPoints = player().maximumHitPoints + 1.0f;
    EXPECT_NE(bot::brokenInvariant(engine).value_or("").find("health"), std::string::npos);
    player().hitPoints = 100.0f;

    // The count is now one lower than the number of living zombies, while the zombies themselves
    // are untouched.
    player().TotalEnemies -= 1;
    EXPECT_NE(bot::brokenInvariant(engine).value_or("").find("zombies live"), std::string::npos);
    player().TotalEnemies += 1;

    // A count of -1 disagrees with the living zombies too, but the message must name the
    // impossible count itself. It needs no undoing, as the engine ends with the test.
    player().TotalEnemies = -1;
    EXPECT_NE(bot::brokenInvariant(engine).value_or("").find("the enemy count is -1"), std::string::npos);
}

} // namespace
