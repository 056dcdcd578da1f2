#pragma once
/// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
///
/// World values are composed from the parents on every read, so they are always current; scale
/// composes component by component, which is exact for the uniform scales our scenes use (a
/// rotated parent with a non-uniform scale would shear, which this does not model).
/// Euler angles are in degrees, each read back in [0, 360).

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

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
    void setLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion rotation) { localRotation_ = rotation.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale) { localScale_ = scale; }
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

private:
    friend class GameObject;
    friend class Engine;

    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

} // namespace platform
