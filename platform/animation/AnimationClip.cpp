/*
 * Builds keyframe clips and evaluates their curves. A Builder fills its own clip through chained
 * calls, where the chosen ease and track stay in force until changed. `make` copies that clip,
 * drops tracks without keys, sorts the rest and stamps a serial, so a Builder can be used again
 * afterwards. For playback, `wrappedTime` maps a running time into the clip and `sample` reads a
 * curve there, relying on the sorted order.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void sortKeys(std::vector<AnimationClip::Key>& keys) {
    // Stable, so keys at equal times keep the order they were added. Two keys at 1 s thus make a
    // jump: the curve runs into the first and leaves from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const AnimationClip::Key& a, const AnimationClip::Key& b) {
        return a.time < b.time;
    });
}

} // namespace

AnimationClip::Builder AnimationClip::build(std::string name, float length) {
    return Builder(std::move(name), length);
}

Vector3 AnimationClip::sample(const std::vector<Key>& keys, float time) {
    if (keys.empty()) return {};
    if (!(time > keys.front().time)) return keys.front().value; // also catches NaN
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave only times strictly between the first and last key, so `next` is
    // neither begin nor end and `next - 1` exists. With keys at 0, 0.04 and 0.2, time 0.12 picks
    // 0.04 and 0.2 and gives u = 0.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& to = *next;
    const Key& from = *(next - 1);
    const float span = to.time - from.time;
    float u = span > 0.0f ? (time - from.time) / span : 1.0f;
    // The arriving key decides the ease. Smooth turns u = 0.25 into about 0.156 and leaves 0, 0.5
    // and 1 unchanged.
    if (to.ease == Ease::Smooth) u = u * u * (3.0f - 2.0f * u);
    return from.value + (to.value - from.value) * u;
}

float AnimationClip::wrappedTime(float time, WrapMode mode) const {
    if (length_ <= 0.0f || !std::isfinite(time)) return 0.0f;
    if (mode == WrapMode::Loop) return math::repeat(time, length_);
    return math::clamp(time, 0.0f, length_);
}

// ---- Builder ----

AnimationClip::Builder::Builder(std::string name, float length) {
    clip_.name_ = std::move(name);
    if (!std::isfinite(length) || length < 0.0f) {
        log::warning("animation clip \"" + clip_.name_ + "\": length " + std::to_string(length) +
                     " is not a duration; using 0");
        length = 0.0f;
    }
    clip_.length_ = length;
    // Track 0 is the object itself and matches the initial `track_`, so keys can be added before
    // `track` is called.
    clip_.tracks_.push_back({});
}

AnimationClip::Builder& AnimationClip::Builder::wrap(WrapMode mode) {
    // Default means "ask the clip", which a clip cannot answer for itself, so it becomes Once.
    clip_.wrapMode_ = mode == WrapMode::Default ? WrapMode::Once : mode;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::linear() {
    ease_ = Ease::Linear;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::smooth() {
    ease_ = Ease::Smooth;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::track(std::string path) {
    auto& tracks = clip_.tracks_;
    // Naming a path again goes back to its track, so a path has one track per clip. The selection
    // is kept as an index because push_back may move the tracks.
    const auto found =
        std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.path == path; });
    if (found != tracks.end()) {
        track_ = static_cast<std::size_t>(found - tracks.begin());
        return *this;
    }
    tracks.push_back({std::move(path), {}, {}});
    track_ = tracks.size() - 1;
    return *this;
}

bool AnimationClip::Builder::acceptKey(float time, Vector3 value, const char* curve) const {
    if (std::isfinite(time) && finite(value)) {
        // Such a key is kept despite the warning: in a 0.2 s clip, a key at 0.3 s still shapes the
        // curve on the way to 0.2 s.
        if (time < 0.0f || time > clip_.length_)
            log::warning("animation clip \"" + clip_.name_ + "\": " + curve + " key at " +
                         std::to_string(time) + " s lies outside the clip's 0.." +
                         std::to_string(clip_.length_) + " s");
        return true;
    }
    log::warning("animation clip \"" + clip_.name_ + "\": " + curve +
                 " key with a non-finite time or value dropped");
    return false;
}

AnimationClip::Builder& AnimationClip::Builder::position(float time, Vector3 offset) {
    if (acceptKey(time, offset, "position")) clip_.tracks_[track_].position.push_back({time, offset, ease_});
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::rotation(float time, Vector3 eulerDegrees) {
    if (acceptKey(time, eulerDegrees, "rotation"))
        clip_.tracks_[track_].rotation.push_back({time, eulerDegrees, ease_});
    return *this;
}

std::shared_ptr<const AnimationClip> AnimationClip::Builder::make() const {
    auto clip = std::make_shared<AnimationClip>(clip_);
    std::erase_if(clip->tracks_, [](const Track& t) { return t.position.empty() && t.rotation.empty(); });
    for (Track& track : clip->tracks_) {
        sortKeys(track.position);
        sortKeys(track.rotation);
    }
    static std::atomic<std::uint64_t> lastSerial{0};
    // Incremented before use, so the first built clip gets 1 and 0 stays free for clips no Builder
    // made.
    clip->serial_ = ++lastSerial;
    return clip;
}

} // namespace platform
