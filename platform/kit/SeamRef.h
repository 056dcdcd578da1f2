#pragma once
/// A reference to a game component held through one of the kit's seams (PlayerCharacter,
/// PlayerControls, KitWeapon, ...): the seams are plain interfaces with no lifeline of their own,
/// so `Ref` cannot hold them. A SeamRef keeps the interface pointer beside a Ref to the component
/// that implements it, and reads empty once that component is removed, like a Ref.
///
///     SeamRef<KitWeapon> weapon = object.getComponent<KitWeapon>();
///     if (weapon) weapon->InitializeWeapon();
///
/// Limits: the target must be a Component (every game class behind a seam is); anything else
/// reads empty from the start. Main thread only, like Ref.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

#include <cstddef>

namespace platform {

template <class T>
class SeamRef {
public:
    SeamRef() = default;
    SeamRef(std::nullptr_t) {}
    SeamRef(T* target) : target_(target), component_(dynamic_cast<Component*>(target)) {}

    /// The target, or null once its component has been removed (or was never set).
    T* get() const { return component_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The component behind the interface, or null.
    Component* component() const { return component_.get(); }

    void reset() { *this = SeamRef(); }

    friend bool operator==(const SeamRef& a, const SeamRef& b) { return a.get() == b.get(); }
    friend bool operator==(const SeamRef& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    Ref<Component> component_;
};

/// What a part of a character (a limb, the brain, the body remover) takes for "its" component:
/// the one its field names when that sits on `self` or one of its parents; otherwise the first
/// one found on `self` and up through its parents; otherwise the field as it is. A copy of a
/// zombie keeps its fields pointing at the original's components, so the parents come first for
/// any field that points outside the part's own hierarchy.
template <class I>
I* ownOrParent(const GameObject& self, I* named) {
    if (named)
        if (const auto* component = dynamic_cast<const Component*>(named)) {
            const GameObject& holder = component->gameObject();
            if (&holder == &self || self.transform().isChildOf(holder.transform())) return named;
        }
    if (I* found = self.getComponentInParent<I>()) return found;
    return named;
}

} // namespace platform
