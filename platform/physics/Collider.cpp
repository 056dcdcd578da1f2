/*
 * Ties a collider to its physics world: awake looks the world up once, and the later callbacks
 * report to it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/WorldLookup.h"

namespace platform {

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    // The body found may be disabled, which counts as having none.
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::awake() {
    // Has to run before onEnable, which skips joining while this is null.
    world_ = internal::findPhysicsWorld(*this);
}

void Collider::onEnable() {
    if (world_) world_->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (world_) world_->colliderDisabled(*this);
}

void Collider::onDestroy() {
    if (world_) world_->colliderDestroyed(*this);
}

} // namespace platform
