// The twelve banners, each request replacing the last, and the splash network's banner calls.

#include "platform/ui/Image.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

// One operation and the banner it must ask for. Size and position are written out beside the kind,
// so a right kind turned into the wrong size or place still fails.
struct BannerCase {
    const char* operation;
    BannerSizeAndPosition kind;
    AdSize size;
    AdPosition position;
};

class BannerOperationTest : public AdsTest, public ::testing::WithParamInterface<BannerCase> {};

// Launch has already set up a banner of its own, so the checks read what the operation left in its
// place.
TEST_P(BannerOperationTest, EachOperationAsksForItsOwnBanner) {
    const BannerCase& c = GetParam();
    AdsManager& ads = launch();
    // By name, as a scene's button calls it.
    const HandlerTable::Invoker* operation = ads.handlers()->find(c.operation);
    // An ASSERT, because the pointer is called through next: a name not in the table has to end
    // the test here.
    ASSERT_NE(operation, nullptr);
    (*operation)(ads, {});
    EXPECT_EQ(ads.bannerNetwork->bannerType, c.kind);
    EXPECT_EQ(ads.bannerNetwork->bannerView->size(), c.size);
    EXPECT_EQ(ads.bannerNetwork->bannerView->position(), c.position);
}

// Six places, each once as a standard and once as a smart banner. The lambda names each case after
// its operation, so a failure reads as, say,
// Twelve/BannerOperationTest.EachOperationAsksForItsOwnBanner/ShowBannerAtTopLeft; such names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Twelve, BannerOperationTest,
    ::testing::Values(BannerCase{"ShowBannerAtTopCenter", BannerSizeAndPosition::BannerTopCenter,
                                 AdSize::Banner, AdPosition::Top},
                      BannerCase{"ShowBannerAtTopRight", BannerSizeAndPosition::BannerTopRight,
                                 AdSize::Banner, AdPosition::TopRight},
                      BannerCase{"ShowBannerAtTopLeft", BannerSizeAndPosition::BannerTopLeft, AdSize::Banner,
                                 AdPosition::TopLeft},
                      BannerCase{"ShowBannerAtBottomCenter", BannerSizeAndPosition::BannerBottomCenter,
                                 AdSize::Banner, AdPosition::Bottom},
                      BannerCase{"ShowBannerAtBottomRight", BannerSizeAndPosition::BannerBottomRight,
                                 AdSize::Banner, AdPosition::BottomRight},
                      BannerCase{"ShowBannerAtBottomLeft", BannerSizeAndPosition::BannerBottomLeft,
                                 AdSize::Banner, AdPosition::BottomLeft},
                      BannerCase{"ShowSmartBannerAtTopCenter", BannerSizeAndPosition::SmartBannerTopCenter,
                                 AdSize::SmartBanner, AdPosition::Top},
                      BannerCase{"ShowSmartBannerAtTopRight", BannerSizeAndPosition::SmartBannerTopRight,
                                 AdSize::SmartBanner, AdPosition::TopRight},
                      BannerCase{"ShowSmartBannerAtTopLeft", BannerSizeAndPosition::SmartBannerTopLeft,
                                 AdSize::SmartBanner, AdPosition::TopLeft},
                      BannerCase{"ShowSmartBannerAtBottomCenter",
                                 BannerSizeAndPosition::SmartBannerBottomCenter, AdSize::SmartBanner,
                                 AdPosition::Bottom},
                      BannerCase{"ShowSmartBannerAtBottomRight",
                                 BannerSizeAndPosition::SmartBannerBottomRight, AdSize::SmartBanner,
                                 AdPosition::BottomRight},
                      BannerCase{"ShowSmartBannerAtBottomLeft", BannerSizeAndPosition::SmartBannerBottomLeft,
                                 AdSize::SmartBanner, AdPosition::BottomLeft}),
    [](const ::testing::TestParamInfo<BannerCase>& param) { return std::string(param.param.operation); });

TEST_F(AdsTest, ANewBannerReplacesTheOldOneOnTheScreen) {
    AdsManager& ads = launch();
    ads.ShowBannerAtBottomCenter();
    // The frame gives the first banner time to load, so that there is one to replace.
    runner.step();
    ads.ShowBannerAtTopLeft();
    runner.step();
    std::vector<Rect> strips;
    for (Widget* widget : services.ui.widgetsInDrawOrder())
        if (widget->gameObject().name() == "Banner Ad") strips.push_back(services.ui.screenRect(*widget));
    // One strip in the top left corner, 320 by 50. Had the bottom banner stayed up, the list would
    // hold a second rectangle and the comparison would fail.
    EXPECT_EQ(strips, (std::vector<Rect>{{0, 0, 320, 50}}));
}

TEST_F(AdsTest, TheSplashNetworksBannerCallsOnlyHideTheBanner) {
    AdsManager& ads = launch();
    // Launching alone brings a banner up; without one the checks for hiding below would pass for
    // nothing.
    ASSERT_TRUE(onScreen("Banner Ad"));
    // Despite its name this call leaves the banner up; it is the two Show calls that take it down.
    ads.HideSplashNetworkBanner();
    EXPECT_TRUE(onScreen("Banner Ad"));
    ads.ShowSplashNetworkBannerAtTopCenter();
    EXPECT_FALSE(onScreen("Banner Ad"));
    // Brought back, so the second Show call also has a banner to hide.
    ads.ShowBanner();
    ads.ShowSplashNetworkBannerAtBottomCenter();
    EXPECT_FALSE(onScreen("Banner Ad"));
    ads.ShowBanner();
    EXPECT_TRUE(onScreen("Banner Ad"));
}

} // namespace
} // namespace ads_test
