#pragma once
/// Keyframed motion for weapons, the camera and zombies, written in content as curves.
///
/// A clip moves one or more objects by an offset from their rest pose: a local position offset
/// and a rotation offset (Euler degrees, same axes as Transform). Each track names the object it
/// moves by its path below the animated object ("" is the object itself, "LeftArm" a child,
/// "Body/Head" a grandchild). Between two keys the value goes straight (Linear) or eases out of
/// the first key and into the second (Smooth: both ends with zero slope, a smoothstep). Before
/// the first key a curve holds the first key's value, after the last key the last one's.
///
/// Clips are immutable once built and shared by every component that plays them:
///
///     auto fire = AnimationClip::build("Fire", 0.2f).once()
///                     .position(0.00f, {0, 0, 0})
///                     .position(0.04f, {0, 0.01f, -0.05f})
///                     .smooth()
///                     .position(0.20f, {0, 0, 0})
///                     .rotation(0.04f, {-6, 0, 0})
///                     .rotation(0.20f, {0, 0, 0})
///                     .make();
///
/// Limits: rotation offsets are blended as Euler angles, which is exact for turns about one axis
/// and close enough for the small kicks and sways of a first-person view; no scale curves.

#include "platform/core/Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// What a clip does when its time runs past either end.
enum class WrapMode {
    Default,      ///< on a play state: use the clip's own mode
    Once,         ///< stop when the time passes the end (or goes below 0 when playing backwards)
    Loop,         ///< the pose starts over; the time itself keeps counting up (or down)
    ClampForever, ///< keep playing, holding the pose of the end that was passed
};

class AnimationClip {
public:
    enum class Ease { Linear, Smooth };
    struct Key {
        float time = 0.0f;
        Vector3 value{};
        Ease ease = Ease::Linear; ///< how the curve arrives at this key from the previous one
    };
    struct Track {
        std::string path; ///< below the animated object; "" is the object itself
        std::vector<Key> position;
        std::vector<Key> rotation;
    };
    class Builder;

    /// An empty clip of length 0 that moves nothing.
    AnimationClip() = default;

    /// Starts a clip of `length` seconds (negative or non-finite lengths become 0 with a
    /// warning). Its wrap mode is Once unless the builder says otherwise.
    static Builder build(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    /// Only tracks that have keys; their keys sorted by time.
    const std::vector<Track>& tracks() const { return tracks_; }
    /// Tells apart clips made one after another at the same address (0: not made by a Builder;
    /// a copy has its original's).
    std::uint64_t serial() const { return serial_; }

    /// The curve's value at `time` (held before the first and after the last key); zero when
    /// there are no keys.
    static Vector3 sample(const std::vector<Key>& keys, float time);
    /// Where in the clip a play time lands under `mode`: Loop repeats over the length, every
    /// other mode clamps to [0, length]. A zero-length clip always gives 0.
    float wrappedTime(float time, WrapMode mode) const;

private:
    std::string name_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<Track> tracks_;
    std::uint64_t serial_ = 0;
};

/// Collects keys in any order; `make` sorts them and freezes the clip.
class AnimationClip::Builder {
public:
    Builder(std::string name, float length);

    Builder& wrap(WrapMode mode);
    Builder& once() { return wrap(WrapMode::Once); }
    Builder& loop() { return wrap(WrapMode::Loop); }
    Builder& clampForever() { return wrap(WrapMode::ClampForever); }

    /// The ease of the keys added from here on (Linear at first).
    Builder& linear();
    Builder& smooth();

    /// The keys added from here on move the object at `path` below the animated object. The
    /// first keys go to the object itself ("").
    Builder& track(std::string path);

    /// Keys with a non-finite time or value are dropped with a warning.
    Builder& position(float time, Vector3 offset);
    Builder& rotation(float time, Vector3 eulerDegrees);

    std::shared_ptr<const AnimationClip> make() const;
    operator std::shared_ptr<const AnimationClip>() const { return make(); }

private:
    bool acceptKey(float time, Vector3 value, const char* curve) const;

    AnimationClip clip_;
    Ease ease_ = Ease::Linear;
    std::size_t track_ = 0;
};

} // namespace platform
