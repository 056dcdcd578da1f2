#pragma once
/// The states of an animation state machine, as scene data shared by every zombie of a kind.
///
/// A controller lists integer parameters with their defaults, and states. Each state is entered
/// when one parameter equals a value ("ZombieParameter" == 5 enters "Run"), plays a clip that
/// drives the pose (loop clips repeat, the others hold their last pose), and is blended in over
/// its transition duration. The first state listed is the entry state used when no state's
/// condition holds at start.
///
///     auto zombie = std::make_shared<AnimatorController>("Zombie");
///     zombie->parameter("ZombieParameter", 1)
///            .state("Idle", "ZombieParameter", 1, idleClip)
///            .state("Walk", "ZombieParameter", 2, walkClip, 0.2f)
///            .state("Die", "ZombieParameter", 6, dieClip, 0.1f);
///
/// Limits: conditions are integer equality on one parameter; states are tried in the order
/// listed, the first that holds wins. No exit times, no triggers, no blend trees.

#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int defaultValue = 0;
    };
    struct State {
        std::string name;
        int parameter = -1; ///< index into parameters(); -1: never entered by a condition
        int value = 0;
        std::shared_ptr<const AnimationClip> clip; ///< may be null: the state moves nothing
        float transitionDuration = 0.25f;          ///< seconds of scaled time to blend this state in
        float speed = 1.0f;
    };

    explicit AnimatorController(std::string name = {});

    /// Adds a parameter; a second one of the same name only changes the default.
    AnimatorController& parameter(std::string name, int defaultValue = 0);
    /// Adds a state entered when `parameter` equals `value`. An unknown parameter is reported
    /// and the state can then only be the entry state. Negative or non-finite durations are 0.
    AnimatorController& state(std::string name, std::string_view parameter, int value,
                              std::shared_ptr<const AnimationClip> clip, float transitionDuration = 0.25f,
                              float speed = 1.0f);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    /// -1 when there is none by that name.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
};

} // namespace platform
