// While ads cover the screen the game stands still and is silent; afterwards it gets back what it
// last asked for.

#include "tests/platform/ads/AdNetworkFixture.h"

namespace ads_test {
namespace {

class AdScreenCoverTest : public AdNetworkTest {
protected:
    AdScreenCover& cover = services.adCover;
};

TEST_F(AdScreenCoverTest, OnlyTheLastOfSeveralCoversGivesTheGameBack) {
    services.audio.setMasterVolume(0.6f);
    cover.cover();
    cover.cover(); // one network's ad over another's
    runner.step();
    cover.uncover();
    runner.step();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(volume(), 0.0f);
    cover.uncover();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(volume(), 0.6f);
    cover.uncover(); // one too many changes nothing
    EXPECT_EQ(timeScale(), 1.0f);
}

struct WishCase {
    const char* name;
    float before;              // time scale when the ad came up
    std::vector<float> wishes; // set by the game during one covered frame, in order
    float after;
};

class TimeScaleWishTest : public AdScreenCoverTest, public ::testing::WithParamInterface<WishCase> {};

TEST_P(TimeScaleWishTest, TheGameGetsWhatItLastAskedForWhileCovered) {
    const WishCase& c = GetParam();
    engine.time().setTimeScale(c.before);
    cover.cover();
    runner.step();
    for (float wish : c.wishes)
        engine.time().setTimeScale(wish);
    runner.step(); // the frame ends: held still again
    EXPECT_EQ(timeScale(), 0.0f);
    const double gameTime = engine.time().time();
    runner.step(10);
    EXPECT_EQ(engine.time().time(), gameTime); // no game time passes under the ad
    cover.uncover();
    EXPECT_EQ(timeScale(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Wishes, TimeScaleWishTest,
    ::testing::Values(WishCase{"Untouched", 0.35f, {}, 0.35f},
                      // A level completed behind the ad loads the next, which starts time again.
                      WishCase{"NextLevelStarts", 0.0f, {1.0f}, 1.0f},
                      // The next level's briefing stops it once more.
                      WishCase{"BriefingStopsIt", 1.0f, {1.0f, 0.0f}, 0.0f}),
    [](const ::testing::TestParamInfo<WishCase>& param) { return std::string(param.param.name); });

TEST_F(AdScreenCoverTest, AVolumeTheGameSetsWhileCoveredComesBackAfter) {
    cover.cover();
    services.audio.setMasterVolume(0.3f);
    runner.step();
    EXPECT_EQ(volume(), 0.0f);
    cover.uncover();
    EXPECT_EQ(volume(), 0.3f);
}

TEST_F(AdScreenCoverTest, AViewRemovedWithoutClosingStillGivesTheGameBack) {
    auto ad = banners.createInterstitial("unit");
    ad->loadAd({});
    runner.step();
    ad->show();
    ASSERT_TRUE(cover.covered());
    engine.destroy(*engine.find("Interstitial Ad"));
    runner.step();
    EXPECT_FALSE(cover.covered());
    EXPECT_EQ(timeScale(), 1.0f);
}

} // namespace
} // namespace ads_test
