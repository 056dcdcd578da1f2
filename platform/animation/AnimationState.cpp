/*
 * Converts a play state's time between seconds and multiples of its clip's length, without
 * clamping: 3 s into a 2 s clip reads 1.5, and setting -0.5 there gives -1 s.
 */
#include "platform/animation/AnimationState.h"

#include "platform/core/Log.h"

#include <cmath>

namespace platform {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::normalizedTime() const {
    const float length = clip_->length();
    return length > 0.0f ? time / length : 0.0f;
}

void AnimationState::setNormalizedTime(float value) {
    if (!std::isfinite(value)) {
        log::warning("animation state \"" + name_ + "\": normalized time " + std::to_string(value) +
                     " refused");
        return;
    }
    time = value * clip_->length();
}

} // namespace platform
