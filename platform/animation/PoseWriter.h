#pragma once
/// Puts sampled clips onto the objects they move, for the Animation and Animator components.
///
/// Each frame the owner adds every playing clip with its weight; `write` then sets each moved
/// object's local position to rest + the weighted sum of the position offsets, and its local
/// rotation to rest * euler(weighted sum of the rotation offsets). The rest pose of an object is
/// taken the first time a clip names it (the owner prepares its clips when it starts), so it is
/// the pose the scene built.
///
/// Only the channels that some clip moves are written, and only while clips move them plus one
/// frame more, to put the object back at rest when the last clip stops. So while nothing plays,
/// other code may move the object; but while a clip plays the writer owns that channel: put the
/// animation on a pivot object that nothing else moves (a camera kick on a child of the camera
/// that mouse look turns).
///
/// Limits: a track whose object is missing is skipped with one warning. Copies start empty:
/// a copied component must find its own objects, not those of the original.

#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationClip;

class PoseWriter {
public:
    /// Animation and Animator run their frame steps after every other component's (which set
    /// speeds, cross-fades and parameters) and pose there, before the late frame steps, so late
    /// steps (the weapon's roll, a camera following) work on top of the animated pose.
    static constexpr int kExecutionOrder = 10000;

    PoseWriter() = default;
    PoseWriter(const PoseWriter&) {}
    PoseWriter& operator=(const PoseWriter&) {
        forget();
        return *this;
    }

    /// Who poses, named in warnings ("Animator on \"Zombie\""); the name is put together only
    /// when there is something to say, so posing costs no text.
    struct Owner {
        std::string_view kind;
        const GameObject& object;
        std::string describe() const;
    };

    /// Set by the owner when it starts: from then on clips it gains are prepared at once.
    bool ready() const { return ready_; }
    void markReady() { ready_ = true; }

    /// Finds the clip's objects below `root` and notes the rest pose of those not seen yet.
    void prepare(Transform& root, const AnimationClip& clip, const Owner& owner);
    /// Adds the clip's pose at `clipTime` (already wrapped into the clip) with `weight`.
    void add(Transform& root, const AnimationClip& clip, float clipTime, float weight, const Owner& owner);
    /// Writes this frame's pose and clears the sums for the next frame.
    void write();
    /// Takes the current pose of every known object as its new rest pose.
    void recaptureRest();
    /// Forgets every object (for a new root).
    void forget() {
        targets_.clear();
        bindings_.clear();
        ready_ = false;
    }

private:
    struct Target {
        std::string path;
        Ref<GameObject> object;
        Vector3 restPosition{};
        Quaternion restRotation{};
        Vector3 positionOffset{};
        Vector3 rotationOffset{};
        bool positionMoved = false;
        bool rotationMoved = false;
        bool positionMovedBefore = false;
        bool rotationMovedBefore = false;
    };

    /// Where each track of a clip lands among the targets, found once: a horde poses every
    /// zombie every frame, and looking the paths up again each time was most of the cost.
    struct Binding {
        const AnimationClip* clip = nullptr;
        std::uint64_t serial = 0;
        std::vector<int> targets; // by track; -1: the track's object is missing
    };

    int targetIndex(Transform& root, const std::string& path, const AnimationClip& clip, const Owner& owner);
    const Binding& binding(Transform& root, const AnimationClip& clip, const Owner& owner);

    std::vector<Target> targets_;
    std::vector<Binding> bindings_;
    bool ready_ = false;
};

} // namespace platform
