/*
 * Keeps pairs of colliders by reference and matches them in either order. The two editing methods
 * also sweep out pairs with a null reference, while a lookup only steps over them.
 */
#include "platform/physics/internal/IgnoredColliderPairs.h"

#include "platform/physics/Collider.h"

#include <algorithm>

namespace platform::internal {

bool IgnoredColliderPairs::set(Collider& a, Collider& b, bool ignore) {
    std::erase_if(pairs_, [](const Pair& pair) { return !pair.a || !pair.b; });
    const bool present = contains(&a, &b);
    // A request that matches the present state ends here, so a pair is stored once even when asked
    // for as (a, b) and then (b, a).
    if (ignore == present) return false;
    if (ignore)
        pairs_.push_back({Ref<Collider>(a), Ref<Collider>(b)});
    else
        std::erase_if(pairs_, [&](const Pair& pair) {
            return (pair.a.get() == &a && pair.b.get() == &b) || (pair.a.get() == &b && pair.b.get() == &a);
        });
    return true;
}

bool IgnoredColliderPairs::contains(const Collider* a, const Collider* b) const {
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
        const Collider* first = pair.a.get();
        const Collider* second = pair.b.get();
        // Without the null checks, a null argument could match a pair whose reference is null.
        return first && second && ((first == a && second == b) || (first == b && second == a));
    });
}

void IgnoredColliderPairs::forget(const Collider& collider) {
    std::erase_if(pairs_, [&](const Pair& pair) {
        return !pair.a || !pair.b || pair.a.get() == &collider || pair.b.get() == &collider;
    });
}

} // namespace platform::internal
