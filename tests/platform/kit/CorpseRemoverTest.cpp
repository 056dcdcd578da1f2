// Dead bodies: removed a set time after the zombie dies, not before, and never while switched off.

#include "platform/kit/CorpseRemover.h"

#include "platform/core/Reference.h"
#include "tests/platform/kit/KitPhysicsScene.h"

namespace platform::testing {
namespace {

class CorpseRemoverTest : public KitPhysicsTest {
protected:
    FakeZombie& body = zombie("Zombie", {0, 0.9f, 0});
    CorpseRemover& remover = body.gameObject().addComponent<CorpseRemover>();
    Ref<GameObject> corpse{&body.gameObject()};

    void kill() { body.hitPoints = 0.0f; }
};

TEST_F(CorpseRemoverTest, TheBodyGoesBodyStayTimeAfterDeath) {
    runFor(30.0);
    EXPECT_TRUE(corpse) << "the living stay";
    kill();
    runFor(14.9);
    EXPECT_TRUE(corpse);
    runFor(0.15);
    EXPECT_FALSE(corpse);
}

TEST_F(CorpseRemoverTest, TheClockCountsGameTime) {
    remover.bodyStayTime = 2.0f;
    kill();
    step();
    engine.time().setTimeScale(0.5f);
    runFor(3.9);
    EXPECT_TRUE(corpse) << "bullet time stretches the wait";
    runFor(0.2);
    EXPECT_FALSE(corpse);
}

TEST_F(CorpseRemoverTest, SwitchedOffItRemovesNothingAndItsClockStandsStill) {
    kill();
    runFor(10.0);
    remover.setEnabled(false); // the game's own controllers remove this body
    runFor(30.0);
    EXPECT_TRUE(corpse);
    EXPECT_NEAR(remover.deadFor(), 10.0f, 0.05f);
    remover.setEnabled(true);
    runFor(5.1);
    EXPECT_FALSE(corpse);
}

TEST_F(CorpseRemoverTest, WithoutAReceiverItWarnsOnceAndRemovesNothing) {
    ScopedLogCapture log;
    GameObject& prop = object("Statue", {3, 0, 0});
    prop.addComponent<CorpseRemover>().bodyStayTime = 0.1f;
    runFor(1.0);
    EXPECT_NE(engine.find("Statue"), nullptr);
    EXPECT_EQ(occurrences(log, "finds no damage receiver"), 1);
}

TEST_F(CorpseRemoverTest, ItFollowsAReceiverGivenOrAddedLater) {
    // Pointed at another zombie's receiver it keeps to its own; with none of its own it takes
    // the one it is given, and finds one added after it started.
    FakeZombie& other = zombie("Other", {3, 0.9f, 0});
    remover.damageReceiver = &other;
    other.hitPoints = 0.0f;
    runFor(20.0);
    EXPECT_TRUE(corpse) << "the other zombie's death is not this one's";

    ScopedLogCapture log;
    GameObject& statue = object("Statue", {-3, 0, 0});
    CorpseRemover& late = statue.addComponent<CorpseRemover>();
    late.bodyStayTime = 1.0f;
    runFor(0.5);
    FakeZombie& woken = statue.addComponent<FakeZombie>();
    woken.hitPoints = 0.0f;
    runFor(1.1);
    EXPECT_EQ(engine.find("Statue"), nullptr) << "the receiver added later was found";

    kill();
    runFor(15.1);
    EXPECT_FALSE(corpse);
}

} // namespace
} // namespace platform::testing
