// Which network shows what: plain videos, interstitials, and the orders in which one network
// stands in for another.

#include "tests/ads/AdsFixture.h"

using ::testing::Contains;

namespace ads_test {
namespace {

/// Which networks have something to show when the ad manager is asked.
struct Readiness {
    bool video;
    bool banner;
    bool splash;
};

class FallbackTest : public AdsTest {
protected:
    /// Launches with only the ready networks finding ads.
    AdsManager& launchWith(Readiness ready) {
        // A fill rate of 0 makes a load come back without an ad, here with no delay.
        const AdSimulation empty{.fillRate = 0.0f, .loadDelaySeconds = 0.0f, .videoSeconds = 1.0f};
        // Set before launch, which makes the networks' first loads: a network emptied later would
        // already hold an ad.
        if (!ready.video) services.videoNetwork.setSimulation(empty);
        if (!ready.banner) services.bannerNetwork.setSimulation(empty);
        if (!ready.splash) services.splashNetwork.setSimulation(empty);
        AdsManager& ads = launch();
        runner.runFor(SplashNetwork::kSplashSeconds); // the launch's splash ad is gone
        return ads;
    }
};

TEST_F(FallbackTest, APlainVideoOnlyLogsHowItEnded) {
    struct Case {
        const char* press;
        double watched;
        std::string line;
    };
    AdsManager& ads = launchWith({true, true, true});
    // The fixture's videos last 1 second, so 0.5 stops halfway, where the skip button is pressed,
    // and 1.0 plays to the end, where the close button is.
    for (const Case& c :
         {Case{"Video Ad Skip", 0.5, "warning: Video was skipped - Do NOT reward the player"},
          Case{"Video Ad Close", 1.0, "info: Video completed - Offer a reward to the player"}}) {
        // A new capture for each case, so the first case's line is not in the second's log.
        ScopedLogCapture log;
        ads.ShowVideoNetworkAd();
        runner.runFor(c.watched);
        ASSERT_TRUE(services.ui.click(c.press)) << c.press;
        runner.step();
        EXPECT_THAT(logLines(log), Contains(c.line));
        runner.step(2); // the next video loads
    }
}

TEST_F(FallbackTest, APlainVideoThatCannotShowIsAnError) {
    // The other two networks have ads to offer, and the plain video still ends in its error.
    AdsManager& ads = launchWith({false, true, true});
    ScopedLogCapture log;
    ads.ShowAd();
    runner.step();
    EXPECT_THAT(logLines(log), Contains("error: Video failed to show"));
}

TEST_F(FallbackTest, InterstitialOrVideoWithNothingLoadedDoesAndLogsNothing) {
    AdsManager& ads = launchWith({false, false, false});
    ScopedLogCapture log;
    ads.ShowInterstitialOrVideoNetworkAd();
    // Three frames leave time for a late ad or log line to turn up before the checks.
    runner.step(3);
    EXPECT_EQ(log.text(), "");
    EXPECT_FALSE(onScreen("Interstitial Ad"));
    EXPECT_FALSE(onScreen("Video Ad"));
}

TEST_F(FallbackTest, InterstitialOrVideoPrefersTheInterstitialThenTheVideo) {
    AdsManager& ads = launchWith({true, true, false});
    ads.ShowInterstitialOrVideoNetworkAd();
    EXPECT_TRUE(onScreen("Interstitial Ad"));
    // Still ready: the video was not spent when the interstitial was chosen.
    EXPECT_TRUE(services.videoNetwork.isReady());
    services.ui.click("Interstitial Ad Close");
    runner.step();

    services.bannerNetwork.setSimulation({.fillRate = 0.0f}); // the next interstitial finds nothing
    // Uses up the interstitial already loaded, since the empty simulation only affects later
    // loads.
    ads.ShowInterstitialAd();
    runner.runFor(1.5);
    // Makes sure the banner network is out of interstitials; with one left, the call below would
    // take the other branch and say nothing about the video.
    ASSERT_FALSE(ads.bannerNetwork->IsInterstitialLoaded());
    services.ui.click("Interstitial Ad Close");
    ads.ShowInterstitialOrVideoNetworkAd();
    EXPECT_EQ(videoOnScreenFrom(), "video network");
}

TEST_F(FallbackTest, VideoOrInterstitialWithNoVideoAlwaysAsksTheBannerNetwork) {
    AdsManager& ads = launchWith({false, false, false});
    ScopedLogCapture log;
    ads.ShowVideoNetworkOrInterstitialAd();
    // Comparing the whole log shows that the banner network was asked although it had nothing, and
    // that this one line is all that came of it. The opposite order, tested above, logs nothing in
    // the same state.
    EXPECT_EQ(logLines(log), std::vector<std::string>{"info: Interstitial is not ready yet"});
}

TEST_F(FallbackTest, VideoOrInterstitialPrefersTheVideo) {
    AdsManager& ads = launchWith({true, true, true});
    ads.ShowVideoNetworkOrInterstitialAd();
    EXPECT_EQ(videoOnScreenFrom(), "video network");
    EXPECT_FALSE(onScreen("Interstitial Ad"));
}

struct RewardedOrder {
    const char* operation;
    Readiness ready;
    const char* shownBy; // "" for none
};

class RewardedOrderTest : public FallbackTest, public ::testing::WithParamInterface<RewardedOrder> {};

TEST_P(RewardedOrderTest, TheFirstReadyNetworkInTheOperationsOrderShowsTheVideo) {
    const RewardedOrder& c = GetParam();
    AdsManager& ads = launchWith(c.ready);
    ScopedLogCapture log;
    const HandlerTable::Invoker* operation = ads.handlers()->find(c.operation);
    ASSERT_NE(operation, nullptr);
    (*operation)(ads, {});
    runner.step(2); // the splash network loads a fresh ad before it shows
    // With no video up the helper gives "", which is what the cases with no ready network expect.
    EXPECT_EQ(videoOnScreenFrom(), c.shownBy);
    // The line is matched whole. The capture puts "info: " before the message, and the message
    // itself starts with a space, hence the two spaces; the one at the end counts too.
    if (std::string(c.shownBy).empty())
        EXPECT_THAT(logLines(log), Contains("info:  Rewarded Ad is not Loaded. "));
    else
        EXPECT_FALSE(log.contains("Rewarded Ad is not Loaded"));
}

constexpr const char* kVideoFirst = "ShowVideoNetworkRewardedOrBannerNetworkRewardedOrSplashNetworkRewarded";
constexpr const char* kBannerFirst = "ShowBannerNetworkRewardedOrVideoNetworkRewardedOrSplashNetworkRewarded";
constexpr const char* kSplashFirst = "ShowSplashNetworkRewardedOrBannerNetworkRewardedOrVideoNetworkRewarded";

// Each order starts with all networks ready, then loses them from the front, so the next in line
// has to answer. For example, kBannerFirst with {true, false, true} has video and splash ready but
// no banner ad: video comes before splash in that order, so it shows.
INSTANTIATE_TEST_SUITE_P(ThreeOrders, RewardedOrderTest,
                         ::testing::Values(RewardedOrder{kVideoFirst, {true, true, true}, "video network"},
                                           RewardedOrder{kVideoFirst, {false, true, true}, "banner network"},
                                           RewardedOrder{kVideoFirst, {false, false, true}, "splash network"},
                                           RewardedOrder{kVideoFirst, {false, false, false}, ""},
                                           RewardedOrder{kBannerFirst, {true, true, true}, "banner network"},
                                           RewardedOrder{kBannerFirst, {true, false, true}, "video network"},
                                           RewardedOrder{
                                               kBannerFirst, {false, false, true}, "splash network"},
                                           RewardedOrder{kBannerFirst, {false, false, false}, ""},
                                           RewardedOrder{kSplashFirst, {true, true, true}, "splash network"},
                                           RewardedOrder{kSplashFirst, {true, true, false}, "banner network"},
                                           RewardedOrder{kSplashFirst, {true, false, false}, "video network"},
                                           RewardedOrder{kSplashFirst, {false, false, false}, ""}));

TEST_F(FallbackTest, TheVideoNetworksReadinessIsAskedForItsDefaultPlacement) {
    AdsManager& ads = launchWith({true, false, false});
    // Were readiness asked for this id, the video network could be passed over, and with the other
    // two empty no video would show.
    ads.VideoNetworkRewardedVideoPlacementId = "placement-without-ads-of-its-own";
    ads.ShowVideoNetworkRewardedOrBannerNetworkRewardedOrSplashNetworkRewarded();
    EXPECT_EQ(videoOnScreenFrom(), "video network");
}

TEST_F(FallbackTest, TheSplashNetworksInterstitialShowsOnceLoadedAndLogsItsEvents) {
    AdsManager& ads = launchWith({false, false, true});
    ScopedLogCapture log;
    ads.ShowSplashNetworkInterstitial();
    // Nothing yet: the ad is loaded on request and the answer comes with the next frame.
    EXPECT_FALSE(onScreen("Interstitial Ad"));
    runner.step();
    ASSERT_TRUE(onScreen("Interstitial Ad"));
    services.ui.click("Interstitial Ad Button");
    services.ui.click("Interstitial Ad Close");
    runner.step();
    // Equality checks the order, and that each event is logged once.
    EXPECT_EQ(logLines(log), (std::vector<std::string>{"info: Splash network interstitial shown",
                                                       "info: Splash network interstitial clicked",
                                                       "info: Splash network interstitial closed"}));

    // The same capture goes on, still holding the three lines above, so the failure is looked for
    // among them with Contains.
    services.splashNetwork.setSimulation({.fillRate = 0.0f, .loadDelaySeconds = 0.0f});
    ads.ShowSplashNetworkInterstitial();
    runner.step();
    EXPECT_THAT(logLines(log), Contains("info: Splash network interstitial failed to load: No fill"));
}

TEST_F(FallbackTest, BackOnTheSplashNetworkShowsItsExitAd) {
    AdsManager& ads = launchWith({false, false, true});
    // The launch's splash has run out and the banner network is empty, so an interstitial seen
    // here comes from this call.
    ads.ShowSplashNetworkSplashAndQuite();
    runner.step();
    EXPECT_TRUE(onScreen("Interstitial Ad"));
}

} // namespace
} // namespace ads_test
