#include "platform/audio/ClipCache.h"

namespace platform {

ClipCache& ClipCache::shared() {
    static ClipCache cache;
    return cache;
}

AudioClipPtr ClipCache::get(std::string_view key, const Recipe& recipe) {
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = clips_.find(key); found != clips_.end()) return found->second;
    }
    // Made outside the lock, so a recipe may ask for other clips and a long one blocks no one.
    AudioClipPtr made = recipe ? recipe() : nullptr;
    if (!made) return nullptr;
    const std::lock_guard lock(mutex_);
    return clips_.try_emplace(std::string(key), std::move(made)).first->second;
}

bool ClipCache::contains(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return clips_.find(key) != clips_.end();
}

std::size_t ClipCache::size() const {
    const std::lock_guard lock(mutex_);
    return clips_.size();
}

void ClipCache::clear() {
    const std::lock_guard lock(mutex_);
    clips_.clear();
}

} // namespace platform
