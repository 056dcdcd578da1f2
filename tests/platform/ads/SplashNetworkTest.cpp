// The splash network: consent kept here only, ads shown by their type, the splash at launch, the
// exit ad on the back button.

#include "platform/ads/AdView.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "tests/platform/ads/AdNetworkFixture.h"

namespace ads_test {
namespace {

using Events = std::vector<std::string>;

TEST_F(AdNetworkTest, ConsentIsRecordedAsGiven) {
    // The timestamp is in milliseconds and far above the 32-bit range, so the check would notice
    // if it were narrowed on the way into the record.
    splash.setUserConsent("pas", true, 1767225600123);
    ASSERT_EQ(splash.recordedConsents().size(), 1u);
    EXPECT_EQ(splash.recordedConsents()[0].type, "pas");
    EXPECT_TRUE(splash.recordedConsents()[0].granted);
    EXPECT_EQ(splash.recordedConsents()[0].timestampMillis, 1767225600123);
}

// One row per ad type. The presses are made in order within one frame, so each must name a control
// that is still up after the ones before it.
struct TypeCase {
    AdType type;
    const char* view;
    std::vector<const char*> presses; // what the player presses once it is up
    std::vector<std::string> events;
};

class SplashAdTypeTest : public AdNetworkTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SplashAdTypeTest, EachTypeShowsAsItsViewAndReportsWhatThePlayerDid) {
    const TypeCase& c = GetParam();
    SplashAdPtr ad = splash.createAd();
    recordAll(*ad);
    ad->loadAd(c.type);
    EXPECT_FALSE(ad->isReady());
    runner.step();
    ASSERT_TRUE(ad->isReady());
    // showAd puts the view up at once and uses up the loaded ad, so isReady is false again
    // straight after it. The shown event follows in a later frame.
    ASSERT_TRUE(ad->showAd("myTag"));
    EXPECT_EQ(ad->lastTag(), "myTag");
    EXPECT_FALSE(ad->isReady());
    EXPECT_TRUE(onScreen(c.view));
    EXPECT_EQ(timeScale(), 0.0f);
    // Videos last 1.0 s here, so 1.1 s brings the video view to the point where Close is offered.
    // The other views simply stay up meanwhile, since none of them closes by itself.
    runner.runFor(1.1); // past a video's end
    for (const char* press : c.presses)
        ASSERT_TRUE(services.ui.click(press)) << press;
    runner.step();
    EXPECT_EQ(takeEvents(), c.events);
    EXPECT_FALSE(onScreen(c.view));
    EXPECT_EQ(timeScale(), 1.0f);
}

// Automatic comes up as the interstitial view. Rewarded and Video share the video view and report
// the same events: this network tells of the completed video and has no separate reward event. An
// offer pressed on the wall counts as a click and leaves the wall open until Close.
INSTANTIATE_TEST_SUITE_P(FiveTypes, SplashAdTypeTest,
                         ::testing::Values(TypeCase{AdType::Automatic,
                                                    "Interstitial Ad",
                                                    {"Interstitial Ad Close"},
                                                    {"loaded", "shown", "closed"}},
                                           TypeCase{AdType::FullScreen,
                                                    "Interstitial Ad",
                                                    {"Interstitial Ad Button", "Interstitial Ad Close"},
                                                    {"loaded", "shown", "clicked", "closed"}},
                                           TypeCase{AdType::OfferWall,
                                                    "Offer Wall",
                                                    {"Offer Wall Offer 2", "Offer Wall Close"},
                                                    {"loaded", "shown", "clicked", "closed"}},
                                           TypeCase{AdType::Rewarded,
                                                    "Video Ad",
                                                    {"Video Ad Close"},
                                                    {"loaded", "shown", "videoCompleted", "closed"}},
                                           TypeCase{AdType::Video,
                                                    "Video Ad",
                                                    {"Video Ad Close"},
                                                    {"loaded", "shown", "videoCompleted", "closed"}}));

TEST_F(AdNetworkTest, TheLastLoadToFindAnAdIsTheOneShown) {
    SplashAdPtr ad = splash.createAd();
    // One ad object gets three loads in the same frame with the same delay. They are answered in
    // the order they were asked for, and each that fills replaces the type found before it.
    for (AdType type : {AdType::Automatic, AdType::OfferWall, AdType::Video})
        ad->loadAd(type);
    runner.step();
    EXPECT_EQ(ad->loadedType(), AdType::Video);
}

TEST_F(AdNetworkTest, TheSplashAdCoversTheLaunchThenClosesByItself) {
    splash.showSplash({.templateTheme = 3});
    ASSERT_TRUE(onScreen("Splash Ad"));
    EXPECT_EQ(timeScale(), 1.0f); // the splash scene's own timer runs on beneath it
    // The two runs bracket the closing time: 0.1 s before kSplashSeconds the ad is still up, and
    // 0.1 s after it the ad has gone.
    runner.runFor(SplashNetwork::kSplashSeconds - 0.1);
    EXPECT_TRUE(onScreen("Splash Ad"));
    runner.runFor(0.2);
    EXPECT_FALSE(onScreen("Splash Ad"));

    // A second splash can follow the first, and the player may close it early.
    splash.showSplash({});
    ASSERT_TRUE(services.ui.click("Splash Ad Close"));
    runner.step();
    EXPECT_FALSE(onScreen("Splash Ad"));
}

TEST_F(AdNetworkTest, AnUnknownSplashThemeFallsBackToTheFirst) {
    ScopedLogCapture log;
    // A theme out of range costs a warning but not the ad: the splash still comes up, with theme
    // 0.
    splash.showSplash({.templateTheme = 9});
    EXPECT_TRUE(onScreen("Splash Ad"));
    EXPECT_TRUE(log.contains("no splash template theme 9; theme 0 instead", LogLevel::Warning));
}

TEST_F(AdNetworkTest, NoSplashAdWhenTheNetworkHasNone) {
    ScopedLogCapture log;
    simulate({.fillRate = 0.0f});
    // showSplash puts its view up inside the call, as the launch test shows, so its absence can be
    // checked without stepping a frame.
    splash.showSplash({});
    EXPECT_FALSE(onScreen("Splash Ad"));
}

TEST_F(AdNetworkTest, BackPressedShowsTheNetworksExitAdOnceItLoads) {
    // The press only starts a load. The network shows the ad by itself once that is answered, here
    // one frame later, and the game makes no second call.
    splash.onBackPressed();
    EXPECT_FALSE(onScreen("Interstitial Ad"));
    runner.step();
    EXPECT_TRUE(onScreen("Interstitial Ad"));
}

} // namespace
} // namespace ads_test
