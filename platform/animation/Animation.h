#pragma once
/// Named clips on one object, played, stopped, rewound and cross-faded by name: the weapons'
/// "Fire", "Reload", "Ready", "RifleSprinting" and the camera's kicks.
///
/// Its frame step runs after the other components' (PoseWriter::kExecutionOrder). It advances
/// every playing clip's time by the scaled frame time times its speed (so time scale 0 freezes
/// clips and fades), runs the fades, and stops Once clips that ran past their end (forwards) or
/// below 0 (backwards). Then it poses the object (and the children the clips name) as the
/// weighted sum of the playing clips' offsets from the rest pose taken when the component
/// started; see PoseWriter for who owns the pose when.
///
/// Layers only decide what a play or a cross-fade stops (StopSameLayer); the pose adds every
/// playing clip by its weight, whatever its layer, so a kick on layer 1 adds to a pose on layer
/// 0. Stopping a clip, by any means, rewinds it to time 0 and sets its weight to 0.
///
/// Unknown clip names are reported once per name and otherwise ignored; `state` answers null
/// for them without a report, so `has`/`state` are the ways to ask.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/PoseWriter.h"
#include "platform/core/Component.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PlayMode {
    StopSameLayer, ///< stop (or fade out) the other clips of the clip's layer
    StopAll,       ///< stop (or fade out) every other clip
};

class Animation : public Component {
public:
    /// The clip played when the component starts, and each time it is enabled again (a weapon
    /// drawn again), if `playAutomatically`; empty means the first clip added.
    std::string defaultClip;
    bool playAutomatically = true;

    /// Adds a clip under its own name, or under `name`; a clip already there by that name is
    /// replaced (and its state starts afresh). A null clip is refused with a warning and an empty
    /// clip takes its place.
    AnimationState& addClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});

    bool has(std::string_view name) const { return state(name) != nullptr; }
    /// The state of the named clip, or null.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    /// The named state; for an unknown name (reported once) a scratch state that moves nothing,
    /// so `animation["Fire"].speed = 2` is safe either way.
    AnimationState& operator[](std::string_view name);
    const std::deque<AnimationState>& states() const { return states_; }

    /// Plays the clip at full weight from its current time, stopping the others that `mode`
    /// names at once. False (with a warning) for an unknown name.
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Plays `defaultClip` (or the first clip).
    bool play();
    /// Fades the clip's weight up to 1 over `fadeLength` seconds of scaled time and the others
    /// that `mode` names down to 0, stopping each as it reaches 0. A fade length of 0 or less (or
    /// not finite) is a play.
    bool crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void stop(std::string_view name);
    void stop();
    /// Sets the clip's time to 0, playing or not.
    void rewind(std::string_view name);
    void rewind();

    bool isPlaying(std::string_view name) const;
    /// True while any clip plays.
    bool isPlaying() const;

    /// Takes the objects' current poses as the rest pose from now on.
    void captureRestPose() { pose_.recaptureRest(); }

    int executionOrder() const override { return PoseWriter::kExecutionOrder; }

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    AnimationState* find(std::string_view name, std::string_view operation);
    AnimationState* defaultState();
    void stopState(AnimationState& state);
    void advance(AnimationState& state, float deltaTime);
    void pose();
    static bool affects(const AnimationState& other, const AnimationState& played, PlayMode mode);
    PoseWriter::Owner poseOwner() const;
    std::string describe() const;

    std::deque<AnimationState> states_; // a deque: states keep their address as clips are added
    std::vector<std::string> reportedNames_;
    AnimationState scratch_{"", std::make_shared<const AnimationClip>()};
    PoseWriter pose_;
};

} // namespace platform
