/*
 * Checks the scalar math helpers: clamping, interpolation, wrapping of angles in degrees, stepwise
 * and spring-like approach to a target, and rounding. Most tests loop over a table of inputs with
 * their expected results, with extra weight on the edges where floats, wraps and ties go wrong.
 * The spring is also compared with a second implementation in double, kept in this file.
 */
#include "platform/core/MathUtil.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace platform::math {
namespace {

TEST(MathUtilTest, ClampAndInverseLerp) {
    EXPECT_EQ(clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(clamp(-5, 0, 3), 0);
    EXPECT_EQ(clamp01(1.5f), 1.0f);
    EXPECT_EQ(clamp01(-0.5f), 0.0f);
    // The fraction is held to 0..1; otherwise 1.5 would give 5.
    EXPECT_EQ(lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(lerp(2, 4, 0.25f), 2.5f);

    struct Case {
        float a, b, value, expected;
    };
    // Reversed ends work too: (2.5 - 10) / (0 - 10) is 0.75. Equal ends give 0 instead of a
    // division by zero.
    const Case cases[] = {
        {0, 10, 2.5f, 0.25f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0},
        {0, 10, 50, 1},       {3, 3, 3, 0},         {3, 3, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(inverseLerp(c.a, c.b, c.value), c.expected);
}

TEST(MathUtilTest, RepeatIsAModuloThatIsNeverNegative) {
    struct Case {
        float t, length, expected;
    };
    // A plain remainder of -10 by 360 would be -10; here it wraps to 350. A length of zero or less
    // gives 0.
    const Case cases[] = {
        {370, 360, 10},  {-10, 360, 350},  {-360, 360, 0}, {720, 360, 0}, {0, 360, 0},
        {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {-0.0f, 2, 0},  {3, 0, 0},     {3, -2, 0},
    };
    for (const Case& c : cases) {
        const float r = repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(r, c.expected) << c.t << " mod " << c.length;
        // Negative zero compares equal to 0, so only the sign bit can tell them apart.
        EXPECT_FALSE(std::signbit(r)) << c.t << " mod " << c.length;
    }
    // Just below a multiple the true answer rounds to the length itself, which is 0 on the circle.
    const float justBelow = repeat(-1e-6f, 360);
    // Adding 360 to -1e-6 gives 360 in float, where neighbouring values lie about 3e-5 apart
    // there, so the result needs care to stay under the length.
    EXPECT_GE(justBelow, 0.0f);
    EXPECT_LT(justBelow, 360.0f);
}

TEST(MathUtilTest, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, expected;
    };
    // Results lie above -180 and go up to 180 inclusive, so an exact half turn is +180 from either
    // side. 725 to -5 is the same as 5 to -5, hence -10.
    const Case cases[] = {
        {0, 180, 180},         {0, -180, 180}, {180, 0, 180},  {0, 540, 180}, {0, 360, 0},
        {360, 0, 0},           {10, 350, -20}, {350, 10, 20},  {0, 179, 179}, {0, 181, -179},
        {0, -179.5f, -179.5f}, {-720, 90, 90}, {725, -5, -10}, {90, 90, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(deltaAngle(c.current, c.target), c.expected) << c.current << " -> " << c.target;
}

TEST(MathUtilTest, AngleInterpolationGoesTheShortWay) {
    // The result is not wrapped back: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 3), -10);

    struct Case {
        float current, target, maxDelta, expected;
    };
    // Within reach, the target comes back as written (10, not 370). Out of reach, the result may
    // pass 360: 355 + 8 is 363.
    const Case cases[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5},
        {355, 5, 8, 363},  {0, 180, 10, 10},  {0, -90, 100, -90},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target;
}

TEST(MathUtilTest, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A negative step moves away from the target, as in the last case.
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 15, 10}, {10, 0, 3, 7}, {-1, -1, 0, -1}, {0, 10, -2, -2}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected);

    // Awkward decimal steps: every value stays short of the target until it lands on it exactly.
    struct Walk {
        float start, target, step;
    };
    const Walk walks[] = {{0.1f, 0.7f, 0.03f}, {0.1f, -0.7f, 0.03f}, {-3.3f, 2.9f, 0.07f}};
    for (const Walk& w : walks) {
        float value = w.start;
        int steps = 0;
        // Exact comparison is meant here, since the last step must return the target itself. The
        // limit keeps a failure from looping forever; the longest walk needs about 89 steps.
        while (value != w.target && steps < 1000) {
            const float next = moveTowards(value, w.target, w.step);
            EXPECT_LE(std::fabs(next - value), w.step * 1.0001f);
            EXPECT_TRUE(w.target > w.start ? next <= w.target : next >= w.target) << "passed " << w.target;
            value = next;
            ++steps;
        }
        EXPECT_EQ(value, w.target);
    }
}

// One frame of the damped spring, written out from its definition in double.
double dampedStep(double current, double target, double& velocity, double smoothTime, double step) {
    const double omega = 2 / smoothTime;
    const double x = omega * step;
    // The polynomial approximates e^x, so k is the decay over one step. For the first case below x
    // is 0.2, k is about 0.819, and the value moves from 0 to about 0.173.
    const double k = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double c = current - target;
    const double t = (velocity + omega * c) * step;
    // Must come after t, which needs the velocity from before the step.
    velocity = (velocity - omega * t) * k;
    return target + (c + t) * k;
}

TEST(MathUtilTest, SmoothDampFollowsTheDampedSpring) {
    struct Case {
        float current, target, velocity, smoothTime, step;
    };
    const Case cases[] = {
        {0, 10, 0, 1, 0.1f},
        {5, -3, 2, 0.3f, 1 / 60.0f},
        {100, 101, -4, 0.05f, 0.02f},
        {0, 10, -1000, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        // smoothDamp rewrites the velocity it is given, so each side works on its own copy.
        float velocity = c.velocity;
        const float result = smoothDamp(c.current, c.target, velocity, c.smoothTime, c.step);
        double expectedVelocity = c.velocity;
        const double expected = dampedStep(c.current, c.target, expectedVelocity, c.smoothTime, c.step);
        EXPECT_NEAR(result, expected, 1e-4) << c.current << " -> " << c.target;
        EXPECT_NEAR(velocity, expectedVelocity, 1e-3) << c.current << " -> " << c.target;
    }
}

TEST(MathUtilTest, SmoothDampLandsOnTheTargetInsteadOfPassingIt) {
    struct Case {
        float current, target, velocity;
    };
    // A fast approach over a long frame would carry the value past the target.
    const Case cases[] = {{0, 10, 1000}, {0, -10, -1000}, {3, 3.5f, 400}};
    for (const Case& c : cases) {
        float velocity = c.velocity;
        // In the first case the bare spring formula would land near 20.3. Stopping at 10 also has
        // to clear the velocity, or the next frame would leave the target again.
        EXPECT_EQ(smoothDamp(c.current, c.target, velocity, 0.1f, 0.1f), c.target);
        EXPECT_EQ(velocity, 0.0f);
    }
    // Moving away from the target is not "passing" it: the spring turns it around.
    float velocity = -1000;
    // By the same formula the value goes to about -9.1, while the velocity flips from -1000 to
    // about +206.
    const float away = smoothDamp(0, 10, velocity, 0.1f, 0.1f);
    EXPECT_LT(away, 0.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathUtilTest, SmoothDampConvergesMonotonicallyAndToleratesZeroSmoothTime) {
    float value = 0, velocity = 0;
    // 180 frames are 3 s, ten times the smoothing time. The velocity carries over from one frame
    // to the next.
    for (int frame = 0; frame < 180; ++frame) {
        const float next = smoothDamp(value, 10, velocity, 0.3f, 1 / 60.0f);
        EXPECT_GE(next, value);
        EXPECT_LE(next, 10.0f);
        value = next;
    }
    EXPECT_NEAR(value, 10, 1e-3);

    // The spring divides by the smoothing time, so zero and negative values need handling of their
    // own; the value should then arrive almost at once.
    for (const float smoothTime : {0.0f, -1.0f}) {
        float v = 0;
        const float result = smoothDamp(2, 8, v, smoothTime, 1 / 60.0f);
        EXPECT_TRUE(std::isfinite(result) && std::isfinite(v));
        EXPECT_NEAR(result, 8, 1e-3);
    }
}

TEST(MathUtilTest, SmoothDampAngleCrossesTheWrapTheShortWay) {
    struct Case {
        float start, target;
    };
    const Case cases[] = {{350, 10}, {10, 350}, {350, 370}, {350, -350}, {-170, 170}};
    for (const Case& c : cases) {
        float angle = c.start, velocity = 0;
        const float initialGap = deltaAngle(c.start, c.target);
        for (int frame = 0; frame < 240; ++frame) {
            angle = smoothDampAngle(angle, c.target, velocity, 0.25f, 1 / 60.0f);
            const float gap = deltaAngle(angle, c.target);
            // Always on the starting side and closing in: no overshoot, no long way round.
            EXPECT_TRUE(initialGap > 0 ? gap >= 0 : gap <= 0)
                << c.start << " -> " << c.target << " frame " << frame;
            EXPECT_LE(std::fabs(gap), std::fabs(initialGap));
        }
        EXPECT_NEAR(deltaAngle(angle, c.target), 0, 1e-2) << c.start << " -> " << c.target;
        // From 350 towards 10 the angle ends near 370, so it never jumps across the wrap.
        EXPECT_NEAR(angle, c.start + initialGap, 1e-2) << "stays on the start's side of the wrap";
    }

    float velocity = 5000;
    EXPECT_FLOAT_EQ(smoothDampAngle(350, 10, velocity, 0.1f, 0.1f), 370);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathUtilTest, RoundHalfToEvenRoundsTheValueItIsGiven) {
    struct Case {
        double value;
        int expected;
    };
    // Ties go to the even neighbour, and the nearest doubles on either side of a tie do not.
    // 0.49999999999999994 would become 1 if 0.5 were added before rounding down. Values outside
    // int stop at its limits, and NaN gives 0.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {49.5, 50},
        {50.5, 50},
        {99.5, 100},
        {0.49999999999999994, 0},
        {std::nextafter(2.5, 3.0), 3},
        {std::nextafter(2.5, 2.0), 2},
        {std::nextafter(-2.5, -3.0), -3},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0, 0},
        {-0.0, 0},
        {7, 7},
        // Float inputs are rounded as they are, with no allowance for how they were computed:
        // 2.5f is a tie, but the float nearest 0.1 times 25 in double lies above it.
        {2.5f, 2},
        {static_cast<double>(0.1f) * 25, 3},
        {0.45f * 100 / 0.9f, 50},
        {1e10, INT_MAX},
        {-1e10, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // Hex output shows every bit, so neighbouring doubles can be told apart in a failure message.
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfToEven(c.value), c.expected) << std::hexfloat << c.value;
}

} // namespace
} // namespace platform::math
