#include "platform/physics/internal/TriggerTracker.h"

#include "platform/physics/Collider.h"

#include <algorithm>

namespace platform::internal {

std::vector<TriggerContact> TriggerTracker::update(std::vector<TriggerContact> now) {
    std::vector<TriggerContact> entered;
    std::vector<Key> nowKeys;
    nowKeys.reserve(now.size());
    std::vector<TriggerContact> kept;
    kept.reserve(now.size());
    for (TriggerContact& contact : now) {
        const Key key{contact.trigger.get(), contact.other.get()};
        if (!key.trigger || !key.other) continue;
        // Small lists: a linear look for duplicates within this step keeps the order stable.
        if (std::find(nowKeys.begin(), nowKeys.end(), key) != nowKeys.end()) continue;
        nowKeys.push_back(key);
        // Keys of the previous step are live pointers only: removed colliders were forgotten
        // when they left the world, so an address reused by a new collider cannot match.
        if (!std::binary_search(currentKeys_.begin(), currentKeys_.end(), key)) entered.push_back(contact);
        kept.push_back(std::move(contact));
    }
    current_ = std::move(kept);
    std::sort(nowKeys.begin(), nowKeys.end());
    currentKeys_ = std::move(nowKeys);
    return entered;
}

void TriggerTracker::forget(const Collider& collider) {
    std::erase_if(current_, [&](const TriggerContact& contact) {
        return contact.trigger.get() == &collider || contact.other.get() == &collider;
    });
    std::erase_if(currentKeys_,
                  [&](const Key& key) { return key.trigger == &collider || key.other == &collider; });
}

} // namespace platform::internal
