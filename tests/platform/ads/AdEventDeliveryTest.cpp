// When the simulated networks answer: never inside the call that asked, always at the input step
// of a later frame, after the load delay, filled by the fill rate.

#include "platform/core/Log.h"
#include "tests/platform/ads/AdNetworkFixture.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ads_test {
namespace {

// The name becomes part of the gtest name, so it must be unique, not empty and free of spaces and
// punctuation.
struct DeliveryCase {
    const char* name;
    /// Gets ready (it may step frames), then makes the one call whose event is counted.
    std::function<void(AdNetworkTest&, int& raised)> call;
};

class DeliveryTest : public AdNetworkTest, public ::testing::WithParamInterface<DeliveryCase> {};

// The cases hand their handlers a reference to raised, a local of this body, so a case must leave
// no event due later than the single step made here. Zero after the call proves the answer was
// deferred. Exactly one after the step proves that it came on the next frame and was not raised
// twice.
TEST_P(DeliveryTest, TheEventComesAtTheNextFrameNeverInsideTheCall) {
    int raised = 0;
    GetParam().call(*this, raised);
    EXPECT_EQ(raised, 0) << "raised inside the call";
    runner.step();
    EXPECT_EQ(raised, 1);
}

// One step is enough because the fixture's default load delay is zero. That step also gets the
// load's own answer out of the way, so the event a case counts afterwards is the one its last call
// causes.
std::shared_ptr<RewardedAd> loadedRewarded(AdNetworkTest& test) {
    auto ad = test.services.bannerNetwork.createRewardedAd("unit");
    test.keep.push_back(ad);
    ad->loadAd({});
    test.runner.step();
    return ad;
}

std::vector<DeliveryCase> deliveryCases() {
    return {

        DeliveryCase{"BannerLoaded",
                     [](AdNetworkTest& test, int& raised) {
                         auto banner = test.services.bannerNetwork.createBannerView("unit", AdSize::Banner,
                                                                                    AdPosition::Top);
                         banner->onAdLoaded.add([&raised] { ++raised; });
                         banner->loadAd({});
                         // keep holds a reference after the lambda returns, so the object and its
                         // handler are still there at the step that raises the event.
                         test.keep.push_back(banner);
                     }},
        DeliveryCase{"EmptyUnitFailsToLoad",
                     [](AdNetworkTest& test, int& raised) {
                         auto ad = test.services.bannerNetwork.createInterstitial("");
                         ad->onAdFailedToLoad.add([&raised](const AdError&) { ++raised; });
                         ad->loadAd({});
                         test.keep.push_back(ad);
                     }},
        DeliveryCase{"RewardedOpening",
                     [](AdNetworkTest& test, int& raised) {
                         auto ad = loadedRewarded(test);
                         ad->onAdOpening.add([&raised] { ++raised; });
                         ad->show();
                     }},
        DeliveryCase{"RewardedFailsToShow",
                     [](AdNetworkTest& test, int& raised) {
                         auto ad = loadedRewarded(test);
                         // The outcome changes between load and show: the ad loads under the
                         // default simulation, and the show then has to follow the setting in
                         // force when it is called.
                         test.simulate(quickAds(AdOutcome::Failed));
                         ad->onAdFailedToShow.add([&raised](const AdError&) { ++raised; });
                         ad->show();
                     }},
        DeliveryCase{"RewardedClosedByThePlayer",
                     [](AdNetworkTest& test, int& raised) {
                         auto ad = loadedRewarded(test);
                         ad->onAdClosed.add([&raised] { ++raised; });
                         ad->show();
                         // A frame is a small part of the one-second video, so the view still
                         // offers Skip when the click comes. The step also takes the opening out
                         // of the way before the close is counted.
                         test.runner.step();
                         test.services.ui.click("Video Ad Skip");
                     }},
        DeliveryCase{"VideoNotReadyFails",
                     [](AdNetworkTest& test, int& raised) {
                         ScopedLogCapture quiet;
                         // This case never initialises the video network, so the show has nothing
                         // to play. The callback counts Failed alone: any other result would leave
                         // raised at 0 and fail the test.
                         test.services.videoNetwork.show("rewardedVideo",
                                                         {.resultCallback = [&raised](ShowResult r) {
                                                             if (r == ShowResult::Failed) ++raised;
                                                         }});
                     }},
        DeliveryCase{"SplashAdShown",
                     [](AdNetworkTest& test, int& raised) {
                         SplashAdPtr ad = test.services.splashNetwork.createAd();
                         test.keep.push_back(ad);
                         ad->loadAd(AdType::FullScreen);
                         // The ad must have loaded before showAd can put it up, so this frame
                         // belongs to the preparation and not to the counted call.
                         test.runner.step();
                         ad->onAdShown.add([&raised] { ++raised; });
                         ad->showAd();
                     }},
    };
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfAnswer, DeliveryTest, ::testing::ValuesIn(deliveryCases()),
                         [](const ::testing::TestParamInfo<DeliveryCase>& param) {
                             return std::string(param.param.name);
                         });

// Thirty frames make up the half second, so a frame is 1/60 s: after 29 frames about 0.483 s have
// passed and the load is still pending, and the next one reaches 0.5 s. With the time scale at
// zero, a delay counted in game time would never run out.
TEST_F(AdNetworkTest, ALoadAnswersOnceItsDelayHasPassedInUnscaledTime) {
    simulate({.loadDelaySeconds = 0.5f});
    engine.time().setTimeScale(0.0f); // ads load while the game is paused
    auto ad = banners.createInterstitial("unit");
    ad->loadAd({});
    runner.step(29);
    EXPECT_FALSE(ad->isLoaded());
    runner.step();
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdNetworkTest, AnEmptyNetworkNeverFillsAndSaysSo) {
    simulate({.fillRate = 0.0f, .loadDelaySeconds = 0.0f});
    auto ad = banners.createInterstitial("unit");
    recordAll(*ad);
    ad->loadAd({});
    // The delay is zero, so the answer is due on the first of these frames. The other four show
    // that a failed interstitial load is not tried again, since exactly one event is expected.
    runner.step(5);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"failedToLoad(No fill)"});
}

// How many of 200 loads fill at that rate, with that seed.
int filledLoads(float fillRate, std::uint64_t seed) {
    // Each call builds its own engine and services, so a run starts afresh from the seed and
    // earlier calls cannot shift its draws. The engine is declared first because the runner and
    // the services use it, and locals are destroyed in reverse order.
    Engine engine;
    HeadlessRunner runner(engine);
    GameServices services = provideGameServices(
        engine, {.preferences = {}, .ads = {.fillRate = fillRate, .loadDelaySeconds = 0.0f, .seed = seed}});
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
        ads.push_back(services.bannerNetwork.createInterstitial("unit"));
        ads.back()->loadAd({});
    }
    // With no delay, the 200 loads asked for above are answered in this one frame.
    runner.step();
    int filled = 0;
    for (const auto& ad : ads)
        filled += ad->isLoaded() ? 1 : 0;
    return filled;
}

// At rate 0.5 about 100 of 200 loads should fill, with a standard deviation near 7, so the bounds
// of 70 and 130 lie some four deviations out and tolerate another seed. The comparison of 0.9 with
// 0.2 expects about 180 against 40. Rates 1 and 0 leave nothing to chance and are checked exactly.
TEST(AdFillTest, TheFillRateDecidesHowManyLoadsFindAnAdTheSameWayForTheSameSeed) {
    const int half = filledLoads(0.5f, 7);
    EXPECT_GT(half, 70);
    EXPECT_LT(half, 130);
    EXPECT_EQ(filledLoads(0.5f, 7), half);
    EXPECT_GT(filledLoads(0.9f, 7), filledLoads(0.2f, 7));
    EXPECT_EQ(filledLoads(1.0f, 3), 200);
    EXPECT_EQ(filledLoads(0.0f, 3), 0);
}

// The three pointers are declared outside the block, so they still hold their objects when the
// engine, runner and services are destroyed at its closing brace.
TEST(AdObjectLifetimeTest, AnAdObjectThatOutlivesItsEngineDoesNothing) {
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<RewardedAd> rewarded;
    SplashAdPtr splashAd;
    {
        Engine engine;
        HeadlessRunner runner(engine);
        GameServices services = provideGameServices(engine, {.preferences = {}, .ads = quickAds()});
        banner = services.bannerNetwork.createBannerView("unit", AdSize::Banner, AdPosition::Top);
        banner->loadAd({});
        rewarded = services.bannerNetwork.createRewardedAd("unit");
        rewarded->loadAd({});
        splashAd = services.splashNetwork.createAd();
        splashAd->loadAd(AdType::Video);
        runner.step();
        // Proves that the strip did exist, so the null strip checked at the end of the test means
        // something.
        ASSERT_NE(banner->strip(), nullptr);
    }
    // The game keeps some ads in statics that live on after the engine.
    banner->loadAd({});
    banner->destroy();
    rewarded->show();
    // The load was answered while the engine lived, yet the ad must no longer count as ready, and
    // showAd must refuse by returning false.
    EXPECT_FALSE(splashAd->isReady());
    EXPECT_FALSE(splashAd->showAd());
    EXPECT_EQ(banner->strip(), nullptr);
}

} // namespace
} // namespace ads_test
