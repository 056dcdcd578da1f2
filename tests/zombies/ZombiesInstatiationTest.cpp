/*
 * Checks that a ZombiesInstatiation reads the enemy count from a text and switches on its sleeping
 * reserve once that count is low enough. addReserve builds the counter, three inactive zombies and
 * the spawner, with an activation number of 3 by default. The tests then rewrite the text between
 * steps, as kills would, and count the active zombies.
 */
#include "zombies/ZombiesInstatiation.h"

#include "ZombieFixture.h"
#include "platform/core/Log.h"

namespace zombies_testing {
namespace {

class ZombiesInstatiationTest : public ZombieTest {
protected:
    void addReserve(const std::string& shown, int activationNo = 3) {
        Engine::BuildScope scope(engine);
        counter = &engine.createObject("Enemy Count").addComponent<Text>();
        counter->text = shown;
        for (int i = 0; i < 3; ++i) {
            reserve.push_back(&addObject("Reserve " + std::to_string(i), {}));
            reserve.back()->setActive(false);
        }
        spawner = &engine.createObject("Spawner").addComponent<ZombiesInstatiation>();
        for (GameObject* zombie : reserve)
            spawner->ZombiesArray.emplace_back(zombie);
        spawner->TatalEnemiesText = counter;
        spawner->zombieActivationNo = activationNo;
    }

    int activeReserve() const {
        int count = 0;
        for (const GameObject* zombie : reserve)
            count += zombie->activeSelf() ? 1 : 0;
        return count;
    }

    Text* counter = nullptr;
    std::vector<GameObject*> reserve;
    ZombiesInstatiation* spawner = nullptr;
};

TEST_F(ZombiesInstatiationTest, ReserveWakesOnceTheCountFallsFarEnough) {
    addReserve("5");
    step(3);
    EXPECT_EQ(activeReserve(), 0);
    counter->text = "4";
    step();
    EXPECT_EQ(activeReserve(), 0);
    // The limit of 3 itself counts: 5 and 4 hold the reserve back, 3 releases it.
    counter->text = "3";
    step();
    EXPECT_EQ(activeReserve(), 3);
    // Switching itself off makes the release a single event, which the rest of the test relies on.
    EXPECT_FALSE(spawner->enabled());

    reserve[0]->setActive(false); // later kills do not bring it back
    counter->text = "2";
    step(3);
    EXPECT_FALSE(reserve[0]->activeSelf());
}

TEST_F(ZombiesInstatiationTest, CountAlreadyLowWakesTheReserveAtTheFirstFrame) {
    addReserve("1");
    step();
    EXPECT_EQ(activeReserve(), 3);
}

TEST_F(ZombiesInstatiationTest, UnreadableCountWaitsWithAWarning) {
    ScopedLogCapture log;
    addReserve("three");
    step(2);
    EXPECT_EQ(activeReserve(), 0);
    EXPECT_TRUE(log.contains("cannot read the enemy count", LogLevel::Warning));
    // A negative number is still readable and below 3, so the reserve wakes; the failed reads
    // before it did not switch the spawner off.
    counter->text = "-1";
    step();
    EXPECT_EQ(activeReserve(), 3);
}

} // namespace
} // namespace zombies_testing
