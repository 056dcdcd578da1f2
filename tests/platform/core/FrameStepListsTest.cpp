// The engine calls only the frame steps a class declares, and looks for starts only when a
// component joins or is enabled. Neither may change what runs, or in which order.

#include "CoreFixture.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

class UpdateOnly : public Component {
protected:
    void update() override {}
};
class LateFromItsBase : public UpdateOnly {
protected:
    void lateUpdate() override {}
};
class InheritsBoth : public LateFromItsBase {};
class PrivateFixed : public Component {
    void fixedUpdate() override {}
};
class Sealed final : public Component {};

static_assert(frameStepsOf<Component>() == 0);
static_assert(frameStepsOf<UpdateOnly>() == kUpdateStep);
static_assert(frameStepsOf<LateFromItsBase>() == (kUpdateStep | kLateUpdateStep));
static_assert(frameStepsOf<InheritsBoth>() == (kUpdateStep | kLateUpdateStep));
static_assert((frameStepsOf<PrivateFixed>() & kFixedUpdateStep) != 0, "a private step still runs");
static_assert(frameStepsOf<Sealed>() == kAllFrameSteps);

// Declares its steps private, as a class may: they run all the same.
class PrivateSteps : public Component {
public:
    PrivateSteps(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

private:
    void fixedUpdate() override { journal_->push_back(label_ + ".fixed"); }
    void update() override { journal_->push_back(label_ + ".update"); }
    Journal* journal_;
    std::string label_;
};

// Only the late step of its own, the frame step from the class it derives from.
class LateRecorder : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void lateUpdate() override {
        Recorder::lateUpdate();
        note("own late");
    }
};

TEST_F(EngineTest, EveryDeclaredStepRunsForOriginalsAndCopiesWhateverTheClassShape) {
    engine.time().setFixedDeltaTime(1.0f / 60.0f);
    GameObject& object = engine.createObject("Probe");
    object.addComponent<PrivateSteps>(journal, "private");
    object.addComponent<LateRecorder>(journal, "late");
    object.addComponent<UpdateOnly>();
    step();
    engine.instantiate(object);
    take();
    step();
    EXPECT_THAT(take(), ElementsAre("private.fixed", "late.fixed", "late.start", "private.update",
                                    "late.update", "private.update", "late.update", "late.late",
                                    "late.own late", "late.late", "late.own late"));
}

class Early : public Recorder {
public:
    using Recorder::Recorder;
    int executionOrder() const override { return -10; }
};
class Late : public Recorder {
public:
    using Recorder::Recorder;
    int executionOrder() const override { return 10; }
};
// Its start switches on two objects that were waiting for it.
class Opener : public Recorder {
public:
    using Recorder::Recorder;
    GameObject* first = nullptr;
    GameObject* second = nullptr;

protected:
    void start() override {
        Recorder::start();
        first->setActive(true);
        second->setActive(true);
    }
};

TEST_F(EngineTest, AComponentSwitchedOnByAStartStartsInThatPassOnlyIfItsTurnIsStillToCome) {
    engine.time().setFixedDeltaTime(10.0f); // no fixed steps in this journal
    GameObject& before = engine.createObject("Before");
    before.addComponent<Early>(journal, "before");
    before.setActive(false);
    GameObject& after = engine.createObject("After");
    after.addComponent<Late>(journal, "after");
    after.setActive(false);
    step(3); // waiting, looked at by no frame
    Opener& opener = engine.createObject("Opener").addComponent<Opener>(journal, "opener");
    opener.first = &before;
    opener.second = &after;
    take();

    step();
    EXPECT_THAT(take(), ElementsAre("opener.start", "before.enable", "after.enable", "after.start",
                                    "opener.update", "after.update", "opener.late", "after.late"));
    step();
    EXPECT_THAT(take(), ElementsAre("before.start", "before.update", "opener.update", "after.update",
                                    "before.late", "opener.late", "after.late"));
}

TEST_F(EngineTest, AComponentWaitingManyFramesStartsOnTheFrameItIsSwitchedOnFromAnyStep) {
    // Switched on from another component's frame step, from a late step, and between frames.
    class Switcher : public Component {
    public:
        Component* inUpdate = nullptr;
        Component* inLate = nullptr;
        int frame = 0;

    protected:
        void update() override {
            if (++frame == 5) inUpdate->setEnabled(true);
        }
        void lateUpdate() override {
            if (frame == 8) inLate->setEnabled(true);
        }
    };
    engine.time().setFixedDeltaTime(10.0f);
    auto& fromUpdate = engine.createObject("A").addComponent<Recorder>(journal, "a");
    auto& fromLate = engine.createObject("B").addComponent<Recorder>(journal, "b");
    auto& between = engine.createObject("C").addComponent<Recorder>(journal, "c");
    for (Recorder* waiting : {&fromUpdate, &fromLate, &between})
        waiting->setEnabled(false);
    Switcher& switcher = engine.createObject("Switcher").addComponent<Switcher>();
    switcher.inUpdate = &fromUpdate;
    switcher.inLate = &fromLate;
    step(4);
    take();

    step(); // frame 5: enabled during the frame steps, it starts with the next frame
    EXPECT_THAT(take(), ElementsAre("a.enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("a.start", "a.update", "a.late"));
    step(2); // frame 8: enabled in a late step
    take();
    step();
    EXPECT_THAT(take(), ElementsAre("b.start", "a.update", "b.update", "a.late", "b.late"));
    between.setEnabled(true);
    step();
    EXPECT_THAT(take(), ElementsAre("c.enable", "c.start", "a.update", "b.update", "c.update", "a.late",
                                    "b.late", "c.late"));
}

} // namespace
} // namespace platform::testing
