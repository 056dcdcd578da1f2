/*
 * Checks Quaternion mostly through what its rotations do: a known vector is turned, or the angle
 * between two rotations is measured, because q and -q stand for the same rotation and their
 * components cannot be compared directly. The axes are x right, y up and z forward, and angles are
 * in degrees. angleAxis is first pinned against plain vectors and then serves as the reference for
 * euler, slerp and rotateTowards. Fallbacks to identity and a step that reaches its target are
 * compared with == instead.
 */
#include "platform/core/Quaternion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace platform {
namespace {

// The stream prints six significant digits by default, so two values that differ by less can look
// the same in a failure message.
std::string show(Quaternion q) {
    std::ostringstream out;
    out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return out.str();
}
std::string show(Vector3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Same rotation, whatever the sign of the quaternion.
::testing::AssertionResult sameRotation(Quaternion a, Quaternion b, float maxDegrees = 1e-3f) {
    const float degrees = Quaternion::angle(a, b);
    // A NaN angle fails this comparison and so counts as a mismatch.
    if (degrees <= maxDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << show(a) << " and " << show(b) << " differ by " << degrees << " degrees";
}

::testing::AssertionResult near(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
    if (approxEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << show(actual) << " expected " << show(expected);
}

bool finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(QuaternionTest, PositiveAnglesTurnClockwiseSeenFromTheAxisTip) {
    struct Case {
        float degrees;
        Vector3 axis, input, expected;
    };
    // Besides the quarter turns about each axis, 450 is a full turn plus 90 and must act like 90.
    // 120 degrees about (1, 1, 1) cycles the axes, taking right to up. A zero axis has no
    // direction to turn about, so the vector comes back unchanged.
    const Case cases[] = {
        {90, Vector3::up(), Vector3::forward(), Vector3::right()},
        {90, Vector3::right(), Vector3::forward(), Vector3::down()},
        {90, Vector3::forward(), Vector3::up(), Vector3::left()},
        {90, Vector3::up(), Vector3::right(), Vector3::back()},
        {90, Vector3::right(), Vector3::up(), Vector3::forward()},
        {90, Vector3::forward(), Vector3::right(), Vector3::up()},
        {-90, Vector3::up(), Vector3::forward(), Vector3::left()},
        {180, Vector3::up(), Vector3::forward(), Vector3::back()},
        {450, Vector3::up(), Vector3::forward(), Vector3::right()},
        {90, {0, 5, 0}, Vector3::forward(), Vector3::right()}, // the axis need not be unit length
        {120, {1, 1, 1}, Vector3::right(), Vector3::up()},
        {37, Vector3::zero(), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(Quaternion::angleAxis(c.degrees, c.axis) * c.input, c.expected))
            << c.degrees << " about " << show(c.axis);
}

TEST(QuaternionTest, ProductAppliesTheRightHandRotationFirst) {
    const Quaternion yaw = Quaternion::angleAxis(90, Vector3::up());
    const Quaternion pitch = Quaternion::angleAxis(90, Vector3::right());
    // Pitch first: forward dips to down, which the yaw leaves alone.
    EXPECT_TRUE(near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    // Yaw first: forward turns to right, which the pitch leaves alone.
    EXPECT_TRUE(near((pitch * yaw) * Vector3::forward(), Vector3::right()));

    // Angles without symmetry, so that a swapped factor or a wrong sign cannot cancel out. The
    // tolerance is wider than the default because v is about 5.4 long, which scales the rounding
    // error, and it passes through two rotations.
    const Quaternion a = Quaternion::euler(20, -70, 33);
    const Quaternion b = Quaternion::euler(-45, 10, 200);
    const Vector3 v{0.3f, -2, 5};
    EXPECT_TRUE(near((a * b) * v, a * (b * v), 1e-4f));
    EXPECT_TRUE(near(a.inverse() * (a * v), v, 1e-4f));
    EXPECT_TRUE(sameRotation(a * a.inverse(), Quaternion::identity()));
    // Not of unit length: the inverse of w = 3 is w = 1/3, which brings the product back to w = 1,
    // whereas the conjugate alone would leave w = 9.
    EXPECT_TRUE(
        sameRotation((Quaternion{0, 0, 0, 3}).inverse() * Quaternion{0, 0, 0, 3}, Quaternion::identity()));
}

TEST(QuaternionTest, EulerAppliesRollThenPitchThenYaw) {
    // {90, 45, 45} sits on gimbal lock, and {400, -30, 720} goes beyond a full turn.
    const float triples[][3] = {{30, 40, 50}, {-80, 170, -10}, {90, 45, 45}, {0, 0, 0}, {400, -30, 720}};
    for (const auto& e : triples) {
        // The right-hand factor acts first, so this reads from the bottom up: roll about forward,
        // pitch about right, yaw about up. The arguments of euler come as pitch, yaw, roll, hence
        // the indices 1, 0, 2.
        const Quaternion expected = Quaternion::angleAxis(e[1], Vector3::up()) *
                                    Quaternion::angleAxis(e[0], Vector3::right()) *
                                    Quaternion::angleAxis(e[2], Vector3::forward());
        EXPECT_TRUE(sameRotation(Quaternion::euler(e[0], e[1], e[2]), expected));
        EXPECT_TRUE(sameRotation(Quaternion::fromEuler({e[0], e[1], e[2]}), expected));
    }
    // Looking 30 degrees down while facing 40 degrees right of forward.
    const float p = 30 * 0.017453293f, y = 40 * 0.017453293f;
    // Works out to about (0.557, -0.5, 0.663): pitch lowers y by sin 30 and shortens the
    // horizontal part to cos 30, which yaw then splits between x and z.
    EXPECT_TRUE(near(Quaternion::euler(30, 40, 0) * Vector3::forward(),
                     {std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y)}));
    EXPECT_TRUE(near(Quaternion::euler(0, 0, 90) * Vector3::up(), Vector3::left()));
}

TEST(QuaternionTest, ToEulerReadsBackEachAngleInZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Each angle is brought into one turn: -10 reads as 350, and 725 loses two turns to become 5.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, 725, -1}, {10, 5, 359}},
        {{0, -360, 360}, {0, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}}, // pitching over the top reads as facing back, upside down
        {{0, 180, 0}, {0, 180, 0}},
        // Straight up or down, roll folds into yaw: at +90 yaw - roll, at -90 yaw + roll.
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::fromEuler(c.input).toEuler();
        EXPECT_TRUE(near(e, c.expected, 2e-3f)) << "from " << show(c.input);
    }
}

TEST(QuaternionTest, EulerRoundTripsOverAGridIncludingGimbalLock) {
    // The pitches crowd around the verticals, where yaw and roll become one turn. The tiny
    // negative yaw tests the upper bound: -1e-5 + 360 rounds to exactly 360 in a float, since the
    // floats just below 360 are about 3e-5 apart, and 360 has to read as 0.
    const float pitches[] = {-450,    -270, -90,    -89.99f, -45, -0.001f, 0,       30, 89.9f,
                             89.999f, 90,   90.01f, 135,     180, 270,     359.99f, 405};
    const float yaws[] = {-720, -90, -1e-5f, 0, 45, 179.99f, 180, 270, 359.999f, 540};
    const float rolls[] = {-180, -30, 0, 1e-5f, 60, 180, 361};
    for (float pitch : pitches)
        for (float yaw : yaws)
            for (float roll : rolls) {
                const Quaternion q = Quaternion::euler(pitch, yaw, roll);
                const Vector3 e = q.toEuler();
                for (float angle : {e.x, e.y, e.z}) {
                    ASSERT_TRUE(std::isfinite(angle));
                    EXPECT_GE(angle, 0.0f);
                    EXPECT_LT(angle, 360.0f);
                }
                // The rotations are compared, not the angles, because several triples name the
                // same rotation: (100, 0, 0) reads back as (80, 180, 180).
                EXPECT_TRUE(sameRotation(Quaternion::fromEuler(e), q, 2e-3f))
                    << "euler " << pitch << " " << yaw << " " << roll << " read back as " << show(e);
            }
}

TEST(QuaternionTest, ToEulerStaysFiniteForExactVerticalsAndUnnormalisedInput) {
    const Quaternion down = Quaternion::angleAxis(90, Vector3::right());
    const Quaternion up = Quaternion::angleAxis(-90, Vector3::right());
    // At an exact vertical, rounding can carry the sine of the pitch just past 1, where an arcsine
    // would give NaN.
    EXPECT_TRUE(near(down.toEuler(), {90, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(up.toEuler(), {270, 0, 0}, 1e-3f));
    const Quaternion q = Quaternion::euler(25, 80, 15);
    // Doubling the components makes their pairwise products four times larger. If the length were
    // ignored, the sine of the 25 degree pitch would come out as 1.69 instead of 0.42.
    const Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    EXPECT_TRUE(near(doubled.toEuler(), {25, 80, 15}, 1e-3f));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    const Quaternion yaw90 = Quaternion::angleAxis(90, Vector3::up());
    // The dot product with its negation is -1, which would read as 360 degrees if the sign were
    // kept; the answer has to be 0.
    const Quaternion negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), yaw90), 90, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(yaw90, negated), 0, 1e-4f);
    // The shorter way round is measured, so 350 degrees counts as 10 and 180 is the largest
    // possible result.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(350, Vector3::up())), 10,
                1e-4f);
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(180, {1, 2, 3})), 180, 1e-4f);
    // A float dot product near 1 has no digits left for this.
    EXPECT_NEAR(Quaternion::angle(yaw90, yaw90 * Quaternion::angleAxis(0.01f, Vector3::right())), 0.01f,
                1e-4f);
}

TEST(QuaternionTest, SlerpEndsClampAndTakesTheShortWay) {
    const Quaternion a = Quaternion::euler(10, 20, 30);
    const Quaternion b = Quaternion::euler(-40, 100, 0);
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0), a, 1e-4f));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 1), b, 1e-4f));
    // A factor outside 0 to 1 is clamped to the nearer end and does not extrapolate: -3 acts as 0,
    // and 5 acts as 1.
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, -3), a, 1e-4f));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 5), b, 1e-4f));

    const Quaternion mid = Quaternion::slerp(a, b, 0.3f);
    EXPECT_NEAR(std::sqrt(Quaternion::dot(mid, mid)), 1, 1e-6f);
    // The turn is shared out evenly: at 0.3 the result is 30% of the whole angle from a and 70%
    // from b. Blending the components and normalising would only come near this.
    EXPECT_NEAR(Quaternion::angle(a, mid), 0.3f * Quaternion::angle(a, b), 1e-3f);
    EXPECT_NEAR(Quaternion::angle(mid, b), 0.7f * Quaternion::angle(a, b), 1e-3f);

    struct Case {
        Quaternion to;
        float expectedYaw; // of the halfway rotation
    };
    const Quaternion yaw90 = Quaternion::angleAxis(90, Vector3::up());
    // 270 degrees is 90 to the left by the short way, so halfway is -45. The last case is so small
    // that the sine slerp divides by is close to zero, and half of it must still come out as
    // 0.001.
    const Case cases[] = {
        {yaw90, 45},
        {{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}, 45}, // same turn, other hemisphere
        {Quaternion::angleAxis(270, Vector3::up()), -45},
        {Quaternion::angleAxis(0.002f, Vector3::up()), 0.001f},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRotation(Quaternion::slerp(Quaternion::identity(), c.to, 0.5f),
                                 Quaternion::angleAxis(c.expectedYaw, Vector3::up()), 1e-4f))
            << "towards " << show(c.to);
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpOnUpsSide) {
    struct Case {
        Vector3 forward, up, expectedUp;
    };
    const float s = 0.70710678f;
    // The part of up that lies along forward is removed and the rest is normalised. (0, 1, 1)
    // against forward leaves (0, 1, 0); looking 45 degrees down, up leaves (0, 0.5, 0.5), which
    // has the direction (0, s, s).
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), Vector3::up()},
        {Vector3::right(), Vector3::up(), Vector3::up()},
        {Vector3::back(), Vector3::up(), Vector3::up()},
        {{0, 0, 3}, {0, 1, 1}, Vector3::up()},                    // up need not be perpendicular
        {{0, -1, 1}, Vector3::up(), {0, s, s}},                   // looking 45 degrees down
        {Vector3::forward(), Vector3::right(), Vector3::right()}, // rolled onto the side
        {Vector3::forward(), Vector3::down(), Vector3::down()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        EXPECT_NEAR(std::sqrt(Quaternion::dot(q, q)), 1, 1e-6f);
        EXPECT_TRUE(near(q * Vector3::forward(), c.forward.normalized())) << "forward " << show(c.forward);
        EXPECT_TRUE(near(q * Vector3::up(), c.expectedUp)) << "forward " << show(c.forward);
    }
    // A zero forward gives no direction to look in, so the result is no rotation.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, LookRotationFallsBackWhenUpGivesNoPlane) {
    struct Case {
        Vector3 forward, up, expectedUp;
    };
    // With up parallel to forward or zero, the two span no plane and the roll has to come from
    // elsewhere. Looking straight up gives what a pitch of -90 gives, with the top tipped back,
    // whether the up passed in is up or down. A zero up behaves like world up.
    const Case cases[] = {
        {Vector3::up(), Vector3::up(), Vector3::back()}, // the top of the view tips back
        {Vector3::down(), Vector3::up(), Vector3::forward()},
        {{0, 2, 0}, Vector3::down(), Vector3::back()},
        {Vector3::right(), Vector3::zero(), Vector3::up()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        // Stops here on NaN or infinity, before the checks below report the same failure in a less
        // readable way.
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(near(q * Vector3::forward(), c.forward.normalized())) << "forward " << show(c.forward);
        EXPECT_TRUE(near(q * Vector3::up(), c.expectedUp)) << "forward " << show(c.forward);
    }
}

TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // Lengths do not matter: (0, 0, 2) to (3, 0, 3) is a plain 45 degrees. Opposite directions
    // have a zero cross product, so the turning axis must be chosen separately; the sixth case
    // tries that away from the coordinate axes.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90},
        {{0, 0, 2}, {3, 0, 3}, 45},
        {{1, 2, 3}, {-3, 0.5f, 2}, Vector3::angle({1, 2, 3}, {-3, 0.5f, 2})},
        {Vector3::forward(), Vector3::back(), 180},
        {Vector3::up(), Vector3::down(), 180},
        {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}, 180},
        {Vector3::left(), Vector3::left(), 0},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized())) << show(c.from) << " to " << show(c.to);
        // Many rotations carry one direction onto the other. Requiring the angle to equal the one
        // between the vectors rules out any with extra twist.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), c.degrees, 1e-3f);
    }
    // Turning around to face back is a yaw: the head stays up.
    EXPECT_TRUE(
        near(Quaternion::fromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::up()));
    EXPECT_EQ(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, RotateTowardsLimitsTheTurn) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::angleAxis(90, Vector3::up());
    struct Case {
        float maxDegrees;
        float expectedFromTarget;
    };
    // 30 of the 90 degrees leaves 60, and a step beyond the target stops on it. A negative step
    // moves away: -30 leaves 120, and -1000 stops at 180, directly opposite the target, without
    // coming round the other side.
    const Case cases[] = {{30, 60}, {89.9f, 0.1f}, {90, 0}, {500, 0}, {0, 90}, {-30, 120}, {-1000, 180}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::rotateTowards(from, to, c.maxDegrees);
        EXPECT_NEAR(Quaternion::angle(q, to), c.expectedFromTarget, 1e-3f) << "step " << c.maxDegrees;
        // The distance from the start follows from what is left: after -30 it is |90 - 120| = 30,
        // and after -1000 it is |90 - 180| = 90.
        EXPECT_NEAR(Quaternion::angle(from, q), std::fabs(90 - c.expectedFromTarget), 1e-3f)
            << "step " << c.maxDegrees;
    }
    // A step longer than the remaining turn must land on the target itself, so a caller can test
    // for arrival with ==.
    EXPECT_EQ(Quaternion::rotateTowards(from, to, 90.5f), to);
}

} // namespace
} // namespace platform
