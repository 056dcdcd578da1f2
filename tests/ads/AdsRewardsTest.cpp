// What a rewarded video pays into the main menu's balance, on each of the three networks, from the
// menu's rewarded-video button: 100 coins at its end, nothing when skipped or failed, nothing while
// no menu is loaded.

#include "content/MenuPrefab.h"
#include "frontend/MainMenue.h"
#include "save/PrefKeys.h"
#include "tests/ads/AdsFixture.h"

#include <algorithm>

namespace ads_test {
namespace {

enum class Network { Video, Banner, Splash };

const char* nameOf(Network network) {
    switch (network) {
    case Network::Video:
        return "video network";
    case Network::Banner:
        return "banner network";
    case Network::Splash:
        return "splash network";
    }
    return "";
}

class RewardsTest : public AdsTest {
protected:
    content::MainMenuScene menu;
    AdsManager* ads = nullptr;

    RewardsTest() {
        engine.scenes().setBuildList(
            {{"Splash", [](Engine&) {}},
             {"Level 1", [](Engine& e) { e.createObject("Level 1 Marker"); }},
             {"Main Menue", [this](Engine& e) { menu = content::buildMainMenu(e); }}});
        save::write(services.preferences, save::keys::PlayerCoins, 40);
    }

    /// Launches the ad manager with only the given networks finding ads, then opens the menu.
    void openMenuWith(std::vector<Network> ready) {
        const AdSimulation empty{.fillRate = 0.0f, .loadDelaySeconds = 0.0f, .videoSeconds = 1.0f};
        const auto isReady = [&](Network n) {
            return std::find(ready.begin(), ready.end(), n) != ready.end();
        };
        if (!isReady(Network::Video)) services.videoNetwork.setSimulation(empty);
        if (!isReady(Network::Banner)) services.bannerNetwork.setSimulation(empty);
        if (!isReady(Network::Splash)) services.splashNetwork.setSimulation(empty);
        ads = &launch();
        runner.runFor(SplashNetwork::kSplashSeconds); // the launch's splash ad is gone
        openMenu();
    }

    void openMenu() {
        ASSERT_TRUE(engine.scenes().loadScene("Main Menue"));
        runner.step();
    }

    MainMenue& m() const { return *menu.menu; }
    int savedCoins() { return save::read(services.preferences, save::keys::PlayerCoins); }
    std::vector<std::string> balances() const {
        std::vector<std::string> texts;
        for (const Text* text : menu.coinTexts)
            texts.push_back(text->text);
        return texts;
    }

    /// The rewarded-video button, then the video it started, up on the screen.
    void pressFreeCoins() {
        ASSERT_TRUE(services.ui.click("Free Coins Button"));
        runner.step(2); // the splash network loads a fresh ad before it shows
    }
};

class RewardPerNetworkTest : public RewardsTest, public ::testing::WithParamInterface<Network> {};

TEST_P(RewardPerNetworkTest, AVideoPlayedToItsEndAddsExactly100AndSavesThem) {
    openMenuWith({GetParam()});
    pressFreeCoins();
    ASSERT_EQ(videoOnScreenFrom(), nameOf(GetParam()));
    EXPECT_EQ(m().Coins, 40); // nothing until it has played
    watchVideoToTheEnd();
    EXPECT_EQ(m().Coins, 140);
    EXPECT_EQ(balances(), std::vector<std::string>(menu.coinTexts.size(), "140"));
    EXPECT_EQ(savedCoins(), 140);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_P(RewardPerNetworkTest, AVideoEndingWhileALevelIsLoadedPaysNothing) {
    openMenuWith({GetParam()});
    ads->MainInstance = &m();
    pressFreeCoins();
    ASSERT_EQ(videoOnScreenFrom(), nameOf(GetParam()));
    ASSERT_TRUE(engine.scenes().loadScene("Level 1")); // the video plays on over the level
    watchVideoToTheEnd();
    EXPECT_EQ(savedCoins(), 40);
    openMenu();
    EXPECT_EQ(m().Coins, 40);
}

INSTANTIATE_TEST_SUITE_P(ThreeNetworks, RewardPerNetworkTest,
                         ::testing::Values(Network::Video, Network::Banner, Network::Splash),
                         [](const ::testing::TestParamInfo<Network>& param) {
                             return std::string(param.param == Network::Video    ? "Video"
                                                : param.param == Network::Banner ? "Banner"
                                                                                 : "Splash");
                         });

// The splash network reports only completed videos: a skipped or failed one says nothing.
class UnpaidVideoTest : public RewardsTest, public ::testing::WithParamInterface<Network> {};

TEST_P(UnpaidVideoTest, ASkippedVideoPaysNothingButShowsAndSavesTheBalanceAgain) {
    openMenuWith({GetParam()});
    pressFreeCoins();
    ASSERT_EQ(videoOnScreenFrom(), nameOf(GetParam()));
    for (Text* text : menu.coinTexts)
        text->text = "";
    save::write(services.preferences, save::keys::PlayerCoins, 0);
    ASSERT_TRUE(services.ui.click("Video Ad Skip"));
    runner.step(2);
    EXPECT_EQ(m().Coins, 40);
    EXPECT_EQ(balances(), std::vector<std::string>(menu.coinTexts.size(), "40"));
    EXPECT_EQ(savedCoins(), 40);
}

TEST_P(UnpaidVideoTest, AVideoThatFailsToShowTellsThePlayer) {
    openMenuWith({GetParam()});
    simulate(quickAds(AdOutcome::Failed));
    pressFreeCoins();
    EXPECT_EQ(videoOnScreenFrom(), "");
    EXPECT_TRUE(menu.networkErrorPanel->activeInHierarchy());
    EXPECT_EQ(m().Coins, 40);
}

INSTANTIATE_TEST_SUITE_P(VideoAndBannerNetworks, UnpaidVideoTest,
                         ::testing::Values(Network::Video, Network::Banner),
                         [](const ::testing::TestParamInfo<Network>& param) {
                             return std::string(param.param == Network::Video ? "Video" : "Banner");
                         });

TEST_F(RewardsTest, TheButtonPrefersTheVideoNetworkAndCountsEveryVideoItStarts) {
    openMenuWith({Network::Video, Network::Banner, Network::Splash});
    for (int started = 1; started <= 2; ++started) {
        pressFreeCoins();
        EXPECT_EQ(videoOnScreenFrom(), "video network");
        EXPECT_EQ(save::read(services.preferences, save::keys::CountRewardVideo), started);
        watchVideoToTheEnd();
    }
    EXPECT_EQ(m().Coins, 240);
    // The banner network and the splash network were asked about and left alone.
    EXPECT_TRUE(m().bannerNetwork->rewardedAd->isLoaded());
    EXPECT_TRUE(m().SplashNetworkAllAds->isReady());
}

TEST_F(RewardsTest, ARewardGoesToTheMenuLoadedNowNotTheOneTheAdManagerWasGiven) {
    openMenuWith({Network::Video});
    const Ref<MainMenue> first = &m();
    ads->MainInstance = first;
    ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
    runner.step();
    openMenu();
    ASSERT_FALSE(first);
    pressFreeCoins();
    watchVideoToTheEnd();
    EXPECT_EQ(m().Coins, 140);
    EXPECT_EQ(savedCoins(), 140);
}

} // namespace
} // namespace ads_test
