/*
 * Checks how command-line words become launch options or an error message. Each test hands its
 * words to parseCommandLine through a small helper and looks at the error text first. Accepted
 * lines are then compared field by field, including values that follow from another option, such
 * as the scene named by a level number. Refused lines are checked by a fragment of their message,
 * so the rest of the wording can change freely.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace app {
namespace {

// Taking a vector lets the tests write the words as a braced list. The program's own name is not
// part of it: the first word is already an option.
ParseResult parse(std::vector<const char*> arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLineTest, ReadsEveryOption) {
    // Covers the data folder, seed, frame count and scene together; the bot, level and ad options
    // have tests further down.
    const ParseResult result =
        parse({"--data-dir", "/tmp/saves", "--seed", "42", "--frames", "120", "--scene", "Main Menue"});
    // ASSERT ends the test here on an error, so the options are compared only for a line that was
    // accepted.
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.dataDir, std::filesystem::path("/tmp/saves"));
    EXPECT_EQ(result.options.seed, 42u);
    EXPECT_EQ(result.options.frames, 120);
    EXPECT_EQ(result.options.scene, "Main Menue");
}

TEST(CommandLineTest, AMapFileIsPlayedOnItsOwn) {
    const ParseResult result = parse({"--map", "levels/mine.map", "--frames", "60"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.map, std::filesystem::path("levels/mine.map"));
    EXPECT_EQ(result.options.scene, "");
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const ParseResult result = parse({});
    EXPECT_EQ(result.error, "");
    // The data folder is optional, which keeps "not given" apart from an empty path; the latter is
    // refused in the table of bad command lines.
    EXPECT_FALSE(result.options.dataDir.has_value());
    EXPECT_EQ(result.options.frames, 600);
}

TEST(CommandLineTest, CountsAtTheEdgesOfTheirRange) {
    // Each row gives one of the two counts and expects the other at its default, 600 frames or
    // seed 1.
    struct Case {
        std::vector<const char*> arguments;
        int frames;
        std::uint64_t seed;
    };
    // The upper limits are the largest values of a signed 32-bit and an unsigned 64-bit integer.
    // Zero is accepted for both counts.
    const Case cases[] = {
        {{"--frames", "0"}, 0, 1},
        {{"--frames", "2147483647"}, 2147483647, 1},
        {{"--seed", "0"}, 600, 0},
        {{"--seed", "18446744073709551615"}, 600, 18446744073709551615u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const ParseResult result = parse(c.arguments);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.options.frames, c.frames);
        EXPECT_EQ(result.options.seed, c.seed);
    }
}

TEST(CommandLineTest, BadCommandLinesAreErrorsThatNameTheProblem) {
    struct Case {
        std::vector<const char*> arguments;
        const char* mentions;
    };
    // Where a value is bad, the fragment is often the value itself, so the message must repeat
    // what was typed. 12abc must not pass as 12, and 4294967297 is 2^32 + 1, which would turn into
    // 1 if cut to 32 bits. The later rows are mostly options that are fine alone but clash or need
    // a partner.
    const Case cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--seed"}, "needs a value"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--frames", "-5"}, "-5"},
        {{"--data-dir", ""}, "folder"},
        {{"--map", ""}, "map file"},
        {{"--map", "a.map", "--scene", "Level 2"}, "not both"},
        // Counts that do not fit are refused, never wrapped into ones that do.
        {{"--frames", "2147483648"}, "from 0 to 2147483647"},
        {{"--frames", "4294967297"}, "4294967297"},
        {{"--frames", "99999999999999999999"}, "from 0 to 2147483647"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "-1"},
        {{"--ads", "fill=1.5"}, "from 0 to 1"},
        {{"--ads", "delay=-2"}, "-2"},
        {{"--ads", "video=nan"}, "nan"},
        {{"--ads", "outcome=maybe"}, "maybe"},
        {{"--ads", "speed=2"}, "speed"},
        {{"--ads", "fill"}, "fill=RATE"},
        {{"--level", "21"}, "from 1 to 20 or all"},
        {{"--level", "all"}, "add --bot"},
        {{"--level", "2", "--scene", "Level 3"}, "not two"},
        {{"--bot"}, "add --level N"},
        {{"--runs", "5", "--level", "1"}, "add --bot"},
        {{"--bot", "--level", "1", "--runs", "0"}, "from 1 to 100000"},
        {{"--bot", "--level", "1", "--skill", "expert"}, "expert"},
        {{"--bot", "--level", "1", "--runs", "3", "--record", "a.rec"}, "--record keeps one run"},
        {{"--level", "1", "--record", "a.rec"}, "add --bot"},
        {{"--replay", "a.rec", "--level", "2"}, "plays what the file holds"},
        {{"--soak", "0"}, "above 0"},
        {{"--soak", "5", "--bot", "--level", "1"}, "give it alone"},
    };
    for (const Case& c : cases) {
        const ParseResult result = parse(c.arguments);
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.arguments[0] << ": " << result.error;
    }
}

TEST(CommandLineTest, TheBotPlaysOnAFreshSaveAndALevelNamesItsScene) {
    const ParseResult run = parse({"--bot", "--level", "7", "--skill", "new", "--runs", "20", "--jobs", "4"});
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(run.options.bot);
    // --level 7 is turned into the scene name Level 7, so a level number and an explicit scene
    // both end up in the same field. That is why giving both is refused above.
    EXPECT_EQ(run.options.scene, "Level 7");
    EXPECT_EQ(run.options.skill, "new");
    EXPECT_EQ(run.options.runs, 20);
    EXPECT_EQ(run.options.jobs, 4);
    EXPECT_TRUE(run.options.freshSave) << "a bot never plays on the player's own save";
    // Tells a typed --frames apart from the default of 600, which the frame count alone could not
    // do.
    EXPECT_FALSE(run.options.framesGiven);

    const ParseResult played = parse({"--level", "3"});
    ASSERT_EQ(played.error, "");
    EXPECT_EQ(played.options.scene, "Level 3");
    // The fresh save comes with --bot, not with --level: a level started by hand keeps the normal
    // save.
    EXPECT_FALSE(played.options.freshSave);

    const ParseResult all = parse({"--bot", "--level", "all", "--skill", "both"});
    ASSERT_EQ(all.error, "");
    // With all there is no single level to name, so a flag of its own carries the choice.
    EXPECT_TRUE(all.options.allLevels);
    EXPECT_EQ(all.options.scene, "");
}

TEST(CommandLineTest, AdSettingsSetOnlyWhatTheyName) {
    // 0.25, 2 and 30.5 have exact binary forms, so comparing the floats for equality is sound.
    const ParseResult all = parse({"--ads", "fill=0.25,delay=2,video=30.5,outcome=skipped"});
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.options.ads.fillRate, 0.25f);
    EXPECT_EQ(all.options.ads.loadDelaySeconds, 2.0f);
    EXPECT_EQ(all.options.ads.videoSeconds, 30.5f);
    EXPECT_EQ(all.options.ads.outcome, platform::AdOutcome::Skipped);

    const ParseResult one = parse({"--ads", "outcome=failed"});
    ASSERT_EQ(one.error, "");
    EXPECT_EQ(one.options.ads.outcome, platform::AdOutcome::Failed);
    // Compared with a default-constructed AdSimulation and not with literals, so the test stays
    // right when the defaults change.
    EXPECT_EQ(one.options.ads.fillRate, platform::AdSimulation{}.fillRate);
    EXPECT_EQ(one.options.ads.videoSeconds, platform::AdSimulation{}.videoSeconds);
}

} // namespace
} // namespace app
