#pragma once
/// How one clip of an Animation component plays: its time, speed, weight, layer and wrap mode.
///
/// `time` counts in seconds and is never clamped or wrapped: a looping clip's time keeps growing
/// past its length, and a clip played backwards from 0 goes below 0. `normalizedTime` is time /
/// length on the same terms (a clip that has played twice over reads 2; one run backwards past
/// its start reads below 0). The pose shown is taken at the time wrapped by the wrap mode.
///
/// `enabled` is true while the clip plays; play and cross-fades set it, stops clear it.
/// Non-finite speeds, times or weights are put back to a safe value with one warning.

#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>

namespace platform {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }

    /// time / length, not clamped; 0 for a zero-length clip.
    float normalizedTime() const;
    /// Sets time = value * length. Non-finite values are refused with a warning.
    void setNormalizedTime(float value);

    /// The wrap mode in force: this state's own, or the clip's when this one is Default.
    WrapMode effectiveWrapMode() const {
        return wrapMode == WrapMode::Default ? clip_->wrapMode() : wrapMode;
    }

    float speed = 1.0f; ///< negative plays backwards
    float time = 0.0f;  ///< seconds, see above
    int layer = 0;
    float weight = 0.0f; ///< share of this clip in the pose; fades move it
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    // A running fade of the weight, set by cross-fades.
    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f; // weight per second
    bool stopWhenFadedOut_ = false;
    bool warnedBadValue_ = false;
};

} // namespace platform
