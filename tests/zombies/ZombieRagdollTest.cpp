/*
 * Checks that a ZombieRagdoll removes its object after 100 seconds of scaled game time, on the
 * plain fixture without a player.
 */
#include "zombies/ZombieRagdoll.h"

#include "ZombieFixture.h"

namespace zombies_testing {
namespace {

using ZombieRagdollTest = ZombieTest;

TEST_F(ZombieRagdollTest, BodyGoesAfterOneHundredSecondsOfGameTime) {
    const Ref<GameObject> ragdoll = &addObject("Ragdoll", {});
    ragdoll->addComponent<ZombieRagdoll>();
    runFor(99.9);
    ASSERT_TRUE(ragdoll);
    runFor(0.2);
    EXPECT_FALSE(ragdoll);
}

TEST_F(ZombieRagdollTest, PausedTimeHoldsTheBody) {
    const Ref<GameObject> ragdoll = &addObject("Ragdoll", {});
    ragdoll->addComponent<ZombieRagdoll>();
    runFor(50.0);
    engine.time().setTimeScale(0.0f);
    runFor(60.0);
    EXPECT_TRUE(ragdoll);
    engine.time().setTimeScale(1.0f);
    // 50 s before the pause and 49.9 s after it make 99.9; the 60 s at time scale zero must add
    // nothing.
    runFor(49.9);
    ASSERT_TRUE(ragdoll);
    runFor(0.2);
    EXPECT_FALSE(ragdoll);
}

} // namespace
} // namespace zombies_testing
