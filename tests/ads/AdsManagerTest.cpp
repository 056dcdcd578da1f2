// The ad manager's single instance and its launch: one for the whole run, whatever the scenes
// hold; the three networks started once, in order.

#include "tests/ads/AdsFixture.h"

#include <chrono>

namespace ads_test {
namespace {

TEST_F(AdsTest, NoneWhereNoSceneHoldsOne) {
    // The fixture's scenes build nothing, and asking returns null instead of making a manager.
    EXPECT_EQ(AdsManager::Instance(engine), nullptr);
}

TEST_F(AdsTest, TwoScenesWithAnAdManagerLeaveExactlyTheFirst) {
    const auto withAdsManager = [](Engine& e) { e.createObject("AdsManager").addComponent<AdsManager>(); };
    // Replaces the fixture's empty scenes with two that each build a manager.
    engine.scenes().setBuildList({{"Splash", withAdsManager}, {"Main Menue", withAdsManager}});
    engine.scenes().loadScene("Splash");
    runner.step();
    AdsManager* first = AdsManager::Instance(engine);
    ASSERT_NE(first, nullptr);

    engine.scenes().loadScene("Main Menue");
    runner.step(2);
    // Comparing pointers shows that the survivor is the first one, not a fresh one from the second
    // scene.
    EXPECT_EQ(engine.findObjectsOfType<AdsManager>(), std::vector<AdsManager*>{first});
    EXPECT_EQ(AdsManager::Instance(engine), first);
    // The networks were started once: one consent, one splash ad.
    EXPECT_EQ(services.splashNetwork.recordedConsents().size(), 1u);
}

TEST_F(AdsTest, InstanceBeforeAnyWakeFindsTheScenesOneAndKeepsItAcrossLoads) {
    AdsManager* placed = nullptr;
    {
        Engine::BuildScope scope(engine); // still building: nothing has woken yet
        placed = &engine.createObject("AdsManager").addComponent<AdsManager>();
        // Found although it has not woken, so Instance can't rely on the wake alone to learn of
        // it.
        EXPECT_EQ(AdsManager::Instance(engine), placed);
    }
    runner.step();
    engine.scenes().loadScene("Level 1");
    runner.step();
    // Level 1 builds nothing, so the manager found here is the placed one, carried across the
    // load.
    EXPECT_EQ(AdsManager::Instance(engine), placed);
    EXPECT_EQ(engine.findObjectsOfType<AdsManager>(), std::vector<AdsManager*>{placed});
}

TEST_F(AdsTest, LaunchRecordsConsentPreloadsTheSplashNetworkAndShowsItsSplash) {
    using namespace std::chrono;
    const auto millisNow = [] {
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // The clock is read on both sides of the launch, so the consent's time must lie between the
    // two; it counts milliseconds since the epoch, as these readings do.
    const std::int64_t before = millisNow();
    // Placed and stepped once by hand, as launch steps twice and would pass the moment when the
    // splash ad is up but the loads are unanswered.
    AdsManager& ads = place();
    runner.step();
    const std::int64_t after = millisNow();

    // Ends the test unless there is an entry, since the next line indexes it.
    ASSERT_EQ(services.splashNetwork.recordedConsents().size(), 1u);
    const SplashConsent& consent = services.splashNetwork.recordedConsents()[0];
    EXPECT_EQ(consent.type, "pas");
    EXPECT_TRUE(consent.granted);
    EXPECT_GE(consent.timestampMillis, before);
    EXPECT_LE(consent.timestampMillis, after);

    EXPECT_TRUE(onScreen("Splash Ad"));
    ASSERT_NE(ads.SplashNetworkAllAds, nullptr);
    EXPECT_FALSE(ads.SplashNetworkAllAds->isReady());
    runner.step();
    EXPECT_TRUE(ads.SplashNetworkAllAds->isReady());
    EXPECT_EQ(ads.SplashNetworkAllAds->loadedType(), AdType::Video); // the last of the five loads
}

struct UnitIdCase {
    bool testAds;
    std::string banner, interstitial, rewarded;
};

class UnitIdTest : public AdsTest, public ::testing::WithParamInterface<UnitIdCase> {};

TEST_P(UnitIdTest, TheBannerNetworkStartsWithTheScenesIdsOrItsTestIds) {
    const UnitIdCase& c = GetParam();
    // The scene's ids are set in both cases, so with test ads on the test ids have to win over
    // them. They are set while the object is being built, before the networks start with them.
    AdsManager& ads = launch([&](AdsManager& a) {
        a.IsBannerNetworkTestAds = c.testAds;
        a.bannerId = "scene-banner";
        a.interstitialId = "scene-interstitial";
        a.bannerNetworkRewardedVideoId = "scene-rewarded";
        a.bannerSizePos = BannerSizeAndPosition::SmartBannerTopLeft;
    });
    ASSERT_NE(ads.bannerNetwork, nullptr);
    // The manager points to the shared adapter, not to one of its own.
    EXPECT_EQ(ads.bannerNetwork, &BannerNetworkAdapter::Instance(engine));
    const BannerNetworkAdapter& adapter = *ads.bannerNetwork;
    EXPECT_EQ(adapter.bannerView->unitId(), c.banner);
    EXPECT_EQ(adapter.bannerView->size(), AdSize::SmartBanner);
    EXPECT_EQ(adapter.bannerView->position(), AdPosition::TopLeft);
    EXPECT_EQ(adapter.interstitial->unitId(), c.interstitial);
    EXPECT_EQ(adapter.rewardedAd->unitId(), c.rewarded);
    // The two frames in launch are enough for the first loads to be answered.
    EXPECT_TRUE(adapter.IsInterstitialLoaded());
    EXPECT_TRUE(adapter.rewardedAd->isLoaded());
}

INSTANTIATE_TEST_SUITE_P(SceneOrTest, UnitIdTest,
                         ::testing::Values(UnitIdCase{false, "scene-banner", "scene-interstitial",
                                                      "scene-rewarded"},
                                           UnitIdCase{true, std::string(BannerNetwork::kTestBannerUnitId),
                                                      std::string(BannerNetwork::kTestInterstitialUnitId),
                                                      std::string(BannerNetwork::kTestRewardedUnitId)}));

TEST_F(AdsTest, TheVideoNetworkStartsWithTheGameIdAndTestModeWhereSupported) {
    launch([](AdsManager& a) {
        a.VideoNetworkGameId = "game-42";
        a.IsVideoNetworkTestAds = true;
    });
    EXPECT_TRUE(services.videoNetwork.isInitialized());
    EXPECT_EQ(services.videoNetwork.gameId(), "game-42");
    EXPECT_TRUE(services.videoNetwork.testMode());
    EXPECT_TRUE(services.videoNetwork.isReady());
}

TEST_F(AdsTest, AnUnsupportedVideoNetworkIsNeverStartedAndNeverReady) {
    // Has to come before launch, which is when the network would be started.
    services.videoNetwork.setSupported(false);
    // Opened before launch, so lines logged during the start are caught as well.
    ScopedLogCapture log;
    launch();
    // Further frames, in case a start or a load came late.
    runner.step(10);
    EXPECT_FALSE(services.videoNetwork.isInitialized());
    EXPECT_FALSE(services.videoNetwork.isReady());
    EXPECT_FALSE(log.contains("not supported")); // not even asked
}

} // namespace
} // namespace ads_test
