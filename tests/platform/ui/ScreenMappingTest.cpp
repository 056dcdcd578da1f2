/*
 * Checks how ScreenMapping places a UiRect, laid out for 1280x720, on screens of other sizes.
 * Offsets and fixed sizes grow by one scale, the smaller of the width and height ratios, while
 * anchors are fractions of the actual screen. A table of placements runs through one parameterized
 * test; plain tests cover the scale, empty screen sizes and the edges of Rect.
 */
#include "platform/ui/ScreenMapping.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using platform::Rect;
using platform::ScreenMapping;
using platform::UiRect;
using platform::Vector2;

constexpr Vector2 kReference{1280, 720};

struct Placement {
    const char* what;
    Vector2 screen;
    UiRect rect;
    Rect expected;
};

class ScreenMappingTest : public ::testing::TestWithParam<Placement> {};

TEST_P(ScreenMappingTest, PlacesTheRectangleOnTheScreen) {
    const Placement& p = GetParam();
    const Rect placed = ScreenMapping(kReference, p.screen).place(p.rect);
    EXPECT_FLOAT_EQ(placed.x, p.expected.x) << p.what;
    EXPECT_FLOAT_EQ(placed.y, p.expected.y) << p.what;
    EXPECT_FLOAT_EQ(placed.width, p.expected.width) << p.what;
    EXPECT_FLOAT_EQ(placed.height, p.expected.height) << p.what;
}

// Measured from the screen's centre with y growing downwards: on the reference screen its centre
// is at (740, 310) and its top-left corner at (640, 270).
const UiRect kCentred = UiRect::centered({100, -50}, {200, 80});
// Pivot at its own top-right corner, 10 px in from the screen's top-right corner.
const UiRect kTopRight = UiRect::anchored({1, 0}, {-10, 10}, {120, 60}, {1, 0});

// Expected corners are written as anchor, offset and pivot share, each already scaled: at 1.5 the
// corner case starts at x 2340 - 15 - 180 = 2145. For a stretched rectangle the size is added to
// the anchored span, so -40 leaves 1280 - 40 = 1240, with 20 free on each side.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenMappingTest,
    ::testing::Values(
        Placement{"centred, reference screen",
                  {1280, 720},
                  kCentred,
                  {1280 / 2 + 100 - 100, 360 - 50 - 40, 200, 80}},
        Placement{"centred, twice the reference",
                  {2560, 1440},
                  kCentred,
                  {1280 + 200 - 200, 720 - 100 - 80, 400, 160}},
        // A wide phone: the height limits the scale to 1.5.
        Placement{"centred, wide phone", {2340, 1080}, kCentred, {1170 + 150 - 150, 540 - 75 - 60, 300, 120}},
        // Portrait: the width limits the scale to 0.84375.
        Placement{"centred, portrait",
                  {1080, 1920},
                  kCentred,
                  {540 + 84.375f - 84.375f, 960 - 42.1875f - 33.75f, 168.75f, 67.5f}},
        Placement{"corner, reference screen", {1280, 720}, kTopRight, {1280 - 10 - 120, 10, 120, 60}},
        Placement{"corner, wide phone", {2340, 1080}, kTopRight, {2340 - 15 - 180, 15, 180, 90}},
        Placement{"full screen, wide phone", {2340, 1080}, UiRect::fullScreen(), {0, 0, 2340, 1080}},
        Placement{"full screen inset by 20 each side",
                  {1280, 720},
                  UiRect::stretched({0, 0}, {1, 1}, {-40, -40}),
                  {20, 20, 1240, 680}},
        // Pivot at its bottom edge: a 100 px strip along the bottom of any screen.
        Placement{"bottom strip, wide phone",
                  {2340, 1080},
                  UiRect{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}},
                  {0, 1080 - 150, 2340, 150}}),
    [](const auto& param) {
        std::string name = param.param.what;
        // Test names allow no commas or spaces, so "centred, portrait" becomes
        // "centred__portrait". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ScreenMappingScale, FitsTheReferenceWholeAndSurvivesEmptySizes) {
    // The ratios are 2340 / 1280 = 1.83 and 1080 / 720 = 1.5; taking the larger would push the
    // reference area off the screen.
    EXPECT_FLOAT_EQ(ScreenMapping(kReference, {2340, 1080}).scale(), 1.5f);
    EXPECT_FLOAT_EQ(ScreenMapping(kReference, {1080, 1920}).scale(), 0.84375f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a plain "less than 1" check would let it through.
    // Both the zero and the NaN have to come out as 1.
    const ScreenMapping broken(kReference, {0, nan});
    EXPECT_GT(broken.scale(), 0.0f);
    EXPECT_EQ(broken.screenSize(), (Vector2{1, 1}));
}

TEST(RectContains, IsHalfOpenSoNeighboursNeverShareAPress) {
    // The two touch at x 100, a point that belongs to the right one alone.
    const Rect left{0, 0, 100, 50};
    const Rect right{100, 0, 100, 50};
    EXPECT_TRUE(left.contains({0, 0}));
    EXPECT_FALSE(left.contains({100, 10}));
    EXPECT_TRUE(right.contains({100, 10}));
    EXPECT_FALSE(left.contains({50, 50}));
    // Negative sizes run back from (100, 50) to (0, 0), so the rectangle covers the same area as
    // `left` and includes that corner.
    EXPECT_TRUE((Rect{100, 50, -100, -50}).contains({0, 0}));
}

} // namespace
