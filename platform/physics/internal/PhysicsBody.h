#pragma once
/// One Bullet collision object and what it stands for: a static collider, a trigger, or the
/// colliders of a Rigidbody's object as one body. Owned by the PhysicsWorld; internal to the
/// physics service.

#include "platform/core/Quaternion.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/physics/ColliderShape.h"

#include <btBulletDynamicsCommon.h>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace platform {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace platform

namespace platform::internal {

enum class Motion : unsigned char { Static, Kinematic, Dynamic };

/// The Rigidbody settings last given to Bullet, to notice changes.
struct AppliedSettings {
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    float step = -1.0f;
    bool useGravity = false;
    bool freezeRotation = false;
    float sleepSpeed = -1.0f;
    Vector3 gravity;
};

class alignas(64) PhysicsBody {
public:
    /// Builds the shape (a compound for several colliders, an empty shape for none) and the Bullet
    /// object at the object's current pose, with the flags of `motion`. Colliders whose shape
    /// holds NaN or infinite numbers are left out of `colliders`.
    PhysicsBody(GameObject& owner, const std::vector<Collider*>& colliders, Rigidbody* rigidbody,
                bool trigger, Motion motion);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    /// True when this solid body, taken out of Bullet, was built from exactly these colliders
    /// (same shapes, same scale of their object) and this Rigidbody, so it may stand for them again.
    bool fits(const std::vector<Collider*>& members, const Rigidbody& body) const;
    /// As newly built for its object's current pose and layer, with `newMotion`: the Bullet
    /// object and shapes are kept, their memory with them. Only while out of Bullet's world.
    void restart(Motion newMotion);
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    static PhysicsBody& of(const btCollisionObject& object) {
        return *static_cast<PhysicsBody*>(object.getUserPointer());
    }

    btCollisionObject& object() { return *object_; }
    const btCollisionObject& object() const { return *object_; }
    /// Null for static colliders and triggers.
    btRigidBody* rigidBody() const { return rigidBody_; }
    /// The collider behind a child of the compound shape (any index for a single shape).
    Collider* colliderAt(int childIndex) const;
    /// A Rigidbody with no solid collider: it moves, but nothing meets it.
    bool isEmpty() const { return colliders.empty(); }
    bool isSolidDynamic() const { return !trigger && motion == Motion::Dynamic; }
    /// Its object has a Rigidbody (a trigger riding on a body counts).
    bool hasRigidbody() const { return motion != Motion::Static; }

    /// Bullet's pose of the body for a pose of its object.
    btTransform bodyPose(Vector3 objectPosition, Quaternion objectRotation) const;
    /// The pose of the object behind Bullet's pose of the body.
    void readObjectPose(Vector3& objectPosition, Quaternion& objectRotation) const;
    /// Puts the body where its object now is and remembers that pose.
    void placeAt(Vector3 objectPosition, Quaternion objectRotation);
    /// Flags, mass and activation of a rigid body for `newMotion`; its velocities end at 0. Only
    /// while the body is out of Bullet's world.
    void configureMotion(Motion newMotion, float mass);
    /// A static collider sleeps in Bullet (no work when nothing touches it). One that is being
    /// moved is flagged kinematic and kept awake meanwhile, so that Bullet wakes the bodies it
    /// runs into; two sleepers would never meet.
    void setStaticAwake(bool awake);
    bool staticAwake() const { return staticAwake_; }

    // Read at every sync, so kept together in the body's first cache line. The raw pointers are
    // safe: a body is removed as soon as one of its components is disabled or removed.
    Transform* transform;
    GameObject* gameObject;
    std::int64_t lastMovedFrame = std::numeric_limits<std::int64_t>::min() / 2;
    // What the world last gave Bullet or read back from it.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int layer = 0; // read at steps only
    // The world's bookkeeping of what to sync (PhysicsWorld.cpp).
    bool queued = false;       // on this sync's list
    bool deferred = false;     // written between full syncs while not a mover
    bool layerQueued = false;  // its object's layer changed between steps
    bool mover = false;        // on the list of movers
    std::size_t moverRank = 0; // its place there

    // What it stands for.
    Ref<GameObject> owner;
    std::vector<Ref<Collider>> colliders;
    Ref<Rigidbody> rigidbody;
    bool trigger;
    Motion motion;
    AppliedSettings applied;
    bool awakeLastStep = false;
    std::size_t index = 0; // place in the world's list of bodies

private:
    std::vector<std::unique_ptr<btCollisionShape>> shapes_; // the children first, the compound last
    std::vector<ColliderShape> builtFrom_;                  // the colliders' shapes, in their order
    std::unique_ptr<btCollisionObject> object_;
    btRigidBody* rigidBody_ = nullptr; // object_ when it is a rigid body
    btTransform offset_;               // the body's frame in its object's frame
    bool offsetIsIdentity_ = true;
    bool staticAwake_ = false;
};

} // namespace platform::internal
