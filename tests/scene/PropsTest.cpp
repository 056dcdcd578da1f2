// The follower and the animation tester.

#include "platform/animation/Animator.h"
#include "scene/TargetPos.h"
#include "scene/movement.h"
#include "tests/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// The target is both moved and turned, so a follower that copied the whole transform would fail
// the rotation check.
TEST_F(SceneTest, TheFollowerTakesItsTargetsPositionButNotItsTurn) {
    GameObject& target = engine.createObject("Player");
    GameObject& follower = engine.createObject("Minimap Marker");
    follower.addComponent<TargetPos>().Target = &target;
    target.transform().setPosition({4, 1, -2});
    target.transform().setRotation(Quaternion::angleAxis(45.0f, Vector3::up()));
    step();
    EXPECT_EQ(follower.transform().position(), (Vector3{4, 1, -2}));
    EXPECT_EQ(follower.transform().rotation(), Quaternion::identity());

    engine.destroy(target);
    step(); // a target that is gone leaves the follower where it was
    EXPECT_EQ(follower.transform().position(), (Vector3{4, 1, -2}));
}

TEST_F(SceneTest, TheAnimationButtonsSetTheZombiesParameter) {
    GameObject& zombie = engine.createObject("Zombie");
    Animator& animator = zombie.addComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    // The parameter is declared on the controller before the animator sets or reads it.
    controller->parameter(movement::kParameter);
    animator.controller = controller;
    // No button stands for 7, so reading 0 after the step shows that the component itself reset
    // the parameter.
    animator.setInteger(movement::kParameter, 7);
    movement& tester = zombie.addComponent<movement>();
    step();
    EXPECT_EQ(tester.Zombie1Controller.get(), &animator);
    EXPECT_EQ(animator.getInteger(movement::kParameter), 0);
    // Sends btn1 to btn4 by name and expects the same number back. There is no step in between, so
    // each handler has to act within sendMessage.
    for (int button = 1; button <= 4; ++button) {
        zombie.sendMessage("btn" + std::to_string(button));
        EXPECT_EQ(animator.getInteger(movement::kParameter), button);
    }
}

} // namespace
} // namespace scene_testing
