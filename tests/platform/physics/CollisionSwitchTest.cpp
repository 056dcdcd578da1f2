// The collision switches: layer pairs that pass through each other, single pairs of colliders
// told to ignore each other, and layer changes of objects in the world.

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using CollisionSwitchTest = PhysicsTest;

// The pair 9 and 8 collides until a test switches it off.
constexpr int kProps = 9;
constexpr int kGhostFloor = 8;

TEST_F(CollisionSwitchTest, ABodyFallsThroughAFloorOnAnIgnoredLayerAndLandsOnOthers) {
    floor("Ground", 0, {-5, -0.5f, 0});
    // Ground spans x -15 to 5 and Grating x 15 to 35, both with their top at y 0, so each crate
    // has one floor under it and rests with its centre at 0.5.
    floor("Grating", kGhostFloor, {25, -0.5f, 0});
    world.ignoreLayerCollision(kProps, kGhostFloor);
    Rigidbody& onGround = crate("OnGround", {-5, 2, 0}, true, kProps);
    Rigidbody& onGrating = crate("OnGrating", {25, 2, 0}, true, kProps);
    // Over the same grating but on layer 0, so it must land: the switch works on a pair of layers,
    // not on the floor.
    Rigidbody& otherLayer = crate("OtherLayer", {27, 2, 0}, true, 0);
    step(120);
    EXPECT_NEAR(onGround.transform().position().y, 0.5f, 0.02f);
    // Two seconds of free fall cover about 19.8 m, far past this bound.
    EXPECT_LT(onGrating.transform().position().y, -5.0f);
    EXPECT_NEAR(otherLayer.transform().position().y, 0.5f, 0.02f);
    // Queries do not care about the switches.
    EXPECT_TRUE(world.raycast({25, 5, 0}, {0, -1, 0}, 10.0f, layerBit(kGhostFloor)));
}

TEST_F(CollisionSwitchTest, SwitchingAPairOffDropsWhatRestsAndOnAgainHolds) {
    floor("Grating", kGhostFloor);
    Rigidbody& resting = crate("Resting", {0, 0.5f, 0}, true, kProps);
    step(150);
    ASSERT_TRUE(resting.isSleeping());
    // The crate is asleep and touching the floor, so the switch has to end an existing contact and
    // wake the body, not just filter new contacts.
    world.ignoreLayerCollision(kGhostFloor, kProps);
    EXPECT_TRUE(world.getIgnoreLayerCollision(kProps, kGhostFloor)) << "symmetric";
    step(30);
    EXPECT_LT(resting.transform().position().y, -0.5f) << "contact in progress ended, body woken";

    world.ignoreLayerCollision(kGhostFloor, kProps, false);
    EXPECT_FALSE(world.getIgnoreLayerCollision(kProps, kGhostFloor));
    // A fresh crate 3 m to the side, since the first one, near y -0.77, now overlaps the floor's
    // slab.
    Rigidbody& later = crate("Later", {3, 2, 0}, true, kProps);
    step(90);
    EXPECT_NEAR(later.transform().position().y, 0.5f, 0.02f);
}

TEST_F(CollisionSwitchTest, ALayerMayIgnoreItself) {
    floor("Ground", kProps);
    world.ignoreLayerCollision(kProps, kProps);
    Rigidbody& prop = crate("Prop", {0, 2, 0}, true, kProps);
    step(60);
    EXPECT_LT(prop.transform().position().y, -1.0f);
    // Only 9 with 9 was switched, so 9 with 0 must be unchanged.
    EXPECT_FALSE(world.getIgnoreLayerCollision(kProps, 0));
}

TEST_F(CollisionSwitchTest, AnObjectMovedToAnIgnoredLayerStopsTouching) {
    floor("Grating", kGhostFloor);
    world.ignoreLayerCollision(kProps, kGhostFloor);
    Rigidbody& prop = crate("Prop", {0, 0.5f, 0}, true, 0);
    step(150);
    EXPECT_NEAR(prop.transform().position().y, 0.5f, 0.02f);
    // The switch was set long before, so the layer change alone has to end the contact.
    prop.gameObject().setLayer(kProps);
    step(30);
    EXPECT_LT(prop.transform().position().y, -0.5f);
}

TEST_F(CollisionSwitchTest, IgnoredCollidersPassThroughEachOtherOnly) {
    // A grenade thrown from inside the thrower's capsule flies out through it and hits the wall.
    CapsuleCollider& thrower = capsule("Player", {0, 1, 0}, 0.5f, 2.0f);
    // Kinematic, so the player stays in place without a floor.
    body(thrower, 80.0f, false, true);
    box("Wall", {0, 1, 4}, {4, 4, 0.5f});
    SphereCollider& grenadeBall = sphere("Grenade", {0, 1, 0}, 0.1f);
    Rigidbody& grenade = body(grenadeBall, 0.4f, false);
    world.ignoreCollision(grenadeBall, thrower);
    EXPECT_TRUE(world.getIgnoreCollision(thrower, grenadeBall));
    grenade.setVelocity({0, 0, 10});
    // Forty steps at 10 m/s would cover 6.7 m. The wall's near face is at z 3.75, so a ball of
    // radius 0.1 stops with its centre at 3.65.
    step(40);
    EXPECT_NEAR(grenade.transform().position().z, 3.75f - 0.1f, 0.05f) << "stopped by the wall only";

    // Undone, the two touch again.
    world.ignoreCollision(grenadeBall, thrower, false);
    EXPECT_FALSE(world.getIgnoreCollision(thrower, grenadeBall));
    grenade.transform().setPosition({0, 1, 2});
    grenade.setVelocity({0, 0, -10});
    // Unhindered, the ball would go from z 2 to about -1.3; the capsule's surface is at z 0.5.
    step(20);
    EXPECT_GT(grenade.transform().position().z, 0.5f) << "the capsule stops it now";
}

TEST_F(CollisionSwitchTest, AnIgnoredPairOutlivesARebuildOfEitherBody) {
    floor("Ground");
    Rigidbody& crateBody = crate("Crate", {0, 3, 0});
    // Both are on layer 0, so only this pair entry lets the crate through. Were it lost in the
    // rebuild, the crate would land at y 0.5.
    world.ignoreCollision(*crateBody.gameObject().getComponent<Collider>(),
                          *engine.find("Ground")->getComponent<Collider>());
    crateBody.gameObject().setActive(false); // the pool takes it back...
    crateBody.gameObject().setActive(true);  // ...and hands it out again
    step(60);
    EXPECT_LT(crateBody.transform().position().y, -1.0f);
}

TEST_F(CollisionSwitchTest, BadLayerNumbersAreRefused) {
    ScopedLogCapture log;
    world.ignoreLayerCollision(-1, 3);
    world.ignoreLayerCollision(32, 3);
    EXPECT_FALSE(world.getIgnoreLayerCollision(32, 3));
    // The refused calls also named layer 3, whose own entry must stay untouched.
    EXPECT_FALSE(world.getIgnoreLayerCollision(3, 3));
    EXPECT_EQ(occurrences(log, "outside 0..31"), 1);
}

} // namespace
} // namespace platform::testing
