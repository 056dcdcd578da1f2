// The video network: nothing before it is initialised, one video at a time after, a result for
// every show.

#include "platform/core/Log.h"
#include "tests/platform/ads/AdNetworkFixture.h"

#include <optional>

namespace ads_test {
namespace {

class VideoNetworkTest : public AdNetworkTest {
protected:
    std::vector<ShowResult> results;

    // Results are collected in the order they arrive. The tests compare the whole vector, so a
    // show that answered twice would fail them.
    void show(const std::string& placement = "rewardedVideo") {
        videos.show(placement, {.resultCallback = [this](ShowResult result) { results.push_back(result); }});
    }
};

TEST_F(VideoNetworkTest, ItServesNothingUntilInitialisedWithAGameIdOnASupportedPlatform) {
    ScopedLogCapture log;
    runner.step(3);
    EXPECT_FALSE(videos.isReady());

    // An initialize on an unsupported platform does not take effect. Support is switched back on
    // below so that the next refusal has a different cause.
    videos.setSupported(false);
    videos.initialize("game", false);
    runner.step(3);
    EXPECT_FALSE(videos.isInitialized());
    EXPECT_FALSE(videos.isReady());

    videos.setSupported(true);
    videos.initialize("", false);
    runner.step(3);
    EXPECT_FALSE(videos.isReady());
    EXPECT_TRUE(log.contains("video network: no game id", LogLevel::Warning));

    // Even a network that is not ready owes the caller a result: Failed comes with the next frame,
    // and no view goes up.
    show();
    runner.step();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FALSE(onScreen("Video Ad"));
}

TEST_F(VideoNetworkTest, AfterEachShowTheNextVideoLoads) {
    // The simulation is set before initialize because initialize itself starts the first load.
    simulate({.loadDelaySeconds = 0.5f, .videoSeconds = 1.0f, .outcome = AdOutcome::Finished});
    videos.initialize("game", true);
    EXPECT_FALSE(videos.isReady());
    runner.runFor(0.5);
    ASSERT_TRUE(videos.isReady());
    show("");
    EXPECT_FALSE(videos.isReady());
    EXPECT_TRUE(onScreen("Video Ad"));
    runner.runFor(1.0);
    runner.step();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    // More than a second has passed since the show, twice the load delay, yet nothing is ready:
    // the next load starts when the video ends, not when it comes up. Half a second later it is
    // there.
    EXPECT_FALSE(videos.isReady());
    runner.runFor(0.5);
    EXPECT_TRUE(videos.isReady());
}

TEST_F(VideoNetworkTest, ANetworkWithoutFillKeepsTryingAndIsReadyOnceItFindsOne) {
    simulate({.fillRate = 0.0f, .loadDelaySeconds = 0.1f});
    videos.initialize("game", false);
    runner.runFor(2.0);
    EXPECT_FALSE(videos.isReady());
    // Nothing initialises the network again or asks for a load. Its own retries pick up the new
    // fill rate, and 0.5 s leaves room for a 0.1 s load.
    simulate({.fillRate = 1.0f, .loadDelaySeconds = 0.1f});
    runner.runFor(0.5);
    EXPECT_TRUE(videos.isReady());
}

struct ResultCase {
    AdOutcome outcome;
    const char* press; // pressed once the video has come up, or null
    double watch;      // seconds watched before the press
    ShowResult result;
};

class VideoResultTest : public VideoNetworkTest, public ::testing::WithParamInterface<ResultCase> {};

// The result must come neither inside the show nor inside the press. The last run of 1.5 s
// outlasts the one-second video, so the automatic outcomes end there as well, and the single
// expected entry rules out a second result.
TEST_P(VideoResultTest, TheResultSaysHowTheVideoEnded) {
    const ResultCase& c = GetParam();
    simulate(quickAds(c.outcome));
    videos.initialize("game", false);
    runner.step();
    ASSERT_TRUE(videos.isReady());
    show();
    EXPECT_TRUE(results.empty()) << "the result came inside the show";
    runner.step();
    runner.runFor(c.watch);
    if (c.press) {
        ASSERT_TRUE(services.ui.click(c.press));
        EXPECT_TRUE(results.empty()) << "the result came inside the press";
    }
    runner.runFor(1.5);
    EXPECT_EQ(results, std::vector<ShowResult>{c.result});
    EXPECT_FALSE(onScreen("Video Ad"));
    EXPECT_EQ(timeScale(), 1.0f);
}

// Watching 0.5 s of 1 s leaves Skip on the screen. Watching 1.0 s on top of the frame already
// stepped reaches the end, where Close takes its place. Rows without a press let the simulated
// outcome end the video.
INSTANTIATE_TEST_SUITE_P(
    PressesAndOutcomes, VideoResultTest,
    ::testing::Values(ResultCase{AdOutcome::PlayerChooses, "Video Ad Skip", 0.5, ShowResult::Skipped},
                      ResultCase{AdOutcome::PlayerChooses, "Video Ad Close", 1.0, ShowResult::Finished},
                      ResultCase{AdOutcome::Finished, nullptr, 0.0, ShowResult::Finished},
                      ResultCase{AdOutcome::Skipped, nullptr, 0.0, ShowResult::Skipped},
                      ResultCase{AdOutcome::Failed, nullptr, 0.0, ShowResult::Failed}));

} // namespace
} // namespace ads_test
