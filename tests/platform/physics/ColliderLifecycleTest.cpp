// Colliders and bodies coming and going: copies of prefabs, colliders added to and taken from a
// body, broken shapes, and an engine with no physics world.

#include "tests/platform/physics/PhysicsFixture.h"

#include <limits>

namespace platform::testing {
namespace {

using ColliderLifecycleTest = PhysicsTest;

TEST_F(ColliderLifecycleTest, CopiesOfAPrefabJoinTheWorldOnTheirOwn) {
    Rigidbody& original = crate("Crate", {0, 10, 0}, false);
    original.setVelocity({0, 0, 1});
    GameObject& copy = engine.instantiate(original.gameObject(), {5, 10, 0}, Quaternion::identity());
    EXPECT_EQ(world.bodyCount(), 2u);
    Rigidbody& copyBody = *copy.getComponent<Rigidbody>();
    EXPECT_TRUE(approxEqual(copyBody.velocity(), {0, 0, 1}, 1e-5f))
        << "the copy starts as the original moved";
    // Opposite velocities show that the two bodies are separate: 30 steps at 1 m/s carry each
    // about 0.5 m, one forward and one back.
    copyBody.setVelocity({0, 0, -1});
    step(30);
    EXPECT_GT(original.transform().position().z, 0.4f);
    EXPECT_LT(copy.transform().position().z, -0.4f);
    // The original is 5 m to the side of this ray, so only the copy's own collider can be hit, and
    // it must report the copy's body.
    const auto hit = world.raycast({5, 10, -10}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, copy.getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, &copyBody);
}

TEST_F(ColliderLifecycleTest, CollidersJoinAndLeaveABodyWithoutStoppingIt) {
    Rigidbody& cart = crate("Cart", {0, 0, 0}, false);
    cart.setVelocity({1, 0, 0});
    step(6);
    SphereCollider& load = cart.gameObject().addComponent<SphereCollider>();
    // Raised 2 m above the box, so that a ray at y = 2 meets only the sphere and a ray at y = 0
    // only the box.
    load.center = {0, 2, 0};
    step(6);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_TRUE(approxEqual(cart.velocity(), {1, 0, 0}, 1e-4f)) << "rebuilt with its velocity";
    // No step runs between here and the last one below, so the position after it can be compared
    // with this value: 6 steps of 1/60 s at 1 m/s make 0.1 m.
    const float x = cart.transform().position().x;
    const auto onLoad = world.raycast({x, 2, -5}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(onLoad);
    EXPECT_EQ(onLoad->collider, &load);

    // The rays follow without a step in between, so disabling a collider must take effect on
    // queries at once.
    cart.gameObject().getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world.raycast({cart.transform().position().x, 0, -5}, {0, 0, 1}, 10.0f));
    EXPECT_TRUE(world.raycast({cart.transform().position().x, 2, -5}, {0, 0, 1}, 10.0f));
    load.setEnabled(false);
    step(6);
    EXPECT_EQ(world.bodyCount(), 1u) << "a body with no solid collider still moves";
    EXPECT_NEAR(cart.transform().position().x, x + 0.1f, 1e-3f);
}

TEST_F(ColliderLifecycleTest, ABrokenShapeIsLeftOutWithAWarning) {
    ScopedLogCapture log;
    // Stands between the ray's origin and the box behind it. Had it been given some substitute
    // size, the ray could stop here instead of at z = 10.
    BoxCollider& broken = box("Broken", {0, 0, 5}, {std::numeric_limits<float>::quiet_NaN(), 1, 1});
    box("Behind", {0, 0, 10});
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Behind");
    EXPECT_TRUE(log.contains("NaN or infinite size", LogLevel::Warning));
    // Here the sizes are finite and the positions break after creation, one infinite and one not a
    // number. The world has to step on and still answer a ray.
    broken.transform().setPosition({std::numeric_limits<float>::infinity(), 0, 0});
    box("Lost", {0, 0, 0}).transform().setPosition({0, std::numeric_limits<float>::quiet_NaN(), 0});
    step(2);
    EXPECT_TRUE(log.contains("NaN or infinite", LogLevel::Warning));
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
}

// What a falling casing measures itself against: the ground that stays, not what falls beside it
// or the triggers it would fall through.
TEST_F(ColliderLifecycleTest, TheLowestFixedPointFollowsTheGroundThatStays) {
    EXPECT_FALSE(world.lowestFixedPoint().has_value());
    floor();
    // The crate and the trigger both lie below the floor, so counting either would pull the result
    // well under -1.
    crate("Falling Crate", {0, -10, 0});
    box("Deep Trigger", {0, -20, 0}).isTrigger = true;
    step();
    ASSERT_TRUE(world.lowestFixedPoint().has_value());
    EXPECT_NEAR(*world.lowestFixedPoint(), -1.0f, 0.05f);

    // Unlike the crate, this body counts as ground. Its lower face is half a metre under its
    // centre, hence -3.5 and, once moved, -5.5.
    Collider& lift = box("Lift", {0, -3, 0});
    body(lift, 1.0f, false, true);
    step();
    EXPECT_NEAR(*world.lowestFixedPoint(), -3.5f, 0.05f);
    lift.transform().setPosition({0, -5, 0});
    step();
    EXPECT_NEAR(*world.lowestFixedPoint(), -5.5f, 0.05f);
    // The value has to rise again to the floor's -1, so it cannot be kept as a running minimum.
    engine.destroy(lift.gameObject());
    step();
    EXPECT_NEAR(*world.lowestFixedPoint(), -1.0f, 0.05f);
}

TEST(ColliderWithoutWorldTest, WarnsOncePerEngineAndDoesNothing) {
    // The second engine must warn again, which a flag shared by the whole process would prevent.
    // Within one engine, three crates with a collider, a body and a force each still give a single
    // warning.
    for (int engineNumber = 0; engineNumber < 2; ++engineNumber) {
        // Declared before the engine, so it also records what is logged while the engine is built
        // and torn down.
        ScopedLogCapture log;
        Engine engine;
        HeadlessRunner runner(engine);
        for (int i = 0; i < 3; ++i) {
            GameObject& crate = engine.createObject("Crate");
            crate.addComponent<BoxCollider>();
            Rigidbody& rigidbody = crate.addComponent<Rigidbody>();
            rigidbody.addForce({0, 0, 1}, ForceMode::VelocityChange);
        }
        runner.step(10);
        EXPECT_EQ(occurrences(log, "no PhysicsWorld"), 1) << "engine " << engineNumber;
        EXPECT_EQ(engine.find("Crate")->transform().position(), Vector3{});
    }
}

} // namespace
} // namespace platform::testing
