#pragma once
/// Sound clips made once per run and shared. The content synthesises some thirty clips for every
/// level (shots, clicks, reloads, cries); asked through the cache, each is made the first time a
/// level needs it and handed out again to every later level, prefab and engine of the run:
///
///     AudioClipPtr shot = ClipCache::shared().get("AK47 shot", [] { return gunshot(...); });
///
/// Clips are read-only and the recipes deterministic, so sharing one between engines (each test
/// builds its own) changes nothing they hear. The key must name the recipe: two recipes under
/// one key get the first one's clip.
///
/// Limits: safe to use from a loading thread beside the main thread. Two threads asking for the
/// same new key at once may both make it; both get the one stored first. A recipe may ask the
/// cache for other clips. Clips stay until `clear`; the game's few dozen take a few megabytes.

#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class ClipCache {
public:
    using Recipe = std::function<AudioClipPtr()>;

    /// The run's cache.
    static ClipCache& shared();

    /// The clip under `key`, made by `recipe` if there is none yet. A recipe giving null is
    /// asked again next time.
    AudioClipPtr get(std::string_view key, const Recipe& recipe);
    bool contains(std::string_view key) const;
    std::size_t size() const;
    /// Forgets every clip; sources playing one keep it alive.
    void clear();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::string, AudioClipPtr, KeyHash, std::equal_to<>> clips_;
};

} // namespace platform
