/*
 * Plays named clips by keeping one state per clip and blending the enabled ones into a pose. Calls
 * such as play, crossFade and stop only change the states; update then advances time and fades and
 * hands the weighted clips to the pose writer. Clips added before start are prepared there, later
 * ones in addClip. Stopping goes through stopState, so a stopped clip starts again from a known
 * state.
 */
#include "platform/animation/Animation.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A clip of a name already in use is assigned over the old state in place, so pointers to that
// state stay valid but see the new clip with fresh settings. A null clip without a name goes under
// the empty clip's own name.
AnimationState& Animation::addClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        log::warning(describe() + ": addClip with no clip" + (name.empty() ? "" : " for \"" + name + "\"") +
                     "; an empty clip stands in");
        clip = std::make_shared<const AnimationClip>();
    }
    if (name.empty()) name = clip->name();
    if (pose_.ready()) pose_.prepare(transform(), *clip, poseOwner());
    for (AnimationState& existing : states_)
        if (existing.name() == name) return existing = AnimationState(std::move(name), std::move(clip));
    return states_.emplace_back(std::move(name), std::move(clip));
}

AnimationState* Animation::state(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* found = find(name, "state")) return *found;
    // Made anew on each miss, so settings written to it do not carry over. All unknown names share
    // this one object, so a reference kept from an earlier miss is reset by the next.
    scratch_ = AnimationState(std::string(name), std::make_shared<const AnimationClip>());
    return scratch_;
}

// The list of reported names is shared by all operations: after a failed play of a name, a failed
// stop of it is silent.
AnimationState* Animation::find(std::string_view name, std::string_view operation) {
    if (AnimationState* found = state(name)) return found;
    if (std::find(reportedNames_.begin(), reportedNames_.end(), name) == reportedNames_.end()) {
        reportedNames_.emplace_back(name);
        log::warning(describe() + ": " + std::string(operation) + " of unknown clip \"" + std::string(name) +
                     "\" ignored");
    }
    return nullptr;
}

// A defaultClip that names no clip gives null; it does not fall back to the first clip.
AnimationState* Animation::defaultState() {
    if (!defaultClip.empty()) return find(defaultClip, "play");
    return states_.empty() ? nullptr : &states_.front();
}

bool Animation::affects(const AnimationState& other, const AnimationState& played, PlayMode mode) {
    return &other != &played && (mode == PlayMode::StopAll || other.layer == played.layer);
}

// The fade is cleared too, or it would resume when the clip is next enabled. Speed and layer are
// kept.
void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0.0f;
    s.time = 0.0f;
    s.fading_ = false;
    s.stopWhenFadedOut_ = false;
}

// The time is left as it is, so a clip already playing carries on. A Once clip with negative speed
// needs its time set first: from 0 it would drop below 0 in the first step and stop.
bool Animation::play(std::string_view name, PlayMode mode) {
    AnimationState* played = find(name, "play");
    if (!played) return false;
    for (AnimationState& other : states_)
        if (affects(other, *played, mode) && other.enabled) stopState(other);
    played->enabled = true;
    played->weight = 1.0f;
    played->fading_ = false;
    played->stopWhenFadedOut_ = false;
    return true;
}

bool Animation::play() {
    AnimationState* played = defaultState();
    return played && play(played->name());
}

bool Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* faded = find(name, "crossFade");
    if (!faded) return false;
    if (!std::isfinite(fadeLength)) {
        log::warning(describe() + ": cross-fade length " + std::to_string(fadeLength) + " for \"" +
                     std::string(name) + "\" is not a duration; playing at once");
        fadeLength = 0.0f;
    }
    if (fadeLength <= 0.0f) return play(name, mode);

    if (!faded->enabled) faded->weight = 0.0f; // a stopped clip fades in from nothing
    faded->enabled = true;
    faded->fading_ = true;
    faded->fadeTarget_ = 1.0f;
    // The rate is set by the distance left, so the fade lasts fadeLength from any weight: from
    // 0.25 over 0.5 seconds it is 1.5 per second. The absolute value covers weights above 1.
    faded->fadeRate_ = std::abs(1.0f - faded->weight) / fadeLength;
    // The clip may have been fading out from an earlier cross-fade.
    faded->stopWhenFadedOut_ = false;
    for (AnimationState& other : states_) {
        if (!affects(other, *faded, mode) || !other.enabled) continue;
        other.fading_ = true;
        other.fadeTarget_ = 0.0f;
        // Scaled to each clip's own weight, so all reach 0 together: 0.8 over 0.5 seconds falls at
        // 1.6 per second.
        other.fadeRate_ = other.weight / fadeLength;
        other.stopWhenFadedOut_ = true;
    }
    return true;
}

void Animation::stop(std::string_view name) {
    if (AnimationState* stopped = find(name, "stop")) stopState(*stopped);
}

void Animation::stop() {
    for (AnimationState& s : states_)
        stopState(s);
}

// Unlike stop, this leaves the weight, any fade and the playing state alone.
void Animation::rewind(std::string_view name) {
    if (AnimationState* rewound = find(name, "rewind")) rewound->time = 0.0f;
}

void Animation::rewind() {
    for (AnimationState& s : states_)
        s.time = 0.0f;
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::start() {
    for (const AnimationState& s : states_)
        pose_.prepare(transform(), s.clip(), poseOwner());
    // From here on addClip prepares each new clip itself, and onEnable may play.
    pose_.markReady();
    if (playAutomatically && !states_.empty()) play();
}

void Animation::onEnable() {
    // The first enable comes before start; start plays then, once the clips are surely in.
    if (pose_.ready() && playAutomatically && !states_.empty()) play();
}

void Animation::advance(AnimationState& s, float deltaTime) {
    // Checked before the step because a NaN time would stay NaN through every later addition. The
    // reset happens each time, the warning once per state. A reset speed of 0 freezes the clip; a
    // reset weight of 0 takes it out of the pose.
    if (!std::isfinite(s.speed) || !std::isfinite(s.time) || !std::isfinite(s.weight)) {
        if (!s.warnedBadValue_)
            log::warning(describe() + ": clip \"" + s.name() +
                         "\" had a non-finite speed, time or weight; reset");
        s.warnedBadValue_ = true;
        if (!std::isfinite(s.speed)) s.speed = 0.0f;
        if (!std::isfinite(s.time)) s.time = 0.0f;
        if (!std::isfinite(s.weight)) s.weight = 0.0f;
    }
    s.time += deltaTime * s.speed;

    if (s.fading_) {
        s.weight = math::moveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * deltaTime);
        // An exact comparison, which relies on moveTowards ending on the target itself.
        if (s.weight == s.fadeTarget_) {
            s.fading_ = false;
            if (s.stopWhenFadedOut_ && s.weight <= 0.0f) {
                stopState(s);
                return;
            }
        }
    }

    // Only Once clips end here; for other modes the time runs on and is wrapped when posing. At
    // length 1, a step from 0.99 to 1.01 stops the clip, and as that zeroes its weight, this
    // frame's pose already leaves it out. A time exactly at the length still plays.
    if (s.effectiveWrapMode() == WrapMode::Once) {
        const bool pastEnd = s.speed > 0.0f && s.time > s.length();
        const bool pastStart = s.speed < 0.0f && s.time < 0.0f;
        if (pastEnd || pastStart) stopState(s);
    }
}

void Animation::update() {
    const float deltaTime = engine().time().deltaTime();
    if (deltaTime > 0.0f)
        for (AnimationState& s : states_)
            if (s.enabled) advance(s, deltaTime);
    // Runs even when the frame time is 0, so weights and times set by the game during a pause
    // still show.
    pose();
}

void Animation::pose() {
    for (const AnimationState& s : states_) {
        // A playing clip at weight 0 adds nothing but keeps its time moving in advance.
        if (!s.enabled || s.weight <= 0.0f) continue;
        pose_.add(transform(), s.clip(), s.clip().wrappedTime(s.time, s.effectiveWrapMode()), s.weight,
                  poseOwner());
    }
    // Comes after the loop so that every contribution is in, and runs even when no clip added one.
    pose_.write();
}

PoseWriter::Owner Animation::poseOwner() const {
    return {"Animation", gameObject()};
}

std::string Animation::describe() const {
    return poseOwner().describe();
}

} // namespace platform
