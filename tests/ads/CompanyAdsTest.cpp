// Our other games advertised in this one: the rotating banner and card, the random pick at scene
// start, and the store links, which open only through the device's safe opener.

#include "ads/CompanyAds.h"

#include "ads/GamePromtionScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/ads/AdsFixture.h"

#include <set>

namespace ads_test {
namespace {

// Pictures and links are matched by position: GameCounter indexes both lists, so entry 2 shows
// Game C and opens the address ending in c.
const std::vector<std::string> kPictures{"Game A", "Game B", "Game C", "Game D"};
const std::vector<std::string> kLinks{"https://example.com/a", "https://example.com/b",
                                      "https://example.com/c", "https://example.com/d"};

// The image and button pointers refer to the card placed last. They are null before the first call
// of place and must not be used once that card is destroyed.
class CompanyAdsTest : public AdsTest {
protected:
    Image* image = nullptr;
    Button* button = nullptr;

    // Builds one card with a picture, a button and the ad component. The configure callback runs
    // last, with the build scope still open, so a test can override the lists, flags and counter
    // before the first step.
    CompanyAds& place(const std::function<void(CompanyAds&)>& configure) {
        Engine::BuildScope scope(engine);
        GameObject& card = engine.createObject("Company Ad");
        image = &card.addComponent<Image>();
        image->sprite = "Scene Picture";
        button = &card.addComponent<Button>();
        CompanyAds& ads = card.addComponent<CompanyAds>();
        button->onClick.add(HandlerBinding::call(ads, "GoToStoreButton"));
        ads.GameImages = kPictures;
        ads.GameLinks = kLinks;
        ads.AutoSmallOrFullAdDelay = 0.1f; // five fixed steps of 0.02 s
        configure(ads);
        return ads;
    }
};

TEST_F(CompanyAdsTest, TheSmallBannerStartsAtRandomThenGoesInOrderAndWraps) {
    // Collects the starting picture of twelve cards, each made after reseeding the engine's random
    // source. More than one distinct value shows that the start is drawn and not fixed.
    std::set<int> starts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine.random().reseed(seed);
        CompanyAds& ads = place([](CompanyAds&) {});
        runner.step();
        starts.insert(ads.GameCounter);
        EXPECT_EQ(image->sprite, kPictures[static_cast<std::size_t>(ads.GameCounter)]);
        engine.destroy(ads.gameObject());
        // Lets the destroyed card go before the next one of the same name is placed.
        runner.step();
    }
    EXPECT_GT(starts.size(), 1u);

    CompanyAds& ads = place([](CompanyAds&) {});
    runner.step();
    const int first = ads.GameCounter;
    std::vector<std::string> shown;
    for (int change = 0; change < 5; ++change) {
        // Five steps of 0.02 s make up the 0.1 s delay, so each pass of the loop sees exactly one
        // change.
        runner.step(5);
        shown.push_back(image->sprite);
    }
    std::vector<std::string> expected;
    // Five changes over four pictures pass the end of the list from any start. With first = 2 the
    // expected indexes are 3, 0, 1, 2, 3.
    for (int change = 1; change <= 5; ++change)
        expected.push_back(kPictures[static_cast<std::size_t>((first + change) % 4)]);
    EXPECT_EQ(shown, expected);

    // A press opens the shown game's page; the banner stays.
    ASSERT_TRUE(services.ui.click("Company Ad"));
    // The counter is read after the rotation, so the link must follow the picture now on the card
    // and not the one it started with.
    EXPECT_EQ(opened, std::vector<std::string>{kLinks[static_cast<std::size_t>(ads.GameCounter)]});
    EXPECT_TRUE(image->enabled());
}

TEST_F(CompanyAdsTest, ThePicturesChangeWhilePlayIsPaused) {
    CompanyAds& ads = place([](CompanyAds&) {});
    runner.step();
    const int first = ads.GameCounter;
    // With the time scale at zero, scaled time stands still. The change after five steps shows
    // that the rotation does not depend on it.
    engine.time().setTimeScale(0.0f);
    runner.step(5);
    EXPECT_EQ(ads.GameCounter, (first + 1) % 4);
}

TEST_F(CompanyAdsTest, TheFullScreenCardHidesAfterAPressAndDoesNotComeBack) {
    CompanyAds& ads = place([](CompanyAds& a) {
        a.AutoSmallAd = false;
        a.FullScreenAd = true;
    });
    runner.step();
    // The test never sets this flag; the component turned it on itself during the first step
    // because FullScreenAd was set.
    EXPECT_TRUE(ads.IsAdCloseOnClick);
    ASSERT_TRUE(services.ui.click("Company Ad"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(button->enabled());
    runner.runFor(60.0);
    EXPECT_FALSE(image->enabled());
    // The call to show the card again is still waiting after a minute, and the picture is still
    // off.
    EXPECT_TRUE(ads.isInvoking("ShowAdButtonAgain"));
    EXPECT_FALSE(services.ui.click("Company Ad")); // nothing left to press
}

TEST_F(CompanyAdsTest, WithEveryFlagOffThePictureStaysAndAPressOpensGameZero) {
    CompanyAds& ads = place([](CompanyAds& a) {
        a.AutoSmallAd = false;
        a.GameCounter = 0;
    });
    // Twenty steps are 0.4 s, four times the rotation delay, yet neither the picture nor the delay
    // counter moves.
    runner.step(20);
    EXPECT_EQ(image->sprite, "Scene Picture");
    EXPECT_EQ(ads.delay, 0.0f);
    ASSERT_TRUE(services.ui.click("Company Ad"));
    EXPECT_EQ(opened, std::vector<std::string>{kLinks[0]});
}

// The close flag is set beforehand to show that the pick at scene start clears it. The 20 steps
// that follow would cover four rotations if the card rotated.
TEST_F(CompanyAdsTest, APickAtSceneStartDoesNotRotateAndNeverHides) {
    CompanyAds& ads = place([](CompanyAds& a) {
        a.AutoSmallAd = false;
        a.AdChangeOnNextSceneLoad = true;
        a.IsAdCloseOnClick = true;
    });
    runner.step();
    const std::string picked = image->sprite;
    EXPECT_EQ(picked, kPictures[static_cast<std::size_t>(ads.GameCounter)]);
    EXPECT_FALSE(ads.IsAdCloseOnClick);
    runner.step(20);
    EXPECT_EQ(image->sprite, picked);
}

TEST_F(CompanyAdsTest, MissingPicturesOrLinksAreReportedNotFollowed) {
    ScopedLogCapture log;
    CompanyAds& ads = place([](CompanyAds& a) {
        a.GameImages.clear();
        // One link is left, so index 2 lies outside both lists: the empty pictures give the first
        // warning, the short links the second.
        a.GameLinks.resize(1);
        a.GameCounter = 2;
    });
    runner.step(20);
    EXPECT_TRUE(log.contains("no pictures to show", LogLevel::Warning));
    EXPECT_EQ(image->sprite, "Scene Picture");
    // Called directly and not through a press, so the check does not depend on the button.
    ads.GoToStoreButton();
    EXPECT_TRUE(log.contains("no store link for game 2", LogLevel::Warning));
    EXPECT_TRUE(opened.empty());
}

// Index 0 is an ordinary web address, 1 has a file scheme, and 2 starts like a web address but
// carries spaces and a semicolon. Indexes 3 and -1 lie just past either end of the list and must
// be reported without reading it.
TEST_F(AdsTest, PromotionButtonsOpenOnlyWebAddressesThroughTheDevice) {
    GamePromtionScript& promotions = engine.createObject("Promotions").addComponent<GamePromtionScript>();
    promotions.GamePromotionsLinks = {"https://example.com/game", "file:///etc/passwd",
                                      "https://x.example/a;rm -rf ~"};
    ScopedLogCapture log;
    for (int index : {0, 1, 2, 3, -1})
        promotions.GamePromtionsURLFunc(index);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/game"});
    EXPECT_TRUE(log.contains("openUrl: link refused", LogLevel::Warning));
    EXPECT_TRUE(log.contains("no promotion link 3", LogLevel::Warning));
    EXPECT_TRUE(log.contains("no promotion link -1", LogLevel::Warning));
}

} // namespace
} // namespace ads_test
