#pragma once
// A prop scene: a fresh engine with every service, stepped at 50 frames a second, with scripted
// controls for the pointer and movement axes and helpers for trigger zones and walkers.

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/input/ScriptedControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/GameServices.h"

#include <gtest/gtest.h>
#include <string>

namespace scene_testing {

using namespace platform;

inline constexpr double kFrame = 0.02;

class SceneTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    ScriptedControls& script = services.script;

    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }

    /// A 2 m trigger zone at the origin.
    GameObject& zone(const std::string& name) {
        GameObject& object = engine.createObject(name);
        BoxCollider& trigger = object.addComponent<BoxCollider>();
        trigger.size = {2, 2, 2};
        trigger.isTrigger = true;
        return object;
    }
    /// A kinematic capsule 5 m west of the zone, with the tag given.
    GameObject& walker(const std::string& name, const std::string& tag) {
        GameObject& object = engine.createObject(name);
        object.setTag(tag);
        object.transform().setPosition({-5, 0, 0});
        CapsuleCollider& capsule = object.addComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        Rigidbody& body = object.addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        return object;
    }
    void walkInto(GameObject& walker) {
        walker.transform().setPosition({0, 0, 0});
        step(2);
    }
    void walkOut(GameObject& walker) {
        walker.transform().setPosition({-5, 0, 0});
        step(2);
    }
};

} // namespace scene_testing
