#pragma once
/// What a ray cast or a sweep met.

#include "platform/core/Vector.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

/// Whether queries meet trigger colliders. They do by default: the use ray has to find pickups,
/// which are triggers.
enum class TriggerHits { Collide, Ignore };

/// One hit of a query. The pointers are for the current step only: keep a Ref to hold on to any
/// of them (the collider may be removed later in the frame).
struct RaycastHit {
    /// Where the ray or the swept shape touched the collider, in world space.
    Vector3 point;
    /// Unit surface normal of the collider at `point`, facing the query.
    Vector3 normal;
    /// How far the query travelled along its direction before the touch (0 for a sweep that
    /// started inside the collider).
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The body the collider belongs to; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The collider's scene object: its layer, tag and components decide what the hit does.
    GameObject* gameObject = nullptr;
};

} // namespace platform
