#pragma once
// A small physics level for the tests of what weapons leave in the world (pooled shells, arrows,
// grenades, impact effects): a fresh engine stepped at 60 frames a second with a PhysicsWorld,
// the level's object pool, and helpers that put floors, zombies, barrels and the player into it.

#include "KitFakes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/kit/ObjectPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace platform::testing {

class ArsenalScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine));
    HeadlessRunner runner{engine};

    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    double now() const { return engine.time().time(); }

    /// A static box: floors, walls.
    GameObject& box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        Engine::BuildScope build(engine);
        GameObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        object.setLayer(layer);
        object.addComponent<BoxCollider>().size = size;
        return object;
    }

    GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    /// A zombie on layer 13, tagged "Flesh": a capsule with the fake damage receiver.
    FakeZombie& zombie(Vector3 position, const std::string& name = "Zombie") {
        Engine::BuildScope build(engine);
        GameObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        object.setLayer(13);
        object.setTag("Flesh");
        object.addComponent<CapsuleCollider>();
        object.addComponent<Rigidbody>().isKinematic = true;
        return object.addComponent<FakeZombie>();
    }

    /// The player object "FPS Player" with its capsule.
    FakePlayer& player(Vector3 position) {
        Engine::BuildScope build(engine);
        GameObject& object = engine.createObject("FPS Player");
        object.transform().setPosition(position);
        object.addComponent<CapsuleCollider>();
        object.addComponent<Rigidbody>().isKinematic = true;
        return object.addComponent<FakePlayer>();
    }

    /// The level's pool object with one pool per prefab given.
    ObjectPool& pool(std::vector<ObjectPool::Pool> pools) {
        Engine::BuildScope build(engine);
        GameObject& object = engine.createObject("Object Pool");
        ObjectPool& made = object.addComponent<ObjectPool>();
        made.pools = std::move(pools);
        return made;
    }
};

} // namespace platform::testing
