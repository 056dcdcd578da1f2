#pragma once
/// Which colliders overlap which triggers, step after step, to tell the new entries from the
/// overlaps that go on. Internal to the physics service.

#include "platform/core/Reference.h"

#include <vector>

namespace platform {
class Collider;
}

namespace platform::internal {

struct TriggerContact {
    Ref<Collider> trigger;
    Ref<Collider> other;
};

class TriggerTracker {
public:
    /// Makes `now` the current overlaps and returns those that were not overlapping before, in
    /// the order of `now` (which follows Bullet's deterministic pair order). Duplicates in `now`
    /// count once.
    std::vector<TriggerContact> update(std::vector<TriggerContact> now);
    /// Drops the overlaps of a collider that left the world, so that coming back is an entry.
    void forget(const Collider& collider);
    std::size_t size() const { return current_.size(); }

private:
    struct Key {
        const Collider* trigger;
        const Collider* other;
        friend bool operator<(const Key& a, const Key& b) {
            return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
        }
        friend bool operator==(const Key&, const Key&) = default;
    };

    std::vector<TriggerContact> current_;
    std::vector<Key> currentKeys_; // sorted, for lookups
};

} // namespace platform::internal
