// The banner network's adapter: each shown ad replaced at once, nothing reloaded after a failure
// or a close, and its event handlers' log lines.

#include "tests/ads/AdsFixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace ads_test {
namespace {

// The members are public because the free function started and the lambdas in logCases drive the
// fixture from outside the class.
class AdapterTest : public AdsTest {
public:
    BannerNetworkAdapter& adapter = BannerNetworkAdapter::Instance(engine);

    // Requests a banner, an interstitial and a rewarded ad, then runs one step, in which the
    // answers arrive. A test that wants the loads to fail has to change the simulation before
    // calling this.
    void start() {
        adapter.InitializeBannerNetwork("banner", "interstitial", "rewarded",
                                        BannerSizeAndPosition::BannerTopCenter);
        runner.step();
    }
};

TEST_F(AdapterTest, ItsAccessorMakesOneAdapterPerEngine) {
    EXPECT_EQ(&BannerNetworkAdapter::Instance(engine), &adapter);
    Engine other;
    EXPECT_NE(&BannerNetworkAdapter::Instance(other), &adapter);
}

TEST_F(AdapterTest, AShownInterstitialIsReplacedAtOnceByANewRequest) {
    start();
    // Taken before the show, because ShowInterstitial puts a new object in the adapter's field and
    // the old one could not be reached through it afterwards.
    const auto shown = adapter.interstitial;
    ASSERT_TRUE(adapter.IsInterstitialLoaded());
    adapter.ShowInterstitial();
    EXPECT_TRUE(onScreen("Interstitial Ad"));
    EXPECT_NE(adapter.interstitial, shown);
    EXPECT_TRUE(shown->isDestroyed());
    EXPECT_EQ(adapter.interstitial->unitId(), "interstitial");
    // The replacement has only been requested at this point. Its answer comes with the next step,
    // so the same question is asked again after it.
    EXPECT_FALSE(adapter.IsInterstitialLoaded());
    runner.step();
    EXPECT_TRUE(adapter.IsInterstitialLoaded());
}

// The reward and close events belong to the ad being watched, which the adapter's field no longer
// holds by then. The handlers must therefore keep working for an ad that has already been
// replaced.
TEST_F(AdapterTest, AShownRewardedAdIsReplacedAtOnceAndStillPaysThroughTheOldOne) {
    start();
    const auto shown = adapter.rewardedAd;
    ScopedLogCapture log;
    adapter.ShowRewardedAd();
    EXPECT_NE(adapter.rewardedAd, shown);
    EXPECT_EQ(adapter.rewardedAd->unitId(), "rewarded");
    watchVideoToTheEnd();
    EXPECT_THAT(logLines(log), Contains("info: HandleRewardedAdRewarded event received for 10 Coins"));
    EXPECT_THAT(logLines(log), Contains("info: HandleRewardedAdClosed event received"));
    EXPECT_TRUE(adapter.rewardedAd->isLoaded());
}

// The simulation has no fill while start runs, so all three requests fail inside it. Ads become
// available again afterwards, and 30 steps give a retry time to show itself, either as a changed
// pointer or as a fourth log line.
TEST_F(AdapterTest, NothingIsReloadedAfterAFailureToLoad) {
    simulate({.fillRate = 0.0f, .loadDelaySeconds = 0.0f});
    ScopedLogCapture log;
    start();
    const auto banner = adapter.bannerView;
    const auto interstitial = adapter.interstitial;
    const auto rewarded = adapter.rewardedAd;
    simulate(quickAds());
    runner.step(30);
    EXPECT_EQ(adapter.bannerView, banner);
    EXPECT_EQ(adapter.interstitial, interstitial);
    EXPECT_EQ(adapter.rewardedAd, rewarded);
    EXPECT_FALSE(adapter.IsInterstitialLoaded());
    // ElementsAre wants exactly these lines in this order, so a second attempt at one of the loads
    // would fail the test even if it left the pointers alone.
    EXPECT_THAT(logLines(log),
                ElementsAre("info: HandleFailedToReceiveAd event received with message: No fill",
                            "info: HandleInterstitialFailedToLoad event received with message: No fill",
                            "info: HandleRewardedAdFailedToLoad event received with message: No fill"));
}

// start is left out on purpose: both show calls must cope with an adapter that has requested
// nothing, and each leaves a single line.
TEST_F(AdapterTest, ShowingWhatHasNotLoadedOnlySaysSo) {
    ScopedLogCapture log;
    adapter.ShowInterstitial(); // nothing requested yet
    adapter.ShowRewardedAd();
    EXPECT_THAT(logLines(log),
                ElementsAre("info: Interstitial is not ready yet", "info: Rewarded ad is not ready yet"));
}

// One row of the event table. The lines are compared as a whole and in order, so a missing, extra
// or swapped line fails the row.
struct LogCase {
    const char* name;
    std::function<void(AdapterTest&)> prepare; // not logged
    std::function<void(AdapterTest&)> happen;
    std::vector<std::string> lines;
};

class AdapterLogTest : public AdapterTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(AdapterLogTest, EachEventLogsItsLine) {
    // The Loaded row has no preparation, and calling an empty std::function would throw. The log
    // capture opens only after this call, which keeps the lines of start out of the rows that
    // begin with loaded ads.
    if (GetParam().prepare) GetParam().prepare(*this);
    ScopedLogCapture log;
    GetParam().happen(*this);
    EXPECT_EQ(logLines(log), GetParam().lines);
}

// A plain function, so the table can use it both as a preparation and, in the Loaded row, as the
// very thing being logged.
void started(AdapterTest& test) {
    test.start();
}

// The shown interstitial is destroyed at once by the next request, so its own events never come.
std::vector<LogCase> logCases() {
    return {
        {"Loaded",
         {},
         started,
         {"info: HandleAdLoaded event received", "info: HandleInterstitialLoaded event received",
          "info: HandleRewardedAdLoaded event received"}},
        {"BannerPressed",
         started,
         [](AdapterTest& test) {
             test.services.ui.click("Banner Ad Button");
             test.runner.step();
         },
         {"info: HandleAdOpened event received", "info: HandleAdLeftApplication event received",
          "info: HandleAdClosed event received"}},
        {"RewardedWatched",
         started,
         [](AdapterTest& test) {
             // The Loaded line in this row's list belongs to the replacement requested at the
             // show. It arrives while the first video is still playing, hence its place between
             // Opening and Rewarded.
             test.adapter.ShowRewardedAd();
             test.watchVideoToTheEnd();
         },
         {"info: HandleRewardedAdOpening event received", "info: HandleRewardedAdLoaded event received",
          "info: HandleRewardedAdRewarded event received for 10 Coins",
          "info: HandleRewardedAdClosed event received"}},
        {"RewardedSkipped",
         started,
         [](AdapterTest& test) {
             test.adapter.ShowRewardedAd();
             // The video needs this step to come up on the screen; the skip button is pressed only
             // after it.
             test.runner.step();
             test.services.ui.click("Video Ad Skip");
             test.runner.step();
         },
         {"info: HandleRewardedAdOpening event received", "info: HandleRewardedAdLoaded event received",
          "info: HandleRewardedAdClosed event received"}},
        {"RewardedFailsToShow",
         [](AdapterTest& test) {
             // The ads load under the normal simulation first and only then is the outcome set to
             // Failed, so the failure comes from the show and not from the load. The replacement
             // still loads, which gives the row its last line.
             test.start();
             test.services.bannerNetwork.setSimulation(quickAds(AdOutcome::Failed));
         },
         [](AdapterTest& test) {
             test.adapter.ShowRewardedAd();
             test.runner.step();
         },
         {"info: HandleRewardedAdFailedToShow event received with message: The rewarded ad could not be "
          "shown",
          "info: HandleRewardedAdLoaded event received"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Events, AdapterLogTest, ::testing::ValuesIn(logCases()),
                         [](const ::testing::TestParamInfo<LogCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace ads_test
