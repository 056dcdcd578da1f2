// Land mines: who sets them off by stepping on them, shots and blasts that set them off, and
// that each goes off once.

#include "platform/kit/LandMine.h"

#include "platform/core/Reference.h"
#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>

namespace platform::testing {
namespace {

class LandMineTest : public KitPhysicsTest {
protected:
    // The collider is made a trigger before the mine component is added, since a mine without one
    // logs a warning.
    LandMine& mine(Vector3 position) {
        Engine::BuildScope build(engine);
        BoxCollider& plate = box("Mine", position, {1.0f, 0.2f, 1.0f});
        plate.isTrigger = true;
        return plate.gameObject().addComponent<LandMine>();
    }

    /// Moves something towards the mine in small steps, one frame each.
    void walk(Component& walker, Vector3 from, Vector3 to, int frames = 20) {
        // Both ends are included, so 20 frames give 21 steps. Over 4 units each move is 0.2, well
        // under the plate's width of 1, so the walker can't jump across it. The frame count must
        // be above zero because it is the divisor.
        for (int i = 0; i <= frames; ++i) {
            walker.transform().setPosition(Vector3::lerp(from, to, static_cast<float>(i) / frames));
            step();
        }
    }
};

TEST_F(LandMineTest, ThePlayerSteppingOnItSetsItOff) {
    LandMine& target = mine({0, 0, 0});
    Ref<GameObject> object(&target.gameObject());
    FakePlayer& hero = player({-4, 0.9f, 0}); // no tag: the level's player is found by its component
    FakeZombie& nearby = zombie("Zombie", {2, 0.9f, 2});
    step();
    walk(hero, {-4, 0.9f, 0}, {0, 0.9f, 0});
    EXPECT_FALSE(object) << "gone off and removed";
    ASSERT_EQ(hero.damages.size(), 1u);
    // More than 100 means the blast exceeds the fake player's full hit points.
    EXPECT_GT(hero.damages[0].damage, 100.0f);
    EXPECT_EQ(nearby.hits.size(), 1u);
}

TEST_F(LandMineTest, OnlyTheLivingAndThePlayerSetItOff) {
    struct Case {
        const char* who;
        float hitPoints; // of a zombie; below 0 for a plain crate
        bool goesOff;
    };
    const Case cases[] = {
        {"a living zombie", 50.0f, true}, {"a dead zombie", 0.0f, false}, {"a crate", -1.0f, false}};
    for (const Case& c : cases) {
        LandMine& target = mine({0, 0, 0});
        Ref<GameObject> object(&target.gameObject());
        Component* walker = nullptr;
        // The sign picks the walker: zero is still a zombie, though a dead one, and only a
        // negative value makes a crate.
        if (c.hitPoints >= 0.0f)
            walker = &zombie("Walker", {-4, 0.9f, 0}, c.hitPoints);
        else
            walker = &body(box("Walker", {-4, 0.5f, 0}), 1.0f, false, true);
        step();
        walk(*walker, walker->transform().position(), {0, walker->transform().position().y, 0});
        EXPECT_EQ(!object, c.goesOff) << c.who;
        engine.destroy(walker->gameObject());
        // A mine that did not go off would otherwise lie under the next row's mine and could react
        // to its walker.
        if (object) engine.destroy(*object);
        step();
    }
}

TEST_F(LandMineTest, AShotOrABlastSetsItOffOnce) {
    LandMine& shot = mine({0, 0, 0});
    LandMine& neighbour = mine({3, 0, 0});
    // Stands halfway between the mines, 1.5 from each, so both blasts are expected to reach it.
    FakeZombie& target = zombie("Zombie", {1.5f, 0.9f, 0});
    step();
    {
        // Detonated mines are removed, so without the hold the later calls on these references
        // would touch destroyed objects.
        Engine::RemovalHold sameFrame(engine);
        shot.ApplyDamage(1.0f);
        EXPECT_TRUE(shot.detonated());
        EXPECT_TRUE(neighbour.detonated()) << "the blast reaches the next mine";
        shot.ApplyDamage(5.0f);
        shot.Detonate();
    }
    step();
    // The zombie takes 1 + 1 hits; the second shot and the direct Detonate call add none because
    // that mine has already gone off.
    EXPECT_EQ(target.hits.size(), 2u) << "one blast from each mine";
}

TEST_F(LandMineTest, AMineWithoutATriggerSaysSoAndCanStillBeShot) {
    // Capture has to start before the mine is built, because the warning comes during its setup.
    ScopedLogCapture log;
    LandMine* target = nullptr;
    {
        Engine::BuildScope build(engine);
        target = &box("Mine", {0, 0, 0}).gameObject().addComponent<LandMine>();
    }
    EXPECT_TRUE(log.contains("no trigger", LogLevel::Warning));
    EXPECT_NE(target->gameObject().getComponent<Rigidbody>(), nullptr) << "given a body for trigger enters";
    Ref<GameObject> object(&target->gameObject());
    step();
    // A value that is not a number must not set the mine off, while the ordinary 2.0 after it
    // does.
    target->ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(object);
    target->ApplyDamage(2.0f);
    // No removal hold is open and no frame is stepped, so the mine must be gone as soon as
    // ApplyDamage returns.
    EXPECT_FALSE(object);
}

} // namespace
} // namespace platform::testing
