#pragma once
// A small arena for the navigation tests: a 20 x 20 m floor (top at y = 0) split by a wall
// along x at z = 0, from x = -7 to 7, leaving 3 m gaps at both ends. The south half is open
// ground for groups of agents.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace platform::testing {

inline constexpr float kWallHalfLength = 7.0f;
inline constexpr float kWallHalfThickness = 0.25f;
// Where the mesh ends at the floor's south edge (z = -10): two cells of agent radius and the
// ledge cell come off.
inline constexpr float kSouthEdge = -9.1f;

inline float planarDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline bool insideWall(Vector3 p, float margin) {
    return std::fabs(p.x) < kWallHalfLength + margin && std::fabs(p.z) < kWallHalfThickness + margin;
}

inline int occurrences(std::string_view text, std::string_view fragment) {
    int count = 0;
    for (auto at = text.find(fragment); at != std::string_view::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

class NavigationTest : public ::testing::Test {
protected:
    Engine engine;
    NavigationWorld& world = engine.provide(std::make_unique<NavigationWorld>());
    HeadlessRunner runner{engine};

    static GameObject& addBoxSource(Engine& engine, std::string name, Vector3 position, Vector3 size) {
        GameObject& object = engine.createObject(std::move(name));
        object.transform().setPosition(position);
        object.addComponent<NavMeshSource>().size = size;
        return object;
    }

    static void buildArena(Engine& engine) {
        addBoxSource(engine, "Floor", {0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 20.0f});
        addBoxSource(engine, "Wall", {0.0f, 1.0f, 0.0f}, {2 * kWallHalfLength, 2.0f, 2 * kWallHalfThickness});
    }

    void bakeArena() {
        buildArena(engine);
        ASSERT_TRUE(world.bakeFromSources());
    }

    NavMeshAgent& addAgent(Vector3 position, std::string name = "Agent") {
        GameObject& object = engine.createObject(std::move(name));
        object.transform().setPosition(position);
        return object.addComponent<NavMeshAgent>();
    }

    void runFor(double seconds) { runner.runFor(seconds); }

    /// Steps until `done` holds or `seconds` pass; true when it held.
    template <class Done>
    bool runUntil(double seconds, Done done) {
        const int frames = static_cast<int>(seconds / runner.frameSeconds());
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            runner.step();
        }
        return done();
    }
};

} // namespace platform::testing
