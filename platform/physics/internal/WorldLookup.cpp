#include "platform/physics/internal/WorldLookup.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <memory>

namespace platform::internal {

namespace {
// Registered with an engine that has no physics world once its absence has been reported.
struct MissingPhysicsWorldNoted {};
} // namespace

PhysicsWorld* findPhysicsWorld(Component& component) {
    Engine& engine = component.engine();
    if (PhysicsWorld* world = engine.service<PhysicsWorld>()) return world;
    if (!engine.service<MissingPhysicsWorldNoted>()) {
        engine.provide(std::make_unique<MissingPhysicsWorldNoted>());
        log::warning("physics: no PhysicsWorld service in this engine; colliders and rigid bodies on \"" +
                     component.gameObject().name() + "\" and the rest do nothing");
    }
    return nullptr;
}

} // namespace platform::internal
