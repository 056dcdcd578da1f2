// The walking bob: runs while walking on the ground, faster sprinting, settles standing or in
// the air; the head bob moves its object.

#include "platform/kit/BobController.h"

#include "platform/core/MathUtil.h"
#include "tests/platform/kit/RigFixture.h"

#include <algorithm>
#include <cmath>

namespace platform::testing {
namespace {

using BobControllerTest = RigTest;

TEST_F(BobControllerTest, BobsWhileWalkingAndSettlesStanding) {
    standingRig();
    const Vector3 rest = camera->transform().localPosition();
    // Gives the camera a bob to show; the checks on its position depend on it.
    bob->headBobAmount = 0.05f;
    step(30);
    // Exactly zero, not merely near it: standing still from the start must not begin a bob at all.
    EXPECT_EQ(bob->bobY, 0.0f);
    EXPECT_EQ(camera->transform().localPosition(), rest);

    controls->state.moveY = 1.0f;
    float lowest = 0.0f, highest = 0.0f, dampLowest = 0.0f, dampHighest = 0.0f;
    // One and a half seconds, to take in both the top and the bottom of the swing.
    for (int i = 0; i < 90; ++i) {
        step();
        lowest = std::min(lowest, bob->bobY);
        highest = std::max(highest, bob->bobY);
        dampLowest = std::min(dampLowest, bob->dampOrg);
        dampHighest = std::max(dampHighest, bob->dampOrg);
        EXPECT_LE(std::abs(bob->bobX), 1.0f);
        EXPECT_LE(std::abs(bob->bobY), 1.0f);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    EXPECT_LT(dampHighest - dampLowest, highest - lowest) << "the smoothed bob swings less";
    EXPECT_GT(dampHighest - dampLowest, 0.2f);
    EXPECT_NE(camera->transform().localPosition(), rest) << "the head bobs";

    controls->state.moveY = 0.0f;
    seconds(2.0f);
    EXPECT_NEAR(bob->bobY, 0.0f, 1e-3f);
    // A looser bound than for bobY, because the smoothed value trails behind it.
    EXPECT_NEAR(bob->dampOrg, 0.0f, 1e-2f);
    EXPECT_TRUE(approxEqual(camera->transform().localPosition(), rest, 1e-3f));
}

TEST_F(BobControllerTest, SprintingStepsFaster) {
    struct Case {
        bool sprint;
        float cycles;
    };
    // Speeds come from a default component, so the test follows them when they are retuned.
    const BobController defaults;
    for (const Case& c : {Case{false, defaults.walkBobSpeed}, Case{true, defaults.sprintBobSpeed}}) {
        SCOPED_TRACE(c.sprint);
        struct One : RigTest {
            void TestBody() override {}
        } one;
        one.standingRig();
        one.controls->state.moveY = 1.0f;
        one.controls->state.sprintHold = c.sprint;
        // Lets the walk or sprint get going before the phase is measured.
        one.seconds(0.5f);
        const float from = one.bob->phase();
        one.step(6); // a tenth of a second
        // The phase counts in cycles and wraps at 1, so a step from 0.9 to 0.1 gives -0.8, which
        // repeat turns into 0.2. This works only while the six frames cover less than one cycle.
        EXPECT_NEAR(math::repeat(one.bob->phase() - from, 1.0f), c.cycles * 0.1f, 1e-3f);
    }
}

TEST_F(BobControllerTest, NoBobInTheAir) {
    floor();
    // High enough that half a second of falling does not reach the floor. The ASSERT below makes
    // sure of it, since on the ground the test would mean nothing.
    buildRig({0, kStandY + 20.0f, 0});
    controls->state.moveY = 1.0f;
    seconds(0.5f);
    ASSERT_FALSE(movement->grounded);
    EXPECT_EQ(bob->bobY, 0.0f);
}

} // namespace
} // namespace platform::testing
