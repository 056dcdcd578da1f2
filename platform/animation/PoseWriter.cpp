#include "platform/animation/PoseWriter.h"

#include "platform/animation/AnimationClip.h"
#include "platform/core/Log.h"

namespace platform {

std::string PoseWriter::Owner::describe() const {
    return std::string(kind) + " on \"" + object.name() + "\"";
}

PoseWriter::Target* PoseWriter::target(Transform& root, const std::string& path, const AnimationClip& clip,
                                       const Owner& owner) {
    for (Target& known : targets_)
        if (known.path == path) return known.object ? &known : nullptr;
    Target& added = targets_.emplace_back();
    added.path = path;
    Transform* found = path.empty() ? &root : root.find(path);
    if (!found) {
        log::warning(owner.describe() + ": no object \"" + path + "\" below \"" + root.gameObject().name() +
                     "\" for clip \"" + clip.name() + "\"; that part of the clip is skipped");
        return nullptr;
    }
    added.object = Ref<GameObject>(found->gameObject());
    added.restPosition = found->localPosition();
    added.restRotation = found->localRotation();
    return &added;
}

void PoseWriter::prepare(Transform& root, const AnimationClip& clip, const Owner& owner) {
    for (const AnimationClip::Track& track : clip.tracks())
        target(root, track.path, clip, owner);
}

void PoseWriter::add(Transform& root, const AnimationClip& clip, float clipTime, float weight,
                     const Owner& owner) {
    for (const AnimationClip::Track& track : clip.tracks()) {
        Target* moved = target(root, track.path, clip, owner);
        if (!moved) continue;
        if (!track.position.empty()) {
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

void PoseWriter::recaptureRest() {
    for (Target& t : targets_)
        if (GameObject* object = t.object.get()) {
            t.restPosition = object->transform().localPosition();
            t.restRotation = object->transform().localRotation();
        }
}

} // namespace platform
