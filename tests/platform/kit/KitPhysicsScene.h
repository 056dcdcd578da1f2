#pragma once
// Kit scenes with physics: the physics tests' small scenes plus the pieces the kit's props meet
// in a level: the player, zombies with a collider and a damage receiver, and props.

#include "tests/platform/kit/KitFakes.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <string>

namespace platform::testing {

class KitPhysicsTest : public PhysicsTest {
protected:
    void runFor(double seconds) { runner.runFor(seconds); }

    /// "FPS Player": a kinematic capsule with a FakePlayer.
    FakePlayer& player(Vector3 position) {
        Engine::BuildScope build(engine);
        CapsuleCollider& shape = capsule("FPS Player", position, 0.4f, 1.8f);
        body(shape, 70.0f, false, true);
        return shape.gameObject().addComponent<FakePlayer>();
    }

    /// A zombie on layer 13: a kinematic capsule with a FakeZombie.
    FakeZombie& zombie(const std::string& name, Vector3 position, float hitPoints = 100.0f) {
        Engine::BuildScope build(engine);
        CapsuleCollider& shape = capsule(name, position, 0.4f, 1.8f, 13);
        body(shape, 70.0f, false, true);
        FakeZombie& made = shape.gameObject().addComponent<FakeZombie>();
        made.hitPoints = hitPoints;
        return made;
    }

    /// A prop of kind P on a small box at the position.
    template <class P>
    P& prop(const std::string& name, Vector3 position, int layer = 0) {
        Engine::BuildScope build(engine);
        return box(name, position, {0.6f, 1.0f, 0.6f}, layer).gameObject().template addComponent<P>();
    }
};

} // namespace platform::testing
