#pragma once
/// An animation state machine with integer parameters: the zombies' walk, run, attack, eat and
/// die, chosen by "ZombieParameter" or "Zombie1Animations".
///
/// The states are the shared AnimatorController's. Parameter values belong to each animator and
/// start at the controller's defaults. Its frame step runs after those of the other components,
/// which set the parameters (PoseWriter::kExecutionOrder). There, when the current state's
/// condition no longer holds, it switches to the first state whose condition does, blends the
/// new state's clip in over that state's transition duration (the old clip plays on while it
/// fades), advances the clips by the scaled frame time and poses its target: this object, or
/// the child named by `target`.
///
/// Limits: a switch during a transition drops the clip that was fading out. Unknown parameter
/// names are reported once each; reading one gives 0, setting one does nothing.

#include "platform/animation/AnimatorController.h"
#include "platform/animation/PoseWriter.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    /// Path of the child whose pose the clips drive ("Body", "Body/Hips"); empty: this object.
    std::string target;
    /// Scales the speed of every state.
    float speed = 1.0f;

    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    /// The state playing (the one being entered during a transition); empty before the
    /// component starts or without states.
    const std::string& currentState() const;
    /// Seconds of clip time in the current state.
    float stateTime() const { return current_.time; }
    bool inTransition() const { return previous_.state >= 0; }

    int executionOrder() const override { return PoseWriter::kExecutionOrder; }

protected:
    void start() override;
    void update() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;
    };

    /// Parameter values follow the controller: a new controller starts from its defaults.
    void bind() const;
    int parameterSlot(std::string_view name) const;
    int chooseState() const;
    bool holds(int state) const;
    void enter(int state, bool blend);
    void enterInitialState();
    void addPose(Transform& root, const Playing& playing, float weight);
    Transform* poseRoot();
    PoseWriter::Owner poseOwner() const;
    std::string describe() const;

    mutable const AnimatorController* boundTo_ = nullptr;
    mutable std::vector<int> values_;
    mutable std::vector<std::string> reportedNames_;
    Playing current_;
    Playing previous_;
    float transitionElapsed_ = 0.0f;
    float transitionLength_ = 0.0f;
    const AnimatorController* enteredFor_ = nullptr; // the controller whose states current_ indexes
    std::string poseRootPath_;
    PoseWriter pose_;
};

} // namespace platform
