// The banner network as a player meets it: a strip where it was asked for, a full-screen
// interstitial that pauses the game until closed, a rewarded video that pays only at its end.

#include "platform/ads/AdView.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ads/AdNetworkFixture.h"

namespace ads_test {
namespace {

using Events = std::vector<std::string>;

struct Placement {
    AdSize size;
    AdPosition position;
    Rect onScreen; // at 1280x720
};

class BannerPlacementTest : public AdNetworkTest, public ::testing::WithParamInterface<Placement> {};

// The strip exists only after the load is answered, hence the step, and the assertion on it stops
// the test before a null strip is dereferenced.
TEST_P(BannerPlacementTest, TheStripSitsWhereItWasAskedForAtItsSize) {
    auto banner = banners.createBannerView("unit", GetParam().size, GetParam().position);
    banner->loadAd({});
    runner.step();
    ASSERT_NE(banner->strip(), nullptr);
    const Image* strip = banner->strip()->getComponent<Image>();
    EXPECT_EQ(services.ui.screenRect(*strip), GetParam().onScreen);
}

// Rectangles are x, y, width, height from the top left corner. On 1280x720 a 320x50 banner is
// centred at (1280 - 320) / 2 = 480, sits at the right at 1280 - 320 = 960 and at the bottom at
// 720 - 50 = 670. A SmartBanner takes the full width, so left and right make no difference to it
// and x stays 0.
INSTANTIATE_TEST_SUITE_P(
    SixPlacesTwoSizes, BannerPlacementTest,
    ::testing::Values(Placement{AdSize::Banner, AdPosition::Top, {480, 0, 320, 50}},
                      Placement{AdSize::Banner, AdPosition::TopLeft, {0, 0, 320, 50}},
                      Placement{AdSize::Banner, AdPosition::TopRight, {960, 0, 320, 50}},
                      Placement{AdSize::Banner, AdPosition::Bottom, {480, 670, 320, 50}},
                      Placement{AdSize::Banner, AdPosition::BottomLeft, {0, 670, 320, 50}},
                      Placement{AdSize::Banner, AdPosition::BottomRight, {960, 670, 320, 50}},
                      Placement{AdSize::SmartBanner, AdPosition::TopRight, {0, 0, 1280, 50}},
                      Placement{AdSize::SmartBanner, AdPosition::BottomLeft, {0, 670, 1280, 50}}));

TEST_F(AdNetworkTest, ABannerAppearsOnceLoadedHidesShowsAndGoesWhenDestroyed) {
    auto banner = banners.createBannerView(std::string(BannerNetwork::kTestBannerUnitId), AdSize::Banner,
                                           AdPosition::Bottom);
    banner->loadAd({});
    EXPECT_FALSE(onScreen("Banner Ad"));
    runner.step();
    ASSERT_TRUE(onScreen("Banner Ad"));
    EXPECT_NE(engine.find("Banner Ad Text")->getComponent<Text>()->text.find("test ad"), std::string::npos);
    EXPECT_EQ(timeScale(), 1.0f); // a strip does not stop the game

    // hide and show work on the loaded strip at once: no frame passes before either check, and no
    // new load is needed.
    banner->hide();
    EXPECT_FALSE(onScreen("Banner Ad"));
    banner->show();
    EXPECT_TRUE(onScreen("Banner Ad"));

    // It stays through scene loads, over the new scene's panels.
    engine.scenes().setBuildList({{"Level 1", [](Engine& e) {
                                       Image& panel = e.createObject("Panel").addComponent<Image>();
                                       panel.rect = UiRect::fullScreen();
                                   }}});
    // The scene's full-screen panel is created after the banner, so a banner drawn simply in order
    // of creation would end up beneath it. The step lets the scene load happen.
    engine.scenes().loadScene("Level 1");
    runner.step();
    ASSERT_TRUE(onScreen("Banner Ad"));
    // The last widget in draw order is painted on top. Comparing object addresses makes sure that
    // it is the banner's own text.
    EXPECT_EQ(&services.ui.widgetsInDrawOrder().back()->gameObject(), engine.find("Banner Ad Text"));

    banner->destroy();
    // Unlike hide, destroy is given a frame before the view is expected to be gone.
    runner.step();
    EXPECT_FALSE(onScreen("Banner Ad"));
}

// A press queues three events, which arrive together in the next frame in this order, as if the
// player had left and come back. The loaded event is not recorded, so it does not show in the
// list.
TEST_F(AdNetworkTest, PressingABannerReportsTheVisitAndOpensNothing) {
    auto banner = banners.createBannerView("unit", AdSize::Banner, AdPosition::Top);
    record(banner->onAdOpening, "opening");
    record(banner->onAdLeftApplication, "leftApplication");
    record(banner->onAdClosed, "closed");
    banner->loadAd({});
    runner.step();
    ASSERT_TRUE(services.ui.click("Banner Ad Button"));
    EXPECT_TRUE(events.empty());
    runner.step();
    EXPECT_EQ(takeEvents(), (Events{"opening", "leftApplication", "closed"}));
    // The fixture's link launcher notes each address in opened, so an empty list means the device
    // was not asked to open one.
    EXPECT_TRUE(opened.empty());
}

// The time scale 0.35 and volume 0.8 differ from the usual 1, so a cover that merely reset both to
// their defaults would fail here.
TEST_F(AdNetworkTest, AnInterstitialCoversAndSilencesTheGameUntilClosed) {
    engine.time().setTimeScale(0.35f); // bullet time when the ad came up
    services.audio.setMasterVolume(0.8f);
    auto ad = banners.createInterstitial("unit");
    recordAll(*ad);
    ad->loadAd({});
    runner.step();
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    // Showing uses up the loaded ad: another show needs another load.
    EXPECT_FALSE(ad->isLoaded()); // shown once
    EXPECT_TRUE(onScreen("Interstitial Ad"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(volume(), 0.0f);
    // Half a second passes under the ad: it neither closes by itself nor lets game time start
    // again.
    runner.step(30);
    EXPECT_EQ(timeScale(), 0.0f);
    // Pressing the ad itself leaves the view up, which is why Close can still be clicked right
    // after it.
    ASSERT_TRUE(services.ui.click("Interstitial Ad Button"));
    ASSERT_TRUE(services.ui.click("Interstitial Ad Close"));
    // Time and sound come back inside the click, before the closed event, which waits for the next
    // frame. A handler of that event therefore already finds the game running.
    EXPECT_EQ(timeScale(), 0.35f);
    EXPECT_EQ(volume(), 0.8f);
    runner.step();
    EXPECT_FALSE(onScreen("Interstitial Ad"));
    EXPECT_EQ(takeEvents(), (Events{"loaded", "opening", "leftApplication", "closed"}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(AdNetworkTest, AnInterstitialDestroyedWhileShownStaysUntilClosedButSaysNoMore) {
    auto ad = banners.createInterstitial("unit");
    recordAll(*ad);
    ad->loadAd({});
    runner.step();
    ad->show();
    // The opening event is still waiting for its frame here, and destroy silences that one too, so
    // loaded is all that gets recorded. The view lives on without the ad object's events and still
    // gives the time scale back when it is closed.
    ad->destroy(); // the game asks for the next one at once
    runner.step();
    EXPECT_TRUE(onScreen("Interstitial Ad"));
    services.ui.click("Interstitial Ad Close");
    runner.step();
    EXPECT_FALSE(onScreen("Interstitial Ad"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(takeEvents(), Events{"loaded"});
}

TEST_F(AdNetworkTest, ShowingWhatHasNotLoadedOnlyWarns) {
    ScopedLogCapture log;
    auto interstitial = banners.createInterstitial("unit");
    auto rewarded = banners.createRewardedAd("unit");
    recordAll(*rewarded);
    interstitial->show();
    // A rewarded ad that was never loaded does not raise failedToShow: the warning is the sole
    // sign, so game code cannot wait for an event after such a show.
    rewarded->show();
    runner.step();
    EXPECT_TRUE(
        log.contains("banner network: an interstitial was shown before it had loaded", LogLevel::Warning));
    EXPECT_TRUE(
        log.contains("banner network: a rewarded ad was shown before it had loaded", LogLevel::Warning));
    EXPECT_FALSE(onScreen("Interstitial Ad"));
    EXPECT_FALSE(onScreen("Video Ad"));
    EXPECT_TRUE(events.empty());
}

TEST_F(AdNetworkTest, ARewardedVideoPaysOnlyWhenPlayedToItsEnd) {
    simulate({.loadDelaySeconds = 0.0f, .videoSeconds = 2.0f});
    auto ad = banners.createRewardedAd("unit");
    recordAll(*ad);
    ad->loadAd({});
    runner.step();
    ad->show();
    runner.step();
    // Skip and Close take turns: Skip is up while the video runs, Close once it has ended.
    EXPECT_EQ(engine.find("Video Ad Countdown")->getComponent<Text>()->text, "Reward in 2 s");
    EXPECT_TRUE(onScreen("Video Ad Skip"));
    EXPECT_FALSE(onScreen("Video Ad Close"));

    runner.runFor(2.0);
    EXPECT_EQ(engine.find("Video Ad Countdown")->getComponent<Text>()->text, "Reward earned");
    EXPECT_FALSE(onScreen("Video Ad Skip"));
    ASSERT_TRUE(services.ui.click("Video Ad Close"));
    runner.step();
    // The reward is raised before the close, so a handler of closed can already tell whether the
    // player was paid. takeEvents also empties the list for the second round.
    EXPECT_EQ(takeEvents(), (Events{"loaded", "opening", "earned(10 Coins)", "closed"}));
    EXPECT_EQ(timeScale(), 1.0f);

    // The next one, skipped half way.
    ad->loadAd({});
    runner.step();
    ad->show();
    // One of the two seconds has played, so Skip is still there. The same ad object serves again
    // after a new load.
    runner.runFor(1.0);
    ASSERT_TRUE(services.ui.click("Video Ad Skip"));
    runner.step();
    EXPECT_EQ(takeEvents(), (Events{"loaded", "opening", "closed"}));
}

struct OutcomeCase {
    AdOutcome outcome;
    std::vector<std::string> events;
    bool viewShown;
};

class RewardedOutcomeTest : public AdNetworkTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Recording starts after the load, so the expected lists leave out loaded. Running 1.5 s goes past
// the end of the one-second video.
TEST_P(RewardedOutcomeTest, AnAutomaticOutcomeEndsTheVideoWithoutPresses) {
    simulate(quickAds(GetParam().outcome));
    auto ad = banners.createRewardedAd("unit");
    ad->loadAd({});
    runner.step();
    recordAll(*ad);
    ad->show();
    EXPECT_EQ(onScreen("Video Ad"), GetParam().viewShown);
    runner.runFor(1.5);
    EXPECT_EQ(takeEvents(), GetParam().events);
    EXPECT_FALSE(onScreen("Video Ad"));
    EXPECT_EQ(timeScale(), 1.0f);
}

// Skipped closes without a reward. Failed raises failedToShow alone, with neither opening nor
// closed, so code that resumes on closed has to handle that event as well. It also brings up no
// view, not even for a frame.
INSTANTIATE_TEST_SUITE_P(
    FinishedSkippedFailed, RewardedOutcomeTest,
    ::testing::Values(OutcomeCase{AdOutcome::Finished, {"opening", "earned(10 Coins)", "closed"}, true},
                      OutcomeCase{AdOutcome::Skipped, {"opening", "closed"}, true},
                      OutcomeCase{AdOutcome::Failed, {"failedToShow"}, false}));

} // namespace
} // namespace ads_test
