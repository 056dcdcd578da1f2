#pragma once
/// A field that names a transform (a shot origin, a muzzle flash, a light's base) and reads empty
/// once its object is removed, as a Ref does for objects and components. A transform lives inside
/// its scene object, so the reference holds the object.
///
///     TransformRef muzzle = flashObject.transform();
///     if (muzzle) origin = muzzle->position();
///
/// Limits: main thread only, like Ref.

#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/core/Transform.h"

#include <cstddef>

namespace platform {

class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(Transform* transform) : object_(transform ? &transform->gameObject() : nullptr) {}
    TransformRef(Transform& transform) : TransformRef(&transform) {}

    /// The transform, or null once its object has been removed (or was never set).
    Transform* get() const {
        GameObject* object = object_.get();
        return object ? &object->transform() : nullptr;
    }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }
    GameObject* gameObject() const { return object_.get(); }

    void reset() { object_.reset(); }

    friend bool operator==(const TransformRef& a, const TransformRef& b) { return a.get() == b.get(); }
    friend bool operator==(const TransformRef& a, const Transform* b) { return a.get() == b; }

private:
    Ref<GameObject> object_;
};

} // namespace platform
