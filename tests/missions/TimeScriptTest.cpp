/*
 * Checks how TimeScript turns seconds into text and counts down on game time. The format cases
 * call the static function alone; the others build level 3, which has no mission rule or briefing
 * to stop the clock.
 */
#include "MissionFixture.h"

#include <limits>

namespace missions_testing {
namespace {

struct TimerCase {
    float seconds;
    const char* shown;
};

class TimerText : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerText, MinutesAndRoundedSeconds) {
    EXPECT_EQ(TimeScript::FormatLevelTime(GetParam().seconds), GetParam().shown) << GetParam().seconds;
}

// Halves round to the even second, so 9.5 and 10.5 both show 10, and a rounded 60 carries into the
// minutes: 59.5 gives "1:00".
INSTANTIATE_TEST_SUITE_P(Times, TimerText,
                         ::testing::Values(TimerCase{120.0f, "2:00"}, TimerCase{119.6f, "2:00"},
                                           TimerCase{65.4f, "1:05"}, TimerCase{9.5f, "0:10"},
                                           TimerCase{10.5f, "0:10"}, TimerCase{59.5f, "1:00"},
                                           TimerCase{0.3f, "0:00"}, TimerCase{0.0f, "0:00"},
                                           TimerCase{-0.01f, "-1:00"}, TimerCase{754.0f, "12:34"},
                                           TimerCase{std::numeric_limits<float>::quiet_NaN(), "0:00"}));

using TimeScriptTest = MissionTest;

TEST_F(TimeScriptTest, CountsDownOnGameTimeAndDrawsEachFrame) {
    build(3, 120.0f);
    runFor(1.0);
    EXPECT_NEAR(countdown->totalTime, 119.0f, 1e-3f);
    EXPECT_EQ(timerText->text, "1:59");
    engine.time().setTimeScale(0.0f);
    runFor(5.0);
    EXPECT_NEAR(countdown->totalTime, 119.0f, 1e-3f);
}

TEST_F(TimeScriptTest, UpdateLevelTimerDrawsTheGivenTime) {
    build(3, 120.0f);
    // No frame has run, so the text comes from this call and its argument, not from totalTime.
    countdown->UpdateLevelTimer(65.4f);
    EXPECT_EQ(timerText->text, "1:05");
}

} // namespace
} // namespace missions_testing
