#pragma once
/// How colliders and rigid bodies find their physics world. Internal to the physics service.

namespace platform {
class Component;
class PhysicsWorld;
} // namespace platform

namespace platform::internal {

/// The engine's PhysicsWorld, or null after one warning per engine (the first component to miss
/// it leaves a marker service behind, so the rest stay quiet).
PhysicsWorld* findPhysicsWorld(Component& component);

} // namespace platform::internal
