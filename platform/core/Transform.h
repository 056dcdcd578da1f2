#pragma once
/// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
///
/// World values are composed from the parents on every read, so they are always current; scale
/// composes component by component, which is exact for the uniform scales our scenes use (a
/// rotated parent with a non-uniform scale would shear, which this does not model).
/// Euler angles are in degrees, each read back in [0, 360).
///
/// Following: a service that keeps something in step with transforms (the physics world, with
/// its colliders' bodies) follows them, giving each followed transform a number of its own. A
/// write to a followed transform or to one of its parents (their local values, their parent, the
/// object's layer) then lists the written transform, once, among the engine's written transforms
/// until the follower takes them (Engine::takeWrittenTransforms), so the follower looks at what
/// moved and not at everything. A write where nothing below is followed costs one test. One
/// follower per engine.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 position) {
        localPosition_ = position;
        noteWritten();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion rotation) {
        localRotation_ = rotation.normalized();
        noteWritten();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale) {
        localScale_ = scale;
        noteWritten();
    }
    Vector3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::fromEuler(degrees)); }

    Vector3 position() const;
    void setPosition(Vector3 position);
    Quaternion rotation() const;
    void setRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::fromEuler(degrees)); }
    /// Product of the scales up the hierarchy.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    /// Local to world and back: directions turn only; points also move and scale.
    Vector3 transformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 inverseTransformDirection(Vector3 worldDirection) const;
    Vector3 transformPoint(Vector3 localPoint) const;
    Vector3 inverseTransformPoint(Vector3 worldPoint) const;

    void translate(Vector3 offset, Space relativeTo = Space::Self);
    void rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    /// Turns the forward axis at the point, keeping `worldUp` up as far as possible.
    void lookAt(Vector3 point, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const;
    GameObject* parentObject() const { return parent_; }
    /// Moves this object under `parent` (null: to the scene root). With `worldPositionStays` the
    /// object keeps where it is in the world; otherwise it keeps its local values. Refused when
    /// the new parent is the object itself or one of its descendants.
    bool setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const;
    /// The direct child of that name; "a/b" walks down the path.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    /// Moves every child to the scene root, keeping their world placement.
    void detachChildren();

    // Following (see above).
    /// The follower's number for this transform; 0 while it is not followed.
    std::uint32_t followSlot() const { return followSlot_; }
    void setFollowSlot(std::uint32_t slot);
    /// Followed transforms at or below this one.
    std::uint32_t followedInSubtree() const { return followedBelow_; }

private:
    friend class GameObject;
    friend class Engine;

    explicit Transform(GameObject& owner) : owner_(&owner) {}

    void noteWritten() {
        if (followedBelow_ != 0 && !listedAsWritten_) listAsWritten();
    }
    void listAsWritten();
    /// Adds `delta` to the followed count of this transform and its parents.
    void countFollowed(std::int64_t delta);

    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint32_t followSlot_ = 0;
    std::uint32_t followedBelow_ = 0;
    bool listedAsWritten_ = false;
};

} // namespace platform
