/*
 * Runs an Animator against small object trees and checks which state it is in and how it poses a
 * named child. A controller holds the shared description: integer parameters with defaults, and
 * states that wait for one value of a parameter, with a clip and a transition length. A test sets
 * an integer, steps the engine in frames of 1/8 s and then reads state and pose, so what it sees
 * is the result of whole frames. The last two tests build controllers of their own to cover
 * missing clips, targets and parameters.
 */
#include "platform/animation/Animator.h"

#include "AnimationFixture.h"
#include "platform/core/Log.h"

namespace platform::testing {
namespace {

// A zombie whose body is a child: each state's clip holds the body at its own height, so the
// height tells which state shows, and a blend of two shows as a height in between.
class ZombieAnimatorTest : public AnimationTest {
protected:
    // A single key gives the same height at every clip time, so a test need not care how long a
    // state has been running.
    static std::shared_ptr<const AnimationClip> pose(const char* name, float height,
                                                     WrapMode wrap = WrapMode::Loop) {
        return AnimationClip::build(name, 1.0f)
            .wrap(wrap)
            .track("Body")
            .position(0.0f, {0, height, 0})
            .make();
    }

    // Must stay declared above animator: members are initialised in declaration order, and
    // addAnimator reads this pointer while the fixture is still being constructed.
    std::shared_ptr<AnimatorController> controller = [] {
        auto made = std::make_shared<AnimatorController>("Zombie");
        made->parameter("ZombieParameter", 1)
            .state("Idle", "ZombieParameter", 1, pose("Idle", 1.0f))
            .state("Walk", "ZombieParameter", 2, pose("Walk", 2.0f), 0.5f)
            .state("Attack", "ZombieParameter", 3, pose("Attack", 3.0f), 0.0f)
            .state("Die", "ZombieParameter", 6, slideDown(), 0.0f);
        return made;
    }();

    // Two keys make the height tell the time as well: the body reaches -1 after 0.5 s, so one
    // frame of 0.125 s moves it by -0.25.
    static std::shared_ptr<const AnimationClip> slideDown() {
        return AnimationClip::build("Die", 0.5f)
            .track("Body")
            .position(0.0f, {0, 0, 0})
            .position(0.5f, {0, -1, 0})
            .make();
    }

    GameObject& zombie = engine.createObject("Zombie");
    GameObject& body = engine.createObject("Body", &zombie.transform());
    Animator& animator = addAnimator(zombie);

    Animator& addAnimator(GameObject& object) {
        Animator& added = object.addComponent<Animator>();
        added.controller = controller;
        return added;
    }
    // Reads the body of the fixture's own zombie; an animator on another object does not show
    // here.
    float height() const { return body.transform().localPosition().y; }
};

TEST_F(ZombieAnimatorTest, StartsInTheStateItsDefaultsChoose) {
    step();
    EXPECT_EQ(animator.getInteger("ZombieParameter"), 1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(height(), 1.0f);
}

TEST_F(ZombieAnimatorTest, IntegerChangesSwitchStatesInTheSameFrame) {
    step();
    // The cases build on one another. Die stands at -0.5 after its two frames; 42 matches no
    // state, so Die runs on for two more and reaches -1 at 0.5 s. Idle is given no transition
    // length, so the default must be over within two frames, 0.25 s, for the height to be exactly
    // 1.
    struct Case {
        int value;
        const char* state;
        float height;
    };
    // Attack and Die have no transition time; values with no state keep the current one.
    for (const Case c :
         {Case{3, "Attack", 3.0f}, Case{6, "Die", -0.5f}, Case{42, "Die", -1.0f}, Case{1, "Idle", 1.0f}}) {
        SCOPED_TRACE(c.value);
        animator.setInteger("ZombieParameter", c.value);
        EXPECT_EQ(animator.getInteger("ZombieParameter"), c.value); // read back at once
        step(2);
        EXPECT_EQ(animator.currentState(), c.state);
        EXPECT_FLOAT_EQ(height(), c.height);
    }
}

TEST_F(ZombieAnimatorTest, TransitionBlendsTheOldClipOutOverItsDuration) {
    step();
    animator.setInteger("ZombieParameter", 2);
    step(2); // a quarter second of the half-second transition
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(animator.inTransition());
    // Halfway from Idle at 1 to Walk at 2: the frame that switches states already counts towards
    // the transition.
    EXPECT_FLOAT_EQ(height(), 1.5f);
    step(2);
    EXPECT_FALSE(animator.inTransition());
    EXPECT_FLOAT_EQ(height(), 2.0f);
}

TEST_F(ZombieAnimatorTest, DeathHoldsItsLastPoseAndTimeScaleZeroFreezes) {
    step();
    animator.setInteger("ZombieParameter", 6);
    step(2);
    EXPECT_FLOAT_EQ(height(), -0.5f);
    engine.time().setTimeScale(0.0f);
    step(5);
    // Two frames of 0.125 s ran before the freeze, and the five frozen ones add nothing.
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.25f);
    engine.time().setTimeScale(1.0f);
    // Another 1.25 s, far beyond the 0.5 s clip.
    step(10);
    EXPECT_FLOAT_EQ(height(), -1.0f); // lies still
}

TEST_F(ZombieAnimatorTest, AnimatorsSharingAControllerKeepTheirOwnValues) {
    GameObject& other = engine.createObject("Zombie (1)");
    // The clip's track is looked up by name under its own animator, so the second zombie needs a
    // Body too.
    engine.createObject("Body", &other.transform());
    Animator& second = addAnimator(other);
    animator.setInteger("ZombieParameter", 3);
    step();
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_EQ(second.currentState(), "Idle");
    EXPECT_EQ(second.getInteger("ZombieParameter"), 1);
}

TEST_F(ZombieAnimatorTest, UnknownParametersAreReportedOnceAndReadAsZero) {
    ScopedLogCapture log;
    step();
    animator.setInteger("Zombie1Animations", 4);
    EXPECT_EQ(animator.getInteger("Zombie1Animations"), 0);
    EXPECT_EQ(animator.getInteger("Zombie1Animations"), 0);
    step();
    EXPECT_EQ(animator.currentState(), "Idle");
    const std::string text = log.text();
    // The first and last position of the name agree when it was logged once, but also when it was
    // not logged at all. The warning check below rules out the second.
    EXPECT_EQ(text.find("Zombie1Animations"), text.rfind("Zombie1Animations"));
    EXPECT_TRUE(log.contains("unknown parameter", LogLevel::Warning));
}

TEST_F(AnimationTest, EntryStateIsTheFirstWhenNoConditionHoldsAndTargetMovesAChild) {
    // The animation tester's zombie: "Zombie1Animations" 0 has no state of its own.
    auto tester = std::make_shared<AnimatorController>("Zombie1");
    tester->parameter("Zombie1Animations", 0)
        .state("Walk", "Zombie1Animations", 1,
               AnimationClip::build("Walk", 1.0f).loop().track("LeftLeg").rotation(0.0f, {30, 0, 0}).make(),
               0.0f)
        .state("Attack", "Zombie1Animations", 4, nullptr, 0.0f);
    GameObject& root = engine.createObject("Zombie1");
    GameObject& model = engine.createObject("Model", &root.transform());
    // The track names just the leg, which is a child of Model, so the lookup has to start at the
    // target and not at the root.
    GameObject& leg = engine.createObject("LeftLeg", &model.transform());
    Animator& animator = root.addComponent<Animator>();
    animator.controller = tester;
    animator.target = "Model";
    step();
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_NEAR(leg.transform().localEulerAngles().x, 30.0f, 1e-3f);

    animator.setInteger("Zombie1Animations", 4); // a state with no clip: the pose is let go
    step();
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_NEAR(Quaternion::angle(leg.transform().localRotation(), Quaternion::identity()), 0.0f, 1e-2f);
}

TEST_F(AnimationTest, AnimatorWithoutControllerOrTargetDoesNothingButReport) {
    ScopedLogCapture log;
    GameObject& object = engine.createObject("Zombie");
    Animator& animator = object.addComponent<Animator>();
    animator.setInteger("ZombieParameter", 2);
    step();
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_TRUE(log.contains("no controller", LogLevel::Warning));

    auto controller = std::make_shared<AnimatorController>("Zombie");
    controller->parameter("ZombieParameter", 1).state("Idle", "ZombieParameter", 1, nullptr);
    // The unknown parameter is reported while the state is being added, before an animator steps
    // with this controller.
    controller->state("Ghost", "NoSuchParameter", 1, nullptr);
    EXPECT_TRUE(log.contains("NoSuchParameter", LogLevel::Warning));
    // A controller given after a step without one is taken up on the next step, and a missing
    // target does not keep the state from being entered.
    animator.controller = controller;
    animator.target = "Missing/Child";
    step();
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(log.contains("Missing/Child", LogLevel::Warning));
}

} // namespace
} // namespace platform::testing
