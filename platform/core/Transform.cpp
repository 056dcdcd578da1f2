/*
 * Converts between the local values a transform stores and world values, recursing through the
 * parents until an object without one is reached. World writes first bring the value into the
 * parent's frame and then store it as a local one. setParent keeps both ends of the hierarchy
 * link, parent_ and the parent's children_, in step and moves the followedBelow_ counts with the
 * subtree. Those counts decide whether a write is reported: noteWritten calls listAsWritten only
 * while something at or below the transform is followed.
 */
#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace platform {

namespace {
Vector3 scaled(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 divided(Vector3 a, Vector3 b) {
    // A zero scale flattens every local value on that axis to one world value, so the original
    // cannot be recovered; 0 is returned instead of an infinity or NaN. Dividing (6, 5, 4) by (2,
    // 0, 1) gives (3, 0, 4).
    auto safe = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

Transform* Transform::parent() const {
    return parent_ ? &parent_->transform() : nullptr;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent()->transformPoint(localPosition_);
}

void Transform::setPosition(Vector3 position) {
    localPosition_ = parent_ ? parent()->inverseTransformPoint(position) : position;
    noteWritten();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent()->rotation() * localRotation_;
}

void Transform::setRotation(Quaternion rotation) {
    const Quaternion local = parent_ ? parent()->rotation().inverse() * rotation : rotation;
    setLocalRotation(local);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return scaled(parent()->lossyScale(), localScale_);
}

Vector3 Transform::inverseTransformDirection(Vector3 worldDirection) const {
    return rotation().inverse() * worldDirection;
}

Vector3 Transform::transformPoint(Vector3 localPoint) const {
    // Scale, then rotation, then offset; inverseTransformPoint undoes them in reverse. With
    // position (10, 0, 0), no rotation and scale 2, local x 3 becomes world x 16, and (16 - 10) /
    // 2 gives 3 again.
    return position() + rotation() * scaled(lossyScale(), localPoint);
}

Vector3 Transform::inverseTransformPoint(Vector3 worldPoint) const {
    return divided(rotation().inverse() * (worldPoint - position()), lossyScale());
}

void Transform::translate(Vector3 offset, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::fromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vector3 point, Vector3 worldUp) {
    const Vector3 direction = point - position();
    if (direction.sqrMagnitude() == 0.0f) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject* newParentObject = newParent ? newParent->owner_ : nullptr;
    if (newParentObject == parent_) return true;
    // A parent taken from this object's own subtree would close a loop, and the walks up through
    // parent() would never end.
    if (newParent && (newParent == this || newParent->isChildOf(*this))) return false;

    // World values depend on parent_, so they have to be read before the link changes.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    const std::uint32_t followed = followedBelow_;
    if (parent_) {
        // The parents above the old place lose this subtree's followed count and those above the
        // new place gain it; this transform's own count does not change.
        parent_->transform_.countFollowed(-static_cast<std::int64_t>(followed));
        auto& siblings = parent_->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    }
    parent_ = newParentObject;
    owner_->engine().noteHierarchyChange();
    if (parent_) {
        parent_->transform_.children_.push_back(owner_);
        parent_->transform_.countFollowed(followed);
    }
    noteWritten();

    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        localScale_ = parent_ ? divided(worldScale, parent()->lossyScale()) : worldScale;
    }
    owner_->refreshActiveInHierarchy();
    return true;
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_)
        top = top->parent();
    return *top;
}

Transform& Transform::child(std::size_t index) const {
    return children_.at(index)->transform();
}

Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* childObject : children_) {
        if (childObject->removing_ || childObject->name() != first) continue;
        if (slash == std::string_view::npos) return &childObject->transform();
        // A failed descent moves on to the next sibling of the same name: for "a/b" with two
        // children "a", the second is searched when the first has no "b".
        if (Transform* deeper = childObject->transform().find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* up = parent(); up; up = up->parent())
        if (up == &ancestor) return true;
    return false;
}

void Transform::setFollowSlot(std::uint32_t slot) {
    const bool wasFollowed = followSlot_ != 0;
    followSlot_ = slot;
    // Only a change between followed and not followed alters the counts; renumbering from slot 3
    // to 5 leaves them alone.
    if (wasFollowed != (slot != 0)) countFollowed(slot != 0 ? 1 : -1);
}

void Transform::countFollowed(std::int64_t delta) {
    for (Transform* at = this; at; at = at->parent())
        at->followedBelow_ = static_cast<std::uint32_t>(at->followedBelow_ + delta);
}

void Transform::listAsWritten() {
    listedAsWritten_ = true;
    owner_->engine().writtenTransforms_.push_back(this);
}

void Transform::detachChildren() {
    // setParent erases the child from children_, which is what ends this loop.
    while (!children_.empty())
        children_.back()->transform().setParent(nullptr, true);
}

} // namespace platform
