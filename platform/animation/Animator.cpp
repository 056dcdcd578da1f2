/*
 * Runs a state machine over integer parameters and poses an object from the clips of its states.
 * Each update chooses a state, advances the clip times, adds the outgoing and incoming poses by
 * weight and writes the sum once. Parameter values and playing states are indexes into the
 * controller's lists; `boundTo_` and `enteredFor_` remember which controller they were set up for.
 * Binding happens on first use, so parameters can be set before `start`.
 */
#include "platform/animation/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// `currentState` returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;
} // namespace

// Does nothing while the controller stays the same. Assigning another one discards the values set
// so far. It is const, working on mutable members, because reading a parameter may be what
// triggers it.
void Animator::bind() const {
    if (boundTo_ == controller.get()) return;
    boundTo_ = controller.get();
    values_.clear();
    if (controller)
        for (const AnimatorController::Parameter& p : controller->parameters())
            values_.push_back(p.defaultValue);
}

int Animator::parameterSlot(std::string_view name) const {
    bind();
    const int index = controller ? controller->parameterIndex(name) : -1;
    if (index >= 0) return index;
    // The list of reported names keeps a lookup repeated every frame from logging every frame.
    if (std::find(reportedNames_.begin(), reportedNames_.end(), name) == reportedNames_.end()) {
        reportedNames_.emplace_back(name);
        log::warning(describe() + ": unknown parameter \"" + std::string(name) + "\"" +
                     (controller ? "" : " (no controller)") + "; reads as 0, writes are ignored");
    }
    return -1;
}

void Animator::setInteger(std::string_view name, int value) {
    const int slot = parameterSlot(name);
    if (slot >= 0) values_[static_cast<std::size_t>(slot)] = value;
}

int Animator::getInteger(std::string_view name) const {
    const int slot = parameterSlot(name);
    return slot >= 0 ? values_[static_cast<std::size_t>(slot)] : 0;
}

const std::string& Animator::currentState() const {
    if (!controller || current_.state < 0 || current_.state >= static_cast<int>(controller->states().size()))
        return kNoState;
    return controller->states()[static_cast<std::size_t>(current_.state)].name;
}

bool Animator::holds(int state) const {
    if (state < 0) return false;
    const AnimatorController::State& s = controller->states()[static_cast<std::size_t>(state)];
    return s.parameter >= 0 && values_[static_cast<std::size_t>(s.parameter)] == s.value;
}

int Animator::chooseState() const {
    // The current state is tried first, so it stays while its condition holds even if a state
    // listed earlier matches too. If no condition holds it also stays: with states waiting on 1, 2
    // and 6, setting 4 changes nothing. The result is -1 only when no state is playing and none
    // matches.
    if (holds(current_.state)) return current_.state;
    const int count = static_cast<int>(controller->states().size());
    for (int i = 0; i < count; ++i)
        if (holds(i)) return i;
    return current_.state;
}

void Animator::enter(int state, bool blend) {
    const float duration = controller->states()[static_cast<std::size_t>(state)].transitionDuration;
    // `previous_` is filled only with a positive duration, which keeps the division by
    // `transitionLength_` in `update` valid. The copy takes the clip time along, so the old clip
    // continues from where it was.
    if (blend && duration > 0.0f && current_.state >= 0) {
        previous_ = current_;
        transitionElapsed_ = 0.0f;
        transitionLength_ = duration;
    } else {
        previous_ = {};
    }
    current_ = {state, 0.0f};
}

void Animator::enterInitialState() {
    const int initial = chooseState();
    current_ = {};
    // -1 means no condition holds, so the first listed state is entered. There is nothing to fade
    // from, hence no blend.
    enter(initial >= 0 ? initial : 0, false);
    enteredFor_ = controller.get();
}

void Animator::start() {
    bind();
    if (!controller || controller->states().empty()) return;
    enterInitialState();
    // Binding every clip now captures rest poses before this animator moves anything, and reports
    // missing paths at the start instead of when a state first plays.
    if (Transform* root = poseRoot())
        for (const AnimatorController::State& s : controller->states())
            if (s.clip) pose_.prepare(*root, *s.clip, poseOwner());
}

Transform* Animator::poseRoot() {
    // Track paths are resolved below the pose root, so what was bound for another target no longer
    // applies.
    if (target != poseRootPath_) {
        pose_.forget();
        poseRootPath_ = target;
    }
    if (target.empty()) return &transform();
    if (Transform* found = transform().find(target)) return found;
    // The prefix keeps this entry apart from parameter names, which share the list.
    const std::string key = "target " + target;
    if (std::find(reportedNames_.begin(), reportedNames_.end(), key) == reportedNames_.end()) {
        reportedNames_.push_back(key);
        log::warning(describe() + ": no child \"" + target + "\" to animate; the pose is not applied");
    }
    return nullptr;
}

void Animator::addPose(Transform& root, const Playing& playing, float weight) {
    const AnimationClip* clip = controller->states()[static_cast<std::size_t>(playing.state)].clip.get();
    if (!clip || weight <= 0.0f) return;
    // A state's clip either repeats or holds its last pose: a zombie lies still once it has died.
    const WrapMode wrap = clip->wrapMode() == WrapMode::Loop ? WrapMode::Loop : WrapMode::ClampForever;
    pose_.add(root, *clip, clip->wrappedTime(playing.time, wrap), weight, poseOwner());
}

void Animator::update() {
    if (!controller) return;
    bind();
    if (controller->states().empty()) return;
    if (enteredFor_ != controller.get()) enterInitialState();

    const int wanted = chooseState();
    if (wanted != current_.state) enter(wanted, true);

    // Checked before use, because a NaN added to a clip time would stay there through every later
    // frame.
    if (!std::isfinite(speed)) {
        log::warning(describe() + ": speed " + std::to_string(speed) + " is not a number; using 1");
        speed = 1.0f;
    }
    const float deltaTime = engine().time().deltaTime() * speed;
    const auto stateSpeed = [&](const Playing& p) {
        return controller->states()[static_cast<std::size_t>(p.state)].speed;
    };
    current_.time += deltaTime * stateSpeed(current_);
    if (previous_.state >= 0) {
        previous_.time += deltaTime * stateSpeed(previous_);
        // The absolute value lets a transition finish while a negative speed runs the clips
        // backwards. The animator's speed counts here but the states' speeds do not: at speed 2, a
        // 0.2 s transition takes 0.1 s.
        transitionElapsed_ += std::abs(deltaTime);
        if (transitionElapsed_ >= transitionLength_) previous_ = {};
    }

    Transform* root = poseRoot();
    // The clip times have already advanced, so if the target turns up later the pose continues at
    // the right moment.
    if (!root) return;
    // The two weights add up to 1. With 0.1 s of a 0.25 s transition elapsed, the new clip gets
    // 0.4 and the old one 0.6.
    const float blend = previous_.state >= 0 ? math::clamp01(transitionElapsed_ / transitionLength_) : 1.0f;
    if (previous_.state >= 0) addPose(*root, previous_, 1.0f - blend);
    addPose(*root, current_, blend);
    pose_.write();
}

PoseWriter::Owner Animator::poseOwner() const {
    return {"Animator", gameObject()};
}

std::string Animator::describe() const {
    return poseOwner().describe();
}

} // namespace platform
