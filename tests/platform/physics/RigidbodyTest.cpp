// Rigid bodies: forces and impulses, gravity, the kinematic switch, teleports, contacts with the
// level, and the physics clock read from the engine's fixed step.

#include "tests/platform/physics/PhysicsFixture.h"

#include <cmath>
#include <limits>

namespace platform::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsItSays) {
    struct Case {
        ForceMode mode;
        Vector3 expectedVelocity; // one step after a push of (4, 0, 0) on 2 kg
        const char* name;
    };
    const Case cases[] = {
        {ForceMode::Impulse, {2, 0, 0}, "impulse: J / m"},
        {ForceMode::VelocityChange, {4, 0, 0}, "velocity change: whatever the mass"},
        {ForceMode::Force, {2 * kStep, 0, 0}, "force: F / m over one step"},
        {ForceMode::Acceleration, {4 * kStep, 0, 0}, "acceleration: a over one step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& rigidbody = body(box(c.name, {0, 0, 0}), 2.0f, false);
        rigidbody.addForce({4, 0, 0}, c.mode);
        step();
        EXPECT_TRUE(approxEqual(rigidbody.velocity(), c.expectedVelocity, 1e-4f));
        // The velocity then carries the body along, and forces do not last beyond their step.
        const Vector3 start = rigidbody.transform().position();
        step(30);
        EXPECT_TRUE(approxEqual(rigidbody.velocity(), c.expectedVelocity, 1e-4f));
        EXPECT_TRUE(
            approxEqual(rigidbody.transform().position(), start + c.expectedVelocity * (30 * kStep), 1e-3f));
        engine.destroy(rigidbody.gameObject());
    }
}

TEST_F(RigidbodyTest, AnImpulseOffTheCentreAlsoSpinsTheBody) {
    Rigidbody& rigidbody = crate("Barrel", {0, 0, 0}, false);
    // J = 1 along +X, 0.5 m above the centre of a 1 kg unit cube (inertia 1/6 about each axis):
    // torque (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5), so the spin is -3 rad/s about Z.
    rigidbody.addForceAtPosition({1, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
    EXPECT_TRUE(approxEqual(rigidbody.velocity(), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(approxEqual(rigidbody.angularVelocity(), {0, 0, -3}, 1e-3f));
    step(10);
    EXPECT_GT(Quaternion::angle(Quaternion::identity(), rigidbody.transform().rotation()), 10.0f);

    Rigidbody& upright = crate("Upright", {5, 0, 0}, false);
    upright.freezeRotation = true;
    upright.addForceAtPosition({1, 0, 0}, {5, 0.5f, 0}, ForceMode::Impulse);
    step(10);
    EXPECT_TRUE(approxEqual(upright.angularVelocity(), {}, 1e-6f));
    EXPECT_EQ(upright.transform().rotation(), Quaternion::identity());
}

TEST_F(RigidbodyTest, TorquesTurnAboutWorldOrOwnAxes) {
    Rigidbody& spinner = crate("Spinner", {0, 0, 0}, false);
    spinner.transform().setRotation(Quaternion::angleAxis(90, Vector3::forward())); // its up is world left
    spinner.addRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_TRUE(approxEqual(spinner.angularVelocity(), {-1, 0, 0}, 1e-4f));
    spinner.addTorque({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_TRUE(approxEqual(spinner.angularVelocity(), {-1, 0, 2}, 1e-4f));
    spinner.setAngularVelocity({100, 0, 0});
    EXPECT_NEAR(spinner.angularVelocity().magnitude(), spinner.maxAngularVelocity, 1e-4f);
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody& falling = crate("Falling", {0, 10, 0}, true);
    Rigidbody& floating = crate("Floating", {5, 10, 0}, false);
    step(60);
    // Semi-implicit Euler: after n steps the drop is g dt² n(n+1)/2.
    const float drop = 9.81f * kStep * kStep * 60 * 61 / 2;
    EXPECT_NEAR(falling.transform().position().y, 10.0f - drop, 1e-3f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating.transform().position(), (Vector3{5, 10, 0}));

    falling.useGravity = false;
    floating.useGravity = true;
    const float speed = falling.velocity().y;
    step(10);
    EXPECT_NEAR(falling.velocity().y, speed, 1e-4f);
    EXPECT_LT(floating.velocity().y, -1.0f);

    world.setGravity({0, 0, 0});
    const Vector3 drift = floating.velocity();
    step(10);
    EXPECT_TRUE(approxEqual(floating.velocity(), drift, 1e-4f));
}

TEST_F(RigidbodyTest, AFallingBodyComesToRestOnTheFloor) {
    floor();
    Rigidbody& ball = body(sphere("Ball", {0, 3, 0}, 0.25f));
    step(180);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(ball.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_TRUE(ball.isSleeping());
    // Taking the floor away wakes what rested on it.
    engine.destroy(engine.find("Floor")->getComponent<BoxCollider>()->gameObject());
    step(30);
    EXPECT_LT(ball.transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, MovedStaticCollidersWakeWhatRestsOnThemOrWhatTheyRunInto) {
    box("Ground", {0, -10.5f, 0}, {40, 1, 40});
    BoxCollider& ledge = box("Ledge", {0, -0.5f, 0}, {2, 1, 2});
    Rigidbody& onLedge = crate("OnLedge", {0, 0.5f, 0});
    Rigidbody& onGround = crate("OnGround", {5, -9.5f, 0});
    step(150);
    ASSERT_TRUE(onLedge.isSleeping());
    ASSERT_TRUE(onGround.isSleeping());

    // The ledge is whisked away from under its crate (a trapdoor), in one go.
    ledge.transform().setPosition({0, -0.5f, 10});
    step(30);
    EXPECT_LT(onLedge.transform().position().y, -0.5f) << "it falls";

    // A wall slid into a sleeping crate shoves it.
    BoxCollider& wall = box("Wall", {2, -9.0f, 0}, {1, 2, 2});
    step(150);
    for (int frame = 0; frame < 60; ++frame) {
        wall.transform().translate({0.05f, 0, 0}, Space::World);
        step();
    }
    EXPECT_GT(onGround.transform().position().x, 5.5f);
}

TEST_F(RigidbodyTest, TheKinematicSwitchStopsAndRestartsFalling) {
    Rigidbody& lift = crate("Lift", {0, 10, 0});
    lift.isKinematic = true;
    step(30);
    EXPECT_EQ(lift.transform().position(), (Vector3{0, 10, 0})) << "kinematic: no fall";
    lift.transform().setPosition({0, 12, 0});
    step(5);
    EXPECT_EQ(lift.transform().position(), (Vector3{0, 12, 0})) << "it follows its transform";
    EXPECT_TRUE(approxEqual(lift.position(), {0, 12, 0}, 1e-5f));

    lift.isKinematic = false;
    step(30);
    EXPECT_LT(lift.transform().position().y, 11.0f) << "dynamic again: it falls";
    EXPECT_LT(lift.velocity().y, -3.0f);

    lift.isKinematic = true;
    step();
    const Vector3 held = lift.transform().position();
    step(30);
    EXPECT_EQ(lift.transform().position(), held);
    EXPECT_TRUE(approxEqual(lift.velocity(), {}, 1e-5f));
}

TEST_F(RigidbodyTest, AKinematicBodyPushesDynamicBodiesAside) {
    floor();
    Rigidbody& barrel = crate("Barrel", {0, 0.5f, 3});
    Rigidbody& pusher = body(box("Pusher", {0, 0.5f, 0}), 1.0f, false, true);
    for (int frame = 0; frame < 60; ++frame) {
        pusher.transform().translate({0, 0, 3 * kStep}, Space::World);
        step();
    }
    EXPECT_GT(barrel.transform().position().z, 3.5f);
    EXPECT_GE(barrel.transform().position().z - pusher.transform().position().z, 0.95f) << "not through it";
}

TEST_F(RigidbodyTest, MovingTheTransformByHandTeleportsTheBody) {
    Rigidbody& rigidbody = crate("Shell", {0, 0, 0}, false);
    rigidbody.setVelocity({1, 0, 0});
    step(10);
    rigidbody.transform().setPosition({0, 50, 0});
    rigidbody.transform().setRotation(Quaternion::angleAxis(45, Vector3::up()));
    step();
    EXPECT_TRUE(approxEqual(rigidbody.transform().position(), {kStep, 50, 0}, 1e-4f))
        << "on from where it was put";
    EXPECT_TRUE(approxEqual(rigidbody.velocity(), {1, 0, 0}, 1e-5f)) << "velocity kept";
    EXPECT_NEAR(Quaternion::angle(rigidbody.transform().rotation(), Quaternion::angleAxis(45, Vector3::up())),
                0.0f, 0.01f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyEachStep) {
    Rigidbody& rigidbody = crate("Sliding", {0, 0, 0}, false);
    rigidbody.drag = 2.0f;
    rigidbody.setVelocity({10, 0, 0});
    step(30);
    EXPECT_NEAR(rigidbody.velocity().x, 10.0f * std::pow(1.0f - 2.0f * kStep, 30.0f), 1e-3f);
}

TEST_F(RigidbodyTest, NaNPushesAreRefusedWithAWarning) {
    Rigidbody& rigidbody = crate("Target", {0, 0, 0}, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ScopedLogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        rigidbody.addForce({nan, 0, 0}, ForceMode::Impulse);
        rigidbody.addForceAtPosition({1, 0, 0}, {0, inf, 0}, ForceMode::Impulse);
        rigidbody.addTorque({0, nan, 0}, ForceMode::VelocityChange);
        rigidbody.setVelocity({0, 0, inf});
        rigidbody.setAngularVelocity({nan, nan, nan});
        step();
    }
    EXPECT_EQ(rigidbody.velocity(), Vector3{});
    EXPECT_EQ(rigidbody.angularVelocity(), Vector3{});
    EXPECT_EQ(rigidbody.transform().position(), Vector3{});
    EXPECT_EQ(occurrences(log, "NaN or infinite force refused"), 1);
    EXPECT_EQ(occurrences(log, "NaN or infinite velocity refused"), 1);
    EXPECT_EQ(occurrences(log, "NaN or infinite angular velocity refused"), 1);
    EXPECT_EQ(occurrences(log, "NaN or infinite torque refused"), 1);
}

TEST_F(RigidbodyTest, AddingAndRemovingTheBodyTurnsCollidersDynamicAndStatic) {
    BoxCollider& crateBox = box("Crate", {0, 5, 0});
    step(10);
    EXPECT_EQ(crateBox.transform().position(), (Vector3{0, 5, 0})) << "static";
    EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
    Rigidbody& rigidbody = body(crateBox);
    EXPECT_EQ(crateBox.attachedRigidbody(), &rigidbody);
    step(10);
    EXPECT_LT(crateBox.transform().position().y, 5.0f);
    engine.destroy(rigidbody);
    const Vector3 stopped = crateBox.transform().position();
    step(10);
    EXPECT_EQ(crateBox.transform().position(), stopped);
    const auto hit = world.raycast(stopped + Vector3{0, 0, -5}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit) << "still in the world, as a static collider";
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(RigidbodyTest, ABodyKeepsItsVelocityWhileItsObjectIsAway) {
    Rigidbody& grenade = body(sphere("Grenade", {0, 0, 0}, 0.1f), 0.5f, false);
    grenade.setVelocity({0, 0, 5});
    grenade.gameObject().setActive(false);
    EXPECT_TRUE(approxEqual(grenade.velocity(), {0, 0, 5}, 1e-5f));
    // Pooled objects get their throw before they come back.
    grenade.setVelocity({});
    grenade.addForce({0, 0, 1}, ForceMode::Impulse);
    grenade.gameObject().setActive(true);
    step(60);
    EXPECT_TRUE(approxEqual(grenade.transform().position(), {0, 0, 2}, 1e-3f));
}

// A pooled shell goes away and comes back many times a level, and the world keeps its body for
// it meanwhile: whatever happened to it in its last life or while it was away, it must fall,
// land and settle exactly like a body made fresh in its place.
TEST_F(RigidbodyTest, AnObjectBackFromItsPoolMovesLikeANewOne) {
    constexpr int kGhost = 9;
    world.ignoreLayerCollision(kGhost, 0);
    struct Case {
        const char* what;
        void (*whileAway)(Rigidbody&, BoxCollider&);
    };
    const Case cases[] = {
        {"nothing", [](Rigidbody&, BoxCollider&) {}},
        {"a bigger collider",
         [](Rigidbody&, BoxCollider& shape) {
             shape.size = {1.0f, 2.0f, 1.0f};
         }},
        {"a smaller scale",
         [](Rigidbody& b, BoxCollider&) {
             b.transform().setLocalScale({0.5f, 0.5f, 0.5f});
         }},
        {"a layer that ignores the floor",
         [](Rigidbody& b, BoxCollider&) { b.gameObject().setLayer(kGhost); }},
        {"a heavier body", [](Rigidbody& b, BoxCollider&) { b.mass = 20.0f; }},
        {"turned kinematic", [](Rigidbody& b, BoxCollider&) { b.isKinematic = true; }},
        {"no more gravity", [](Rigidbody& b, BoxCollider&) { b.useGravity = false; }},
    };
    box("Floor", {0, -0.5f, 0}, {60, 1, 10});
    float x = -14.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Its last life: thrown spinning, then at rest on the floor, asleep.
        Rigidbody& pooled = crate("Pooled", {x, 2, 0});
        pooled.setVelocity({0.5f, 0, 0});
        pooled.addTorque({0, 2, 1}, ForceMode::Impulse);
        step(240);
        pooled.gameObject().setActive(false);
        step(3);
        pooled.transform().setPosition({x, 3, 0});
        pooled.transform().setRotation(Quaternion::identity());
        c.whileAway(pooled, *pooled.gameObject().getComponent<BoxCollider>());
        pooled.setVelocity({});
        pooled.setAngularVelocity({});
        pooled.gameObject().setActive(true);
        pooled.addForce({0, 0, 0.2f}, ForceMode::VelocityChange);

        Rigidbody& fresh = crate("Fresh", {x + 1.5f, 3, 0});
        c.whileAway(fresh, *fresh.gameObject().getComponent<BoxCollider>());
        fresh.addForce({0, 0, 0.2f}, ForceMode::VelocityChange);
        step(90);
        const Vector3 apart{1.5f, 0, 0};
        EXPECT_TRUE(approxEqual(pooled.transform().position() + apart, fresh.transform().position(), 1e-3f))
            << pooled.transform().position().y << " vs " << fresh.transform().position().y;
        EXPECT_TRUE(approxEqual(pooled.velocity(), fresh.velocity(), 1e-3f));
        EXPECT_EQ(pooled.isSleeping(), fresh.isSleeping());
        x += 4.0f;
    }
}

// A grenade must not fly through a thin wall between two steps; a casing may, for the sweeps
// of dozens of casings cost more than the rest of a burst.
TEST_F(RigidbodyTest, OnlyBodiesSweptBetweenStepsStopAtAThinWall) {
    box("Wall", {0, 0, 2}, {4, 4, 0.05f});
    for (const bool swept : {true, false}) {
        SCOPED_TRACE(swept ? "swept" : "not swept");
        Rigidbody& shot = body(sphere(swept ? "Grenade" : "Casing", {0, 0, 0}, 0.05f), 0.1f, false);
        shot.continuousCollision = swept;
        shot.setVelocity({0, 0, 60});
        step(10);
        EXPECT_EQ(shot.transform().position().z < 2.0f, swept) << shot.transform().position().z;
        engine.destroy(shot.gameObject());
        step();
    }
}

// A casing rolling to a stop sleeps while still creeping; a barrel rolls on.
TEST_F(RigidbodyTest, ABodySleepsOnceSlowerThanItsSleepSpeedForTwoSeconds) {
    Rigidbody& barrel = body(sphere("Barrel", {0, 0, 0}, 0.5f), 1.0f, false);
    Rigidbody& casing = body(sphere("Casing", {5, 0, 0}, 0.5f), 1.0f, false);
    casing.sleepSpeed = 0.5f;
    for (Rigidbody* creeping : {&barrel, &casing})
        creeping->setVelocity({0, 0, 0.3f});
    step(150);
    EXPECT_FALSE(barrel.isSleeping());
    EXPECT_TRUE(casing.isSleeping());
    EXPECT_TRUE(approxEqual(barrel.velocity(), {0, 0, 0.3f}, 1e-4f));
}

TEST_F(RigidbodyTest, ThePhysicsClockIsTheEnginesFixedStep) {
    Rigidbody& falling = crate("Falling", {0, 100, 0});
    runner.runFor(1.0);
    EXPECT_EQ(world.stepCount(), 60);
    const float fallAtFullStep = 100.0f - falling.transform().position().y;

    // Bullet time halves the step: each half step is simulated as such, twice per frame...
    falling.transform().setPosition({0, 100, 0});
    falling.setVelocity({});
    engine.time().setFixedDeltaTime(kStep / 2);
    step();
    EXPECT_EQ(world.stepCount(), 62);
    EXPECT_NEAR(falling.velocity().y, -9.81f * kStep, 1e-4f);
    EXPECT_NEAR(100.0f - falling.transform().position().y, 9.81f * (kStep / 2) * (kStep / 2) * 3, 1e-5f);
    // ...and over a second the body falls as far as at the full step.
    falling.transform().setPosition({0, 100, 0});
    falling.setVelocity({});
    runner.runFor(1.0);
    EXPECT_EQ(world.stepCount(), 62 + 120);
    EXPECT_NEAR(100.0f - falling.transform().position().y, fallAtFullStep, 0.05f);

    // At a tenth of the time scale, a second of frames is a tenth of a second of physics.
    engine.time().setFixedDeltaTime(kStep);
    engine.time().setTimeScale(0.1f);
    const std::int64_t before = world.stepCount();
    runner.runFor(1.0);
    EXPECT_NEAR(static_cast<double>(world.stepCount() - before), 6.0, 1.0);
}

} // namespace
} // namespace platform::testing
