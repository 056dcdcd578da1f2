#pragma once
/// The base of the collider components: a shape on a scene object that rays, sweeps and rigid
/// bodies meet.
///
/// - A collider joins the physics world when it is enabled on an active object and leaves it when
///   disabled, deactivated or removed. It finds the world through
///   `engine().service<PhysicsWorld>()`; with none it logs one warning per engine and does nothing.
/// - Its layer and tag are those of its scene object. A layer change takes effect at the next
///   physics step (the world re-reads layers there, not before every query).
/// - The object's scale (lossyScale) scales the shape; a change of scale rebuilds it.
/// - With no enabled Rigidbody on its object a collider is static; static colliders may still be
///   moved (doors, lifts, limbs) and the world follows them. With a Rigidbody, all non-trigger
///   colliders of the object form one body (a compound shape when there are several).
/// - A trigger collider is met by queries (unless they ask not to) and reports enters
///   (Component::onTriggerEnter), but nothing bounces off it.
///
/// Limits: the shape fields are read when the collider joins the world; set them before the
/// component wakes (scene builders and prefabs do), or disable and re-enable it after a change.

#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace internal {
class PhysicsBody;
}

class Collider : public Component {
public:
    /// Reports enters instead of blocking.
    bool isTrigger = false;

    Collider() = default;
    /// Copies the fields only; the copy joins the world of its own object when it wakes.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    /// The enabled Rigidbody of this collider's object, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    internal::PhysicsBody* body_ = nullptr; // owned by the world while this collider is in it
};

} // namespace platform
