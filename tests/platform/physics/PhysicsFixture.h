#pragma once
// Small physics scenes: a fresh engine with a PhysicsWorld, one fixed step per 1/60 s frame, and
// helpers that put boxes, spheres and capsules into it the way scene builders do.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

inline constexpr float kStep = 1.0f / 60.0f;

/// Writes down the names of the objects of the colliders it is told about.
class TriggerLog : public Component {
public:
    std::vector<std::string> entered;
    void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{1, kStep}};
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine));
    HeadlessRunner runner{engine};

    void step(int frames = 1) { runner.step(frames); }

    GameObject& object(const std::string& name, Vector3 position, int layer = 0) {
        GameObject& made = engine.createObject(name);
        made.transform().setPosition(position);
        made.setLayer(layer);
        return made;
    }

    BoxCollider& box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, int layer = 0) {
        Engine::BuildScope build(engine);
        BoxCollider& collider = object(name, position, layer).addComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }

    SphereCollider& sphere(const std::string& name, Vector3 position, float radius = 0.5f, int layer = 0) {
        Engine::BuildScope build(engine);
        SphereCollider& collider = object(name, position, layer).addComponent<SphereCollider>();
        collider.radius = radius;
        return collider;
    }

    CapsuleCollider& capsule(const std::string& name, Vector3 position, float radius = 0.5f,
                             float height = 2.0f, int layer = 0) {
        Engine::BuildScope build(engine);
        CapsuleCollider& collider = object(name, position, layer).addComponent<CapsuleCollider>();
        collider.radius = radius;
        collider.height = height;
        return collider;
    }

    /// A rigid body on the collider's object.
    Rigidbody& body(Collider& collider, float mass = 1.0f, bool useGravity = true, bool kinematic = false) {
        Rigidbody& made = collider.gameObject().addComponent<Rigidbody>();
        made.mass = mass;
        made.useGravity = useGravity;
        made.isKinematic = kinematic;
        return made;
    }

    /// A dynamic unit box with a body.
    Rigidbody& crate(const std::string& name, Vector3 position, bool useGravity = true, int layer = 0) {
        return body(box(name, position, {1, 1, 1}, layer), 1.0f, useGravity);
    }

    BoxCollider& floor(const std::string& name = "Floor", int layer = 0, Vector3 center = {0, -0.5f, 0}) {
        return box(name, center, {20, 1, 20}, layer);
    }
};

/// How many times `fragment` appears in the captured log.
inline int occurrences(const ScopedLogCapture& log, const std::string& fragment) {
    const std::string text = log.text();
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

} // namespace platform::testing
