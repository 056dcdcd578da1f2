// World recentring: off by default; past its distance everything moves back together.

#include "platform/kit/OriginShifter.h"

#include "tests/platform/kit/RigFixture.h"

namespace platform::testing {
namespace {

using OriginShifterTest = RigTest;

TEST_F(OriginShifterTest, FarFromTheOriginEverythingMovesBackTogether) {
    box("Floor", {150, -0.5f, 0}, {60, 1, 60});
    BoxCollider& crate = box("Crate", {160, 0.5f, 0}, {1, 1, 1});
    buildRig({150, kStandY, 0});
    OriginShifter& shifter = player->addComponent<OriginShifter>();
    step(2);
    EXPECT_NEAR(playerPosition().x, 150.0f, 1e-3f) << "off while threshold is 0";

    shifter.threshold = 100.0f;
    step();
    EXPECT_NEAR(playerPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(playerPosition().y, kStandY, 0.03f) << "heights stay";
    EXPECT_NEAR(shifter.totalShift.x, 150.0f, 1e-3f);

    // The world moved with him: he still stands on the floor and walks into the crate.
    controls->state.moveX = 1.0f;
    seconds(4.0f);
    EXPECT_TRUE(movement->grounded);
    EXPECT_NEAR(playerPosition().x, 10.0f - 0.5f - 0.4f, 0.05f);
}

} // namespace
} // namespace platform::testing
