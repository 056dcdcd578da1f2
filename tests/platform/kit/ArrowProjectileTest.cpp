/*
 * Fires arrows from an object pool the way the bow does and follows them until they stick, miss or
 * go back. Each test places targets along a straight line, calls shoot(), lets the engine run and
 * reads what the fakes recorded: hits on zombies, hit markers on the player, free objects in the
 * pool. An arrow's life is a cycle of spawn, flight, an optional stay in what it struck, and
 * return, and the last test checks that nothing of one flight leaks into the next.
 */
#include "platform/kit/ArrowProjectile.h"

#include "ArsenalScene.h"
#include "platform/kit/ExplosiveProp.h"
#include "platform/kit/LimbDamage.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Used as the pool's prefab: it builds one complete arrow.
GameObject& makeArrow(Engine& engine) {
    GameObject& arrow = engine.createObject("Arrow");
    arrow.addComponent<SphereCollider>().radius = 0.02f;
    Rigidbody& body = arrow.addComponent<Rigidbody>();
    body.mass = 0.05f;
    body.useGravity = false; // straight flights keep the expected hit points simple
    arrow.addComponent<ArrowProjectile>();
    return arrow;
}

class ArrowProjectileTest : public ArsenalScene {
protected:
    // The place of "arrows" in the list given to pool(). It is not 0, so an arrow that returned to
    // the first pool by mistake would show in the free counts.
    static constexpr int kArrows = 1;
    ObjectPool* arrows = nullptr;
    FakePlayer* hero = nullptr;

    void SetUp() override {
        // Behind the usual starting point of z = 0, so the player is out of the line of fire
        // except in the test that shoots from further back.
        hero = &player({0, 1, -2});
        arrows = &pool({{.name = "shells", .prefab = makeArrow, .size = 1},
                        {.name = "arrows", .prefab = makeArrow, .size = 2}});
        step();
    }

    /// As the bow shoots: from the pool, initialised, the pull written, then pushed.
    ArrowProjectile& shoot(Vector3 from, Vector3 direction, float pull, float speed = 40.0f) {
        GameObject* object = arrows->SpawnPooledObj(kArrows, from, Quaternion::lookRotation(direction));
        auto& arrow = *object->getComponent<ArrowProjectile>();
        arrow.InitializeProjectile();
        // The bonus grows with the pull: 0 gives the base damage alone, 0.5 adds half of damageAdd
        // and 1 all of it.
        arrow.damageAddAmt = pull * arrow.damageAdd;
        arrow.velFactor = pull;
        // The arrow needs this to hand itself back to the right pool.
        arrow.objectPoolIndex = kArrows;
        // The bow keeps its arrows out of the player's own capsule.
        world.ignoreCollision(*object->getComponent<Collider>(),
                              *hero->gameObject().getComponent<Collider>());
        Rigidbody& body = *object->getComponent<Rigidbody>();
        // A recycled arrow may still carry speed, and VelocityChange adds to what is there, so it
        // is cleared first.
        body.setVelocity({});
        // VelocityChange ignores the mass, so the arrow leaves at exactly the given speed however
        // light it is.
        body.addForce(direction * speed, ForceMode::VelocityChange);
        return arrow;
    }
};

TEST_F(ArrowProjectileTest, StrikesAZombieWithThePullBonusAndSticksInIt) {
    FakeZombie& target = zombie({0, 1, 10});
    step();
    ArrowProjectile& arrow = shoot({0, 1, 0}, {0, 0, 1}, 0.5f);
    // At 40 units a second the 9.5 to the zombie's surface take about 0.24 s, so half a second
    // covers the flight and the strike.
    runFor(0.5);

    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_FLOAT_EQ(target.hits[0].damage, arrow.damage + 0.5f * arrow.damageAdd);
    EXPECT_TRUE(target.hits[0].isPlayer);
    EXPECT_FALSE(target.hits[0].isExplosion);
    EXPECT_EQ(target.hits[0].attacker, &hero->transform());
    EXPECT_EQ(hero->hitMarkers, 1);
    EXPECT_TRUE(arrow.isStuck());
    EXPECT_EQ(arrow.stuckIn(), &target.gameObject());
    EXPECT_EQ(arrow.transform().parent(), &target.transform());
    // Stopped at the zombie's surface, not through it or bounced off.
    EXPECT_NEAR(arrow.transform().position().z, 9.5f, 0.1f);

    // It rides what it stuck in.
    target.transform().setPosition({3, 1, 10});
    step();
    EXPECT_NEAR(arrow.transform().position().x, 3.0f, 0.01f);
}

TEST_F(ArrowProjectileTest, ALimbTakesTheHitAndPassesItOnScaled) {
    FakeZombie& target = zombie({0, 1, 10});
    GameObject& head = engine.createObject("Head", &target.transform());
    {
        Engine::BuildScope build(engine);
        // The head's front is at z = 10 - 0.6 - 0.2 = 9.2 and its centre at y = 1.8, the height of
        // the shot, so the arrow meets it before the body.
        head.transform().setLocalPosition({0, 0.8f, -0.6f});
        head.setLayer(13);
        head.addComponent<SphereCollider>().radius = 0.2f;
        head.addComponent<LimbDamage>().damageMultiplier = 2.0f;
    }
    step();
    ArrowProjectile& arrow = shoot({0, 1.8f, 0}, {0, 0, 1}, 0.0f);
    runFor(0.5);

    // One hit only: the limb passes its damage on, and the body must not be struck a second time
    // by the same arrow.
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_FLOAT_EQ(target.hits[0].damage, 2.0f * arrow.damage);
    EXPECT_EQ(arrow.stuckIn(), &head);
    EXPECT_EQ(hero->hitMarkers, 1);
}

TEST_F(ArrowProjectileTest, AWallStopsItWithoutDamageOrHitMarkerAndItReturnsLater) {
    GameObject& wall = box("Wall", {0, 1, 8}, {4, 4, 0.5f});
    step();
    ArrowProjectile& arrow = shoot({0, 1, 0}, {0, 0, 1}, 1.0f);
    runFor(0.5);
    EXPECT_TRUE(arrow.isStuck());
    EXPECT_EQ(arrow.stuckIn(), &wall);
    EXPECT_EQ(hero->hitMarkers, 0);
    // The wall is centred at z = 8 and 0.5 thick, so its near face is at 7.75.
    EXPECT_NEAR(arrow.transform().position().z, 7.75f, 0.1f);
    EXPECT_EQ(arrows->freeCount(kArrows), 1);

    // The arrow has already been stuck for about 0.3 s, so one more full lifetime takes it safely
    // past its end.
    runFor(arrow.stuckLifetime);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_EQ(arrows->freeCount(kArrows), 2);
}

TEST_F(ArrowProjectileTest, APropTakesTheDamageAndALooseCrateIsPushed) {
    GameObject& barrelObject = box("ExplosiveBarrel", {0, 1, 10}, {1, 2, 1});
    auto& barrel = barrelObject.addComponent<ExplosiveProp>();
    // Far more than one arrow deals, so the barrel survives and the damage can be read from what
    // is left.
    barrel.hitPoints = 500.0f;
    GameObject& crate = box("Crate", {5, 1, 10}, {1, 1, 1});
    Rigidbody& crateBody = crate.addComponent<Rigidbody>();
    // There is no floor here; without this the crate would fall out of the arrow's path.
    crateBody.useGravity = false;
    step();

    ArrowProjectile& intoBarrel = shoot({0, 1, 0}, {0, 0, 1}, 1.0f);
    ArrowProjectile& intoCrate = shoot({5, 1, 0}, {0, 0, 1}, 1.0f);
    runFor(0.5);
    EXPECT_FLOAT_EQ(barrel.hitPoints, 500.0f - (intoBarrel.damage + intoBarrel.damageAdd));
    EXPECT_EQ(hero->hitMarkers, 0); // props give no hit marker
    EXPECT_EQ(intoCrate.stuckIn(), &crate);
    EXPECT_GT(crateBody.velocity().z, 0.1f);
}

TEST_F(ArrowProjectileTest, PassesThePlayerAndStaysHiddenForItsDelay) {
    FakeZombie& target = zombie({0, 1, 10});
    step();
    // Shot from behind the player's capsule: the arrow must not stop in its own shooter.
    ArrowProjectile& arrow = shoot({0, 1, -3}, {0, 0, 1}, 0.0f);
    // Set after the shot but before any frame has run. At 0.25 s the arrow has flown 10 units to
    // about z = 7, so it turns visible in mid-flight.
    arrow.visibleDelay = 0.2f;
    EXPECT_FALSE(arrow.isVisible());
    runFor(0.25);
    EXPECT_TRUE(arrow.isVisible());
    runFor(0.5);
    EXPECT_EQ(hero->damages.size(), 0u);
    EXPECT_EQ(target.hits.size(), 1u);
}

TEST_F(ArrowProjectileTest, AMissGoesBackToThePoolAfterItsFlightTime) {
    // Straight up, where there is nothing to hit. The two checks fall half a second before and
    // half a second after the flight time runs out.
    ArrowProjectile& arrow = shoot({0, 1, 0}, {0, 1, 0}, 0.0f, 5.0f);
    runFor(arrow.maxFlightTime - 0.5);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    runFor(1.0);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_FALSE(arrow.isStuck());
}

TEST_F(ArrowProjectileTest, ARecycledArrowFliesAgain) {
    box("Wall", {0, 1, 8}, {4, 4, 0.5f});
    step();
    ArrowProjectile& first = shoot({0, 1, 0}, {0, 0, 1}, 0.0f);
    runFor(0.5);
    ASSERT_TRUE(first.isStuck());
    runFor(first.stuckLifetime + 0.1);

    // The pool hands the same arrows out again: free, dynamic, at the scene root.
    ArrowProjectile& again = shoot({0, 1, 0}, {1, 0, 0}, 0.0f);
    // Two shots empty the pool of two, so the arrow that was stuck is one of them whichever order
    // the pool hands them out in.
    ArrowProjectile& other = shoot({0, 1, 0}, {1, 0, 0}, 0.0f);
    for (ArrowProjectile* arrow : {&again, &other}) {
        EXPECT_FALSE(arrow->isStuck());
        EXPECT_EQ(arrow->transform().parent(), nullptr);
        EXPECT_FALSE(arrow->gameObject().getComponent<Rigidbody>()->isKinematic);
    }
    // Five frames at 40 units a second are about 3.3 units. An arrow still held by its old target
    // or left kinematic would not get there.
    step(5);
    EXPECT_GT(again.transform().position().x, 0.5f);
}

} // namespace
} // namespace platform::testing
