#pragma once
/// Pairs of colliders told not to touch. Few at a time (a grenade and its thrower), so a plain
/// list. Internal to the physics service.

#include "platform/core/Reference.h"

#include <vector>

namespace platform {
class Collider;
}

namespace platform::internal {

class IgnoredColliderPairs {
public:
    /// Adds or removes the pair; returns true when that changed anything.
    bool set(Collider& a, Collider& b, bool ignore);
    /// In either order.
    bool contains(const Collider* a, const Collider* b) const;
    bool empty() const { return pairs_.empty(); }
    /// Drops every pair holding the collider (it is being removed).
    void forget(const Collider& collider);

private:
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    std::vector<Pair> pairs_;
};

} // namespace platform::internal
