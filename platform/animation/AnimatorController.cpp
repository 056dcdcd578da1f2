/*
 * Collects the parameters and states that animators read by index. `state` looks its parameter up
 * at once, so a parameter must be added before the states that wait on it. The order of the
 * `state` calls matters too, since animators try states from the front.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Log.h"

#include <cmath>

namespace platform {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::parameter(std::string name, int defaultValue) {
    const int index = parameterIndex(name);
    // Updated in place, so the indexes already stored in states stay valid.
    if (index >= 0)
        parameters_[static_cast<std::size_t>(index)].defaultValue = defaultValue;
    else
        parameters_.push_back({std::move(name), defaultValue});
    return *this;
}

AnimatorController& AnimatorController::state(std::string name, std::string_view parameter, int value,
                                              std::shared_ptr<const AnimationClip> clip,
                                              float transitionDuration, float speed) {
    const int index = parameterIndex(parameter);
    if (index < 0)
        log::warning("animator controller \"" + name_ + "\": state \"" + name +
                     "\" waits on unknown parameter \"" + std::string(parameter) +
                     "\"; it is never entered by a condition");
    // A duration of 0 makes `Animator::enter` switch at once, without a blend.
    if (!std::isfinite(transitionDuration) || transitionDuration < 0.0f) transitionDuration = 0.0f;
    if (!std::isfinite(speed)) speed = 1.0f;
    // An index of -1 is stored as it is; `Animator::holds` treats it as a condition that is never
    // met.
    states_.push_back({std::move(name), index, value, std::move(clip), transitionDuration, speed});
    return *this;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace platform
