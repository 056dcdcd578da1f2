/*
 * Tests the vector and colour arithmetic, with most of the weight on the edges of float: squares
 * that overflow or underflow, tiny angles, zero vectors, and interpolation that must end exactly
 * on its target. Most tests run a table of cases through one function. Exact comparison is used
 * where the result has to be exact, and a tolerance where rounding is allowed.
 */
#include "platform/core/Vector.h"

#include "platform/core/Color.h"

#include <cmath>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Vector3Test, CrossFollowsTheWorldHandedness) {
    struct Case {
        Vector3 a, b, expected;
    };
    // The first three pairs are the cyclic order of the axes; the last swaps the first pair, which
    // must flip the sign from right to left.
    const Case cases[] = {
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::forward(), Vector3::up(), Vector3::left()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vector3::cross(c.a, c.b), c.expected);
}

TEST(Vector3Test, NormalizedKeepsDirectionAtAnyScaleAndZeroStaysZero) {
    struct Case {
        Vector3 input, expected;
    };
    // 1e-30 squared is 1e-60, which becomes 0 in float, and 3e30 squared is beyond its largest
    // value of about 3.4e38, so dividing by a plain float square root would give infinity or zero.
    // The zero vector has no direction and must come back as zero, not NaN.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},         {{0, 0, -2}, Vector3::back()},
        {{1e-30f, 0, 0}, Vector3::right()},   // squares underflow in float
        {{3e30f, 4e30f, 0}, {0.6f, 0.8f, 0}}, // squares overflow in float
        {Vector3::zero(), Vector3::zero()},
    };
    for (const Case& c : cases) {
        const Vector3 n = c.input.normalized();
        EXPECT_TRUE(approxEqual(n, c.expected, 1e-6f)) << c.input.x << " " << c.input.y << " " << c.input.z;
    }
    // The length itself fits in a float even though the squares on the way to it do not.
    EXPECT_FLOAT_EQ((Vector3{3e30f, 4e30f, 0}).magnitude(), 5e30f);
    EXPECT_FLOAT_EQ(Vector3::distance({1, 2, 3}, {4, 6, 3}), 5.0f);
}

TEST(Vector3Test, AngleIsUnsignedDegreesAndAccurateForSmallAngles) {
    struct Case {
        Vector3 from, to;
        float degrees;
        // Set per case: 0 demands an exact result, and the smallest angle, about 0.0057 degrees,
        // needs a much tighter bound than the others.
        float tolerance;
    };
    // The first two rows swap their vectors and expect the same 90, since the angle carries no
    // sign. In the small case the cosine is 1 - 5e-9, closer to 1 than a float can tell, so an arc
    // cosine would return 0. A zero vector counts as an angle of 0.
    const Case cases[] = {
        {Vector3::right(), Vector3::forward(), 90, 1e-5f},
        {Vector3::forward(), Vector3::right(), 90, 1e-5f},
        {Vector3::forward(), Vector3::back(), 180, 1e-5f},
        {{2, 0, 0}, {5, 5, 0}, 45, 1e-5f},
        {Vector3::up(), Vector3::up(), 0, 0},
        // A dot product near 1 would lose this one to rounding.
        {{1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * 57.29578f, 1e-8f},
        {Vector3::zero(), Vector3::up(), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.degrees, c.tolerance);
}

TEST(Vector3Test, LerpClampsAndHitsTheEndsExactly) {
    const Vector3 a{0.1f, -3.3f, 7.7f};
    const Vector3 b{-0.7f, 9.1f, 1e-3f};
    EXPECT_EQ(Vector3::lerp(a, b, 0), a);
    // In float, a + (b - a) * 1 can miss b by a rounding, so the end needs more than the bare
    // formula.
    EXPECT_EQ(Vector3::lerp(a, b, 1), b);
    EXPECT_EQ(Vector3::lerp(a, b, -2), a);
    EXPECT_EQ(Vector3::lerp(a, b, 3), b);
    EXPECT_TRUE(approxEqual(Vector3::lerp(a, b, 0.25f), a + (b - a) * 0.25f, 1e-6f));
    EXPECT_TRUE(approxEqual(Vector3::lerpUnclamped({0, 0, 0}, {1, 2, 3}, 2), {2, 4, 6}, 1e-6f));
    EXPECT_TRUE(approxEqual(Vector3::lerpUnclamped({0, 0, 0}, {1, 2, 3}, -1), {-1, -2, -3}, 1e-6f));
}

// Components sit on the segment from start to target, so no coordinate has passed the target's.
bool onSegment(Vector3 p, Vector3 start, Vector3 target) {
    // The bounds are inclusive and ordered per axis, since a coordinate may rise or fall: y going
    // from 0.2 to -0.9 takes the second branch.
    auto between = [](float v, float a, float b) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); };
    return between(p.x, start.x, target.x) && between(p.y, start.y, target.y) &&
           between(p.z, start.z, target.z);
}

TEST(Vector3Test, MoveTowardsStepsAtMostMaxDeltaAndNeverOvershoots) {
    struct Case {
        Vector3 start, target;
        float step;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3},
        {{0.1f, 0.2f, 0.3f}, {0.7f, -0.9f, 1e-7f}, 0.0999f},
        {{-1000.25f, 3.5f, 77}, {-999.5f, 3.5f, 76.9f}, 0.01f},
        {{5, 5, 5}, {-5, -5, -5}, 2.5f},
    };
    for (const Case& c : cases) {
        Vector3 p = c.start;
        int steps = 0;
        float previousRemaining = Vector3::distance(p, c.target);
        // The limit on steps ends the loop if the point stalls short of the target; the equality
        // check after it then fails.
        while (!(p == c.target) && steps < 10000) {
            const Vector3 next = Vector3::moveTowards(p, c.target, c.step);
            // The factor leaves room for rounding in the step and in the measured distance.
            EXPECT_LE(Vector3::distance(p, next), c.step * 1.0001f);
            EXPECT_TRUE(onSegment(next, c.start, c.target));
            const float remaining = Vector3::distance(next, c.target);
            // Strictly less: a step that rounds away to nothing counts as a failure.
            EXPECT_LT(remaining, previousRemaining);
            previousRemaining = remaining;
            p = next;
            ++steps;
        }
        EXPECT_EQ(p, c.target) << "reaches the target exactly";
        const int expectedSteps = static_cast<int>(std::ceil(Vector3::distance(c.start, c.target) / c.step));
        // A distance of 10 in steps of 3 goes 3, 6, 9, 10, so ceil(10 / 3) = 4. Rounding over many
        // steps may add or save one, hence the tolerance.
        EXPECT_NEAR(steps, expectedSteps, 1);
    }
}

TEST(Vector3Test, MoveTowardsWithinReachLandsOnTargetAndNegativeStepBacksAway) {
    // The distance equals the step exactly, which still counts as within reach.
    EXPECT_EQ(Vector3::moveTowards({1, 1, 1}, {1, 1, 1.5f}, 0.5f), (Vector3{1, 1, 1.5f}));
    // Already there with a step of 0: both distance and step are zero, and the result must not
    // become 0 / 0.
    EXPECT_EQ(Vector3::moveTowards({1, 1, 1}, {1, 1, 1}, 0), (Vector3{1, 1, 1}));
    EXPECT_TRUE(approxEqual(Vector3::moveTowards({0, 0, 0}, {0, 0, 4}, -1), {0, 0, -1}, 1e-6f));
}

TEST(Vector2Test, SharesTheVector3Behaviour) {
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    EXPECT_TRUE(approxEqual((Vector2{1e-30f, -1e-30f}).normalized(), {0.70710678f, -0.70710678f}, 1e-6f));
    EXPECT_NEAR(Vector2::angle(Vector2::right(), Vector2::down()), 90, 1e-5f);
    // Just short of opposite: 1e-3 radians are about 0.057 degrees, so some 179.943 are expected.
    EXPECT_NEAR(Vector2::angle({1, 0}, {-1, 1e-3f}), 180 - 1e-3f * 57.29578f, 1e-4f);
    EXPECT_EQ(Vector2::lerp({1, 2}, {3, 4}, 7), (Vector2{3, 4}));

    Vector2 p{0.3f, 0.1f};
    const Vector2 target{-0.2f, 0.9f};
    for (int i = 0; i < 100 && !(p == target); ++i) {
        const Vector2 next = Vector2::moveTowards(p, target, 0.07f);
        EXPECT_LE(Vector2::distance(p, next), 0.07f * 1.0001f);
        // On this path x falls and y rises, so the two comparisons point in opposite ways.
        EXPECT_TRUE(next.x >= target.x && next.y <= target.y) << "passed the target";
        p = next;
    }
    // About 0.943 in steps of 0.07 takes 14 moves, well inside the limit of 100.
    EXPECT_EQ(p, target);
}

TEST(ColorTest, LerpBlendsEveryChannelAndRestsOnTheEnds) {
    // Alpha is blended like the other channels, from 0 in clear to 1 in white.
    EXPECT_EQ(Color::lerp(Color::clear(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::lerp(Color::red(), Color::black(), 2), Color::black());
    EXPECT_EQ(Color::lerp(Color::red(), Color::black(), -1), Color::red());
    const Color a{0.1f, 0.2f, 0.3f, 0.7f};
    const Color b{0.9f, 0.01f, 0.33f, 0.2f};
    EXPECT_EQ(Color::lerp(a, b, 1), b);
}

} // namespace
} // namespace platform
