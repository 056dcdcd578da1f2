// The rewarded-video button when no network can show a video, the rate-us button and the game
// promotions.

#include "platform/ads/SplashNetwork.h"
#include "tests/frontend/MenuFixture.h"

namespace frontend_testing {
namespace {

using RewardsTest = MenuTest;

// Presses the menu's reward, rating and promotion buttons and checks what leaves the menu: the
// error panel, the saved counter, the links opened and the click sounds. Reachability and
// preferences are set before `openMenu`, and anything placed on `m` comes after it, because `m`
// belongs to the menu that call builds. Opened links are collected in `openedLinks`, so their
// order and number can be compared.
struct NoVideoCase {
    const char* name;
    NetworkReachability reachability;
    bool splashAdPlaced;
};

class NoVideo : public MenuTest, public ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(NoVideo, TheNetworkErrorShowsOverThePanelAndTheCountStartsAgain) {
    const NoVideoCase& c = GetParam();
    device.setInternetReachability(c.reachability);
    // Starts above zero so that the reset is visible; the check reads with -1, so the 0 must have
    // been stored.
    save::write(prefs, save::keys::CountRewardVideo, 5);
    save::write(prefs, save::keys::PlayerCoins, 40);
    openMenu();
    if (c.splashAdPlaced) m->SplashNetworkAllAds = services.splashNetwork.createAd();

    ASSERT_TRUE(ui.click("Free Coins Button"));
    EXPECT_TRUE(shown(menu.networkErrorPanel));
    EXPECT_TRUE(shown(menu.mainPanel)) << "over the panel it was asked from";
    EXPECT_EQ(save::read(prefs, save::keys::CountRewardVideo, -1), 0);
    // No video was shown, so no coins may be added: the balance stays at 40 in memory and on the
    // three labels.
    EXPECT_EQ(m->Coins, 40);
    EXPECT_EQ(balances(), std::vector<std::string>(3, "40"));
    EXPECT_EQ(clicks(), 0);

    ASSERT_TRUE(ui.click("Network Error Ok"));
    EXPECT_FALSE(shown(menu.networkErrorPanel));
    EXPECT_TRUE(shown(menu.mainPanel));
}

// Covers both kinds of connection as well as none, with and without a splash ad placed; the
// outcome must be the same in all three.
INSTANTIATE_TEST_SUITE_P(
    Networks, NoVideo,
    ::testing::Values(
        NoVideoCase{"NothingReadyOnline", NetworkReachability::ReachableViaLocalAreaNetwork, false},
        NoVideoCase{"NothingReadyOnCarrierData", NetworkReachability::ReachableViaCarrierDataNetwork, true},
        NoVideoCase{"Offline", NetworkReachability::NotReachable, true}),
    CaseName());

TEST_F(RewardsTest, RateUsOpensTheGamesStorePageBetweenTwoClicks) {
    openMenu();
    ASSERT_TRUE(ui.click("Rate Us Button"));
    EXPECT_EQ(openedLinks, std::vector<std::string>{m->StorePageLink});
    // Two click sounds belong to a single press. The refused link below makes them as well, which
    // brings the total to 4.
    EXPECT_EQ(clicks(), 2);

    // A store page address that is not a web page is never handed on.
    m->StorePageLink = "file:///etc/passwd";
    ScopedLogCapture log;
    ASSERT_TRUE(ui.click("Rate Us Button"));
    EXPECT_EQ(openedLinks.size(), 1u);
    EXPECT_TRUE(log.contains("link refused", LogLevel::Warning)) << log.text();
    EXPECT_EQ(clicks(), 4);
}

TEST_F(RewardsTest, ThePromotionPanelOpensTheOtherGamesAndClosesWithoutAClick) {
    openMenu();
    ASSERT_TRUE(ui.click("More Games Button"));
    EXPECT_TRUE(shown(menu.promotionPanel));
    EXPECT_TRUE(shown(menu.mainPanel));
    // Pressed in reverse order, so the recorded links show that each button opens its own entry
    // and not just the next one.
    ASSERT_TRUE(ui.click("Promotion 1"));
    ASSERT_TRUE(ui.click("Promotion 0"));
    EXPECT_EQ(openedLinks, (std::vector<std::string>{options.promotionLinks[1], options.promotionLinks[0]}));

    ScopedLogCapture log;
    // The two numbers just outside the list of links, one on either side; neither may open
    // anything.
    m->GamePromtionsURLFunc(2);
    m->GamePromtionsURLFunc(-1);
    EXPECT_EQ(openedLinks.size(), 2u);
    EXPECT_TRUE(log.contains("no game promotion link 2", LogLevel::Warning));

    ASSERT_TRUE(ui.click("Promotion Back"));
    EXPECT_FALSE(shown(menu.promotionPanel));
    EXPECT_EQ(clicks(), 0);
}

} // namespace
} // namespace frontend_testing
