/*
 * Mixes weighted clip offsets and applies them on top of the objects' rest poses. Callers `add`
 * each playing clip and then call `write` once, which sets the transforms and clears the sums for
 * the next frame. Targets are kept per path and shared by all clips, so clips moving the same
 * object add into one sum. Bindings remember, for each clip, which target each of its tracks
 * moves.
 */
#include "platform/animation/PoseWriter.h"

#include "platform/animation/AnimationClip.h"
#include "platform/core/Log.h"

namespace platform {

std::string PoseWriter::Owner::describe() const {
    return std::string(kind) + " on \"" + object.name() + "\"";
}

int PoseWriter::targetIndex(Transform& root, const std::string& path, const AnimationClip& clip,
                            const Owner& owner) {
    // A path that was not found keeps its entry with an empty object, so it is searched for and
    // reported once, then skipped.
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path) return targets_[i].object ? static_cast<int>(i) : -1;
    Target& added = targets_.emplace_back();
    added.path = path;
    Transform* found = path.empty() ? &root : root.find(path);
    if (!found) {
        log::warning(owner.describe() + ": no object \"" + path + "\" below \"" + root.gameObject().name() +
                     "\" for clip \"" + clip.name() + "\"; that part of the clip is skipped");
        return -1;
    }
    added.object = Ref<GameObject>(found->gameObject());
    // The rest pose is read only when a path is first seen. Later clips on that path reuse it
    // instead of taking an already animated pose for the rest.
    added.restPosition = found->localPosition();
    added.restRotation = found->localRotation();
    return static_cast<int>(targets_.size() - 1);
}

const PoseWriter::Binding& PoseWriter::binding(Transform& root, const AnimationClip& clip,
                                               const Owner& owner) {
    const std::vector<AnimationClip::Track>& tracks = clip.tracks();
    // The address alone is not enough, since a new clip may be created where an old one was freed;
    // the serial tells them apart. Equal track counts keep `targets[i]` in range for every track
    // in `add`.
    for (const Binding& known : bindings_)
        if (known.clip == &clip && known.serial == clip.serial() && known.targets.size() == tracks.size())
            return known;
    std::erase_if(bindings_, [&](const Binding& known) { return known.clip == &clip; });
    Binding& made = bindings_.emplace_back();
    made.clip = &clip;
    made.serial = clip.serial();
    made.targets.reserve(tracks.size());
    // `targetIndex` may grow `targets_` but leaves `bindings_` alone, so `made` stays valid
    // through the loop.
    for (const AnimationClip::Track& track : tracks)
        made.targets.push_back(targetIndex(root, track.path, clip, owner));
    return made;
}

void PoseWriter::prepare(Transform& root, const AnimationClip& clip, const Owner& owner) {
    binding(root, clip, owner);
}

void PoseWriter::add(Transform& root, const AnimationClip& clip, float clipTime, float weight,
                     const Owner& owner) {
    const std::vector<AnimationClip::Track>& tracks = clip.tracks();
    const Binding& bound = binding(root, clip, owner);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AnimationClip::Track& track = tracks[i];
        const int index = bound.targets[i];
        if (index < 0) continue;
        Target* moved = &targets_[static_cast<std::size_t>(index)];
        if (!moved->object) continue; // its object is gone since
        if (!track.position.empty()) {
            // Weights below 1 pull towards the rest pose: an offset of 10 at weight 0.6 and one of
            // 20 at 0.4 sum to 14, while the first alone gives 6.
            moved->positionOffset += AnimationClip::sample(track.position, clipTime) * weight;
            moved->positionMoved = true;
        }
        if (!track.rotation.empty()) {
            moved->rotationOffset += AnimationClip::sample(track.rotation, clipTime) * weight;
            moved->rotationMoved = true;
        }
    }
}

void PoseWriter::write() {
    for (Target& t : targets_) {
        if (GameObject* object = t.object.get()) {
            Transform& transform = object->transform();
            // The flag from the previous write allows one more write after the last clip lets go.
            // Its offset is zero, so the object returns to rest; after that the transform is left
            // alone for other code to move.
            if (t.positionMoved || t.positionMovedBefore)
                transform.setLocalPosition(t.restPosition + t.positionOffset);
            if (t.rotationMoved || t.rotationMovedBefore)
                transform.setLocalRotation(t.restRotation * Quaternion::fromEuler(t.rotationOffset));
        }
        t.positionMovedBefore = t.positionMoved;
        t.rotationMovedBefore = t.rotationMoved;
        t.positionMoved = t.rotationMoved = false;
        t.positionOffset = t.rotationOffset = {};
    }
}

// Takes the current local pose as the new rest. Any clip offset still applied at that moment
// becomes part of it.
void PoseWriter::recaptureRest() {
    for (Target& t : targets_)
        if (GameObject* object = t.object.get()) {
            t.restPosition = object->transform().localPosition();
            t.restRotation = object->transform().localRotation();
        }
}

} // namespace platform
