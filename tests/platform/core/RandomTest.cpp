/*
 * Checks that Random repeats itself exactly for a given seed and that its samplers spread their
 * results evenly. Every test makes its own generators from fixed seeds, so the statistical checks
 * give the same outcome on each run. Draws advance the generator, so adding, removing or
 * reordering calls in a test changes the numbers that follow.
 */
#include "platform/core/Random.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace platform {
namespace {

// A mix of every kind of draw, so a generator or a sampler that reads hidden state shows up.
std::vector<float> drawMix(Random& random, int rounds) {
    std::vector<float> out;
    for (int i = 0; i < rounds; ++i) {
        out.push_back(static_cast<float>(random.range(-50, 50)));
        out.push_back(random.value());
        out.push_back(random.range(-2.0f, 7.0f));
        const Vector3 p = random.insideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
        const Vector2 c = random.insideUnitCircle();
        out.insert(out.end(), {c.x, c.y});
        const Vector3 d = random.onUnitSphere();
        out.insert(out.end(), {d.x, d.y, d.z});
    }
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(2024), b(2024), other(2025);
    const std::vector<float> first = drawMix(a, 200);
    // Compares 2200 floats, 11 from each round, for exact equality; one sampler consuming a
    // different number of draws would shift all that follow.
    EXPECT_EQ(first, drawMix(b, 200));
    EXPECT_NE(first, drawMix(other, 200));

    // The generator has already produced a long sequence, so this shows that reseeding leaves
    // nothing of the old state behind.
    a.reseed(2024);
    EXPECT_EQ(drawMix(a, 200), first);
    Random zero(0);
    EXPECT_NE(zero.range(INT_MIN, INT_MAX), zero.range(INT_MIN, INT_MAX)) << "seed 0 is a working seed";
}

TEST(RandomTest, SequenceIsPinnedAcrossBuilds) {
    // Recorded once; saved replays and headless runs depend on these staying put on every
    // compiler and platform.
    Random random(12345);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(random.range(0, 1000000));
    EXPECT_EQ(ints, (std::vector<int>{743808, 130045, 963334, 48340, 555182, 10678}));
    // These continue the sequence after the six integers, so they also change if an integer draw
    // consumes more or less of the generator.
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i)
        floats.push_back(random.value());
    EXPECT_EQ(floats, (std::vector<float>{0.15977729856967926f, 0.2958044707775116f, 0.3859657347202301f}));
}

TEST(RandomTest, IntRangeExcludesTheTopAndCoversEveryValue) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // Each of the seven values can expect about 286 of the 2000 draws, so a missing one means it
    // cannot be reached.
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));

    struct Degenerate {
        int min, max, expected;
    };
    // An empty or reversed range gives back min, as (5, 3) gives 5; (7, 8) holds only 7.
    const Degenerate cases[] = {{5, 5, 5}, {5, 3, 5}, {7, 8, 7}, {INT_MAX, INT_MIN, INT_MAX}};
    for (const Degenerate& c : cases)
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(random.range(c.min, c.max), c.expected);

    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width is 4294967295, which does not fit in a signed int, so max - min has to be
        // worked out in a wider or unsigned type.
        const int v = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, IntRangeHasNoModuloBias) {
    // A span of 3 * 2^30: a 32-bit draw taken modulo the span would land in the lowest third
    // half of the time instead of a third of the time.
    Random random(99);
    const int top = 1 << 30;
    const int lowestThirdEnd = INT_MIN + (1 << 30);
    const int draws = 30000;
    int inLowestThird = 0;
    for (int i = 0; i < draws; ++i)
        inLowestThird += random.range(INT_MIN, top) < lowestThirdEnd;
    // Chance alone moves this share by about 0.003, so 0.02 leaves ample room and still catches a
    // biased share of one half.
    EXPECT_NEAR(static_cast<double>(inLowestThird) / draws, 1.0 / 3.0, 0.02);

    int counts[3] = {};
    for (int i = 0; i < draws; ++i)
        ++counts[random.range(0, 3)];
    for (int count : counts)
        EXPECT_NEAR(static_cast<double>(count) / draws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float min, max;
    };
    // The bounds may come in either order. From -FLT_MAX to FLT_MAX the width overflows a float,
    // so min + t * (max - min) would give infinity. At 1e7 neighbouring floats are 1 apart,
    // leaving only the two ends as possible results.
    const Case cases[] = {{0.1f, 0.3f},        {-2, 3},         {3, -2}, {1e-30f, 2e-30f},
                          {-FLT_MAX, FLT_MAX}, {1e7f, 1e7f + 1}};
    Random random(11);
    for (const Case& c : cases) {
        const float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
        for (int i = 0; i < 5000; ++i) {
            const float v = random.range(c.min, c.max);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " outside " << c.min << ".." << c.max;
        }
    }
    EXPECT_EQ(random.range(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(random.range(-0.25f, -0.25f), -0.25f);

    float lowest = 1, highest = 0;
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.value();
        ASSERT_TRUE(v >= 0 && v <= 1);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
        sum += v;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(RandomTest, GeometricSamplesAreUniform) {
    // Uniform in a ball, a quarter of the radius holds 1/8 of the points; in a disc, 1/4; on a
    // sphere, the cap above y = 0.5 holds 1/4. Normalising cube points or drawing the radius
    // directly would skew these.
    Random random(5);
    const int draws = 20000;
    int innerBall = 0, innerDisc = 0, cap = 0;
    Vector3 ballSum, sphereSum;
    for (int i = 0; i < draws; ++i) {
        const Vector3 p = random.insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // Half the radius encloses 0.5 cubed, or 1/8, of the ball's volume; for the disc below it
        // is 0.5 squared, or 1/4, of the area.
        innerBall += p.magnitude() < 0.5f;
        ballSum += p;

        const Vector2 c = random.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        innerDisc += c.magnitude() < 0.5f;

        const Vector3 d = random.onUnitSphere();
        ASSERT_NEAR(d.magnitude(), 1.0f, 1e-6f);
        // The area of a spherical cap grows with its height: 0.5 out of a full height of 2 is 1/4.
        cap += d.y > 0.5f;
        sphereSum += d;
    }
    EXPECT_NEAR(static_cast<double>(innerBall) / draws, 1.0 / 8.0, 0.015);
    EXPECT_NEAR(static_cast<double>(innerDisc) / draws, 1.0 / 4.0, 0.015);
    EXPECT_NEAR(static_cast<double>(cap) / draws, 1.0 / 4.0, 0.015);
    // The radius counts cannot see a sampler that favours one side; the average position can, as
    // it must stay near the centre.
    EXPECT_TRUE(approxEqual(ballSum / draws, Vector3::zero(), 0.02f));
    EXPECT_TRUE(approxEqual(sphereSum / draws, Vector3::zero(), 0.02f));
}

} // namespace
} // namespace platform
