/*
 * Checks which animation number and agent speed a ZombieController2 settles on for each mix of its
 * eating and running flags, and that a running eater steers for its target. SetUp builds the
 * player first, because addEater hands playerObject to the new zombie. The tests then step the
 * engine and read the result from the animator and the agent, through pointers that addEater
 * stores.
 */
#include "zombies/ZombieController2.h"

#include "ZombieFixture.h"

namespace zombies_testing {
namespace {

class ZombieController2Test : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        buildPlayer();
    }

    void addEater(bool eating, bool running) {
        // The scope keeps the new object from waking until its flags and target are set.
        Engine::BuildScope scope(engine);
        GameObject& object = engine.createObject("Eater");
        object.transform().setPosition({0, 0, 20});
        animator = &object.addComponent<Animator>();
        animator->controller = zombieStates(ZombieController::kParameter, 1);
        agent = &object.addComponent<NavMeshAgent>();
        zombie = &object.addComponent<ZombieController2>();
        zombie->ZombieEatingMode = eating;
        zombie->ZombieMoveTowards = running;
        zombie->Target = playerObject;
    }

    int shown() const { return animator->getInteger(ZombieController::kParameter); }

    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
    ZombieController2* zombie = nullptr;
};

struct EaterCase {
    bool eating;
    bool running;
    int shown;
    // A negative speed means the agent keeps the 3.5 it came with, since addEater sets none.
    float speed;
};

class Eater : public ZombieController2Test, public ::testing::WithParamInterface<EaterCase> {};

TEST_P(Eater, SitsEatingOrRunsAtItsTarget) {
    const EaterCase c = GetParam();
    const float sceneSpeed = 3.5f;
    addEater(c.eating, c.running);
    step(2);
    EXPECT_EQ(zombie->sit, c.eating);
    EXPECT_EQ(zombie->ZombieType.get(), &zombie->gameObject());
    EXPECT_EQ(shown(), c.shown);
    EXPECT_FLOAT_EQ(agent->speed, c.speed < 0 ? sceneSpeed : c.speed);
}

INSTANTIATE_TEST_SUITE_P(Modes, Eater,
                         ::testing::Values(EaterCase{true, false, 7, 0.0f}, EaterCase{true, true, 5, 5.0f},
                                           EaterCase{false, true, 1, -1.0f},
                                           EaterCase{false, false, 1, -1.0f}));

TEST_F(ZombieController2Test, RunningEaterHeadsForItsTarget) {
    addEater(true, true);
    step();
    EXPECT_LT(Vector3::distance(agent->destination(), playerObject->transform().position()), 0.3f);
}

} // namespace
} // namespace zombies_testing
