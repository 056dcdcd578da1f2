/*
 * Checks a ZombieMovement walker through its cycle of approaching the player, stopping to strike
 * in reach and following again once the player moves off. The walker drives three components
 * together: the animator's number, the agent's speed and stop flag, and whether the rigid body is
 * kinematic. The animator's number follows AnimationIndex a frame later, so the tests step once
 * more before expecting a new value from shown().
 */
#include "zombies/ZombieMovement.h"

#include "ZombieFixture.h"
#include "platform/physics/Rigidbody.h"

namespace zombies_testing {
namespace {

class ZombieMovementTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        buildPlayer();
        // The strike test costs about 1500 hits of 2 points, so the player needs far more health
        // than 3000 to outlast it.
        player->hitPoints = 1.0e6f;
    }

    /// A walker at `position` heading for the player.
    void addWalker(Vector3 position) {
        Engine::BuildScope scope(engine);
        GameObject& object = engine.createObject("Walker");
        object.transform().setPosition(position);
        animator = &object.addComponent<Animator>();
        // Starting at 3 lets the first test see that the walker itself writes the 0.
        animator->controller = zombieStates(ZombieMovement::kParameter, 3);
        agent = &object.addComponent<NavMeshAgent>();
        body = &object.addComponent<Rigidbody>();
        body->useGravity = false;
        walker = &object.addComponent<ZombieMovement>();
        walker->Zombie = object.transform();
        walker->Target = playerObject;
        walker->FpsPlayerObj = playerObject;
    }

    int shown() const { return animator->getInteger(ZombieMovement::kParameter); }

    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
    Rigidbody* body = nullptr;
    ZombieMovement* walker = nullptr;
};

TEST_F(ZombieMovementTest, StartsAtZeroAndFollowsAtWalkingPace) {
    addWalker({0, 0, 6});
    step();
    EXPECT_EQ(walker->ZombieAgent.get(), agent);
    EXPECT_EQ(walker->ZombieController.get(), animator);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(walker->AnimationIndex, 1);
    EXPECT_FLOAT_EQ(agent->speed, 1.0f);
    EXPECT_FALSE(agent->isStopped());
    EXPECT_FALSE(body->isKinematic);
    step();
    EXPECT_EQ(shown(), 1);
}

TEST_F(ZombieMovementTest, InReachItStopsAndOnLeavingItFollowsAgainWithSeven) {
    addWalker({0, 0, 6});
    ASSERT_TRUE([&] {
        // At a speed of 1.0, 500 frames or 10 s are ample for the 6 m.
        for (int i = 0; i < 500 && walker->AnimationIndex != 4; ++i)
            step();
        return walker->AnimationIndex == 4;
    }());
    EXPECT_TRUE(agent->isStopped());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
    step();
    EXPECT_EQ(shown(), 4);

    playerObject->transform().setPosition({0, 0, -10});
    step();
    EXPECT_EQ(walker->AnimationIndex, 7);
    EXPECT_FALSE(agent->isStopped());
    EXPECT_FALSE(body->isKinematic);
    step();
    EXPECT_EQ(shown(), 7);
}

TEST_F(ZombieMovementTest, InReachItStrikesOneFrameInFourOnAverage) {
    addWalker({0, 0, 1});
    walker->DamageToPlayer = 2.0f;
    const float before = player->hitPoints;
    const int frames = 6000;
    step(frames);
    const float hits = (before - player->hitPoints) / 2.0f;
    // A quarter of 6000 frames is 1500 hits; the margin accepts about 1380 to 1620.
    EXPECT_NEAR(hits / frames, 0.25f, 0.02f);
}

} // namespace
} // namespace zombies_testing
