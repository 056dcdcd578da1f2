/*
 * Samples perlinNoise at many points and judges only the numbers that come back. A dense grid
 * checks range and spread, slow walks along straight lines check smoothness, and hand-picked
 * points check the 256-unit period and huge or non-finite inputs. The tests share no state.
 */
#include "platform/core/Noise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace platform::math {
namespace {

TEST(NoiseTest, StaysInRangeAndVariesOverAGrid) {
    float lowest = 1, highest = 0;
    double sum = 0;
    int samples = 0;
    // The uneven steps land at different places within the unit cells, giving about 1.3 million
    // samples; a step of 1 would hit the same spot in every cell.
    for (float y = -300.13f; y < 300; y += 0.731f)
        for (float x = -300.29f; x < 300; x += 0.377f) {
            const float n = perlinNoise(x, y);
            ASSERT_GE(n, -1e-5f) << x << ", " << y;
            ASSERT_LE(n, 1 + 1e-5f) << x << ", " << y;
            lowest = std::fmin(lowest, n);
            highest = std::fmax(highest, n);
            sum += n;
            ++samples;
        }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    EXPECT_NEAR(sum / samples, 0.5, 0.02);
}

TEST(NoiseTest, IsContinuousWithAContinuousSlope) {
    // Walks across cell edges, through zero and across the 256 wrap, in both axes.
    struct Walk {
        float x0, y0, dx, dy;
    };
    const Walk walks[] = {
        {-2.5f, 0.3f, 1, 0},  {0.7f, -2.5f, 0, 1},  {254.5f, 17.2f, 1, 0},
        {3.1f, 254.5f, 0, 1}, {-1.5f, -1.5f, 1, 1},
    };
    const float h = 1e-3f;
    for (const Walk& w : walks) {
        float previous = perlinNoise(w.x0, w.y0);
        float previousSlope = 0;
        for (int i = 1; i <= 5000; ++i) {
            // Computed from i instead of accumulated, so rounding does not build up over the 5
            // units walked, for example from 254.5 to 259.5.
            const float x = w.x0 + w.dx * h * i, y = w.y0 + w.dy * h * i;
            const float n = perlinNoise(x, y);
            ASSERT_LT(std::fabs(n - previous), 0.005f) << "jump at " << x << ", " << y;
            const float slope = (n - previous) / h;
            // The first step has no earlier slope to compare with, only the placeholder 0.
            if (i > 1) {
                ASSERT_LT(std::fabs(slope - previousSlope), 0.1f) << "kink at " << x << ", " << y;
            }
            previous = n;
            previousSlope = slope;
        }
    }
}

TEST(NoiseTest, IsDeterministicAndRepeatsEvery256Units) {
    const float points[][2] = {{0.5f, 0.5f}, {13.37f, -4.2f}, {-100.1f, 77.7f}, {3.25f, 200.9f}};
    for (const auto& p : points) {
        const float n = perlinNoise(p[0], p[1]);
        EXPECT_EQ(perlinNoise(p[0], p[1]), n);
        // Adding 256 costs the coordinate some fraction bits, so a repeat is only near, while the
        // same input must match exactly.
        EXPECT_NEAR(perlinNoise(p[0] + 256, p[1]), n, 1e-4f);
        EXPECT_NEAR(perlinNoise(p[0], p[1] - 256), n, 1e-4f);
    }
    EXPECT_NE(perlinNoise(0.5f, 0.5f), perlinNoise(1.5f, 0.5f));
}

TEST(NoiseTest, ExtremeInputsGiveFiniteValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inputs[][2] = {
        {1e30f, 1e30f}, {-1e20f, 3.5f}, {16777216.5f, -8388608.25f}, {inf, 0}, {0, nan}};
    for (const auto& p : inputs) {
        const float n = perlinNoise(p[0], p[1]);
        // NaN fails both comparisons, so this checks finiteness as well as range.
        EXPECT_TRUE(n >= -1e-5f && n <= 1 + 1e-5f) << p[0] << ", " << p[1] << " gave " << n;
    }
    EXPECT_EQ(perlinNoise(inf, 0), 0.5f);
    EXPECT_EQ(perlinNoise(0, nan), 0.5f);
}

} // namespace
} // namespace platform::math
