/*
 * Checks the order in which the engine calls services and components, and when objects wake,
 * start, drop out of lookups and are freed. Many tests attach Recorders that write "name.event"
 * strings into a shared journal, advance frames with step() and read the journal with take(),
 * which also empties it, so an expectation covers only what happened since the last take. The
 * others define a small component in the test and read its fields or a Ref afterwards. Much
 * depends on whether a call comes between frames, where removal is carried out at once, or inside
 * one, where it waits.
 */
#include "CoreFixture.h"
#include "platform/core/Log.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// Hooks that write the service steps of the frame into the same journal as the components.
class JournalHooks : public EngineHooks {
public:
    explicit JournalHooks(Journal& journal) : journal_(journal) {}
    void pollInput(Engine&) override { journal_.push_back("input"); }
    void fixedStep(Engine&, float) override { journal_.push_back("physics"); }
    void draw(Engine&) override { journal_.push_back("draw"); }
    void mixAudio(Engine&) override { journal_.push_back("audio"); }

private:
    // A reference, not a copy: the hooks and the components must write into one list for their
    // order to be compared, and that list has to outlive the hooks.
    Journal& journal_;
};

// Launches a delayed call and a sequence from start(), so that their places in the frame appear in
// the journal. Both are named by string, so the names given to invoke and startSequence must match
// the entries in the table.
class Scheduling : public Recorder {
public:
    using Recorder::Recorder;
    const HandlerTable* handlers() const override {
        // Built on the first call and shared by every instance. Being static, it stays valid after
        // the return, so handing out its address is fine.
        static const auto table = HandlerTable::of<Scheduling>({
            {"Later", &Scheduling::Later},
            {"Waits", &Scheduling::Waits},
        });
        return &table;
    }
    void Later() { note("invoked"); }
    Sequence Waits() {
        // Execution leaves the coroutine here and comes back one frame later: started in the first
        // frame, it writes "resumed" in the second.
        co_await waitFrames(1);
        note("resumed");
        engine().destroy(gameObject());
    }

protected:
    void start() override {
        Recorder::start();
        // A delay of zero does not mean a call on the spot. The handler runs later in the same
        // frame, after the updates and before the late steps.
        invoke("Later", 0.0);
        startSequence("Waits");
    }
};

TEST_F(EngineTest, OneFrameRunsEveryStepInTheWrittenOrder) {
    engine.provide(std::make_unique<JournalHooks>(journal));
    // Matches the fixed step to the frame length, so each of the two frames below holds exactly
    // one physics step.
    engine.time().setFixedDeltaTime(1.0f / 60.0f);
    GameObject& object = engine.createObject("Probe");
    object.addComponent<Scheduling>(journal, "p");
    EXPECT_THAT(take(), ElementsAre("p.awake", "p.enable"));

    step(); // the first frame: the fixed step comes before start, as the frame order says
    // There is no "p.fixed" yet, because the component has not started when the fixed step comes
    // round. The physics hook runs regardless.
    EXPECT_THAT(take(), ElementsAre("input", "physics", "p.start", "p.update", "p.invoked", "p.late", "draw",
                                    "audio"));

    step(); // the sequence resumes and removes the object, which goes after the late steps
    EXPECT_THAT(take(), ElementsAre("input", "p.fixed", "physics", "p.update", "p.resumed", "p.late",
                                    "p.disable", "p.destroy", "draw", "audio"));
}

TEST_F(EngineTest, StartRunsOnceBeforeTheFirstFrameStepEvenForLateComers) {
    class Spawner : public Recorder {
    public:
        using Recorder::Recorder;
        Journal* sink = nullptr;

    protected:
        void update() override {
            // The base goes first: it raises frameSteps, which makes the test below true on the
            // first update alone, and it writes "s.update" before the new object wakes.
            Recorder::update();
            if (frameSteps == 1) engine().createObject("Late").addComponent<Recorder>(*sink, "late");
        }
    };
    engine.time().setFixedDeltaTime(10.0f); // no fixed steps in this journal
    auto& spawner = engine.createObject("Spawner").addComponent<Spawner>(journal, "s");
    // The component is already awake by now, but the sink is first read in update(), so setting it
    // before the first step is early enough.
    spawner.sink = &journal;
    step();
    // The newcomer wakes inside addComponent, in the middle of the spawner's update, but gets
    // neither start nor a late step in that frame.
    EXPECT_THAT(take(), ElementsAre("s.awake", "s.enable", "s.start", "s.update", "late.awake", "late.enable",
                                    "s.late"));
    step(2);
    // Its start opens the next frame, ahead of the spawner's update, and is not repeated in the
    // frame after that.
    EXPECT_THAT(take(), ElementsAre("late.start", "s.update", "late.update", "s.late", "late.late",
                                    "s.update", "late.update", "s.late", "late.late"));
}

TEST_F(EngineTest, DisabledComponentStartsOnlyWhenFirstEnabled) {
    auto& recorder = engine.createObject("Probe").addComponent<Recorder>(journal, "p");
    // Awake and enable have already run inside addComponent, so this adds only "p.disable". The
    // start is not used up while the component is off.
    recorder.setEnabled(false);
    step(3);
    EXPECT_THAT(take(), ElementsAre("p.awake", "p.enable", "p.disable"));
    recorder.setEnabled(true);
    step();
    // Enabling again brings a second enable but no second awake; start comes with the next frame.
    EXPECT_THAT(take(), ElementsAre("p.enable", "p.start", "p.update", "p.late"));
}

TEST_F(EngineTest, InactiveObjectsGetNoStepsAndWakeOnFirstActivation) {
    GameObject& parent = engine.createObject("Parent");
    parent.setActive(false);
    // The child is active in itself but has an inactive parent, so the component added to it does
    // not even wake.
    GameObject& child = engine.createObject("Child", &parent.transform());
    auto& recorder = child.addComponent<Recorder>(journal, "c");
    step(5);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    // Activating the parent wakes the child's component at once, with no frame in between. Its
    // start still waits for the next step.
    EXPECT_THAT(take(), ElementsAre("c.awake", "c.enable"));
    step();
    parent.setActive(false);
    EXPECT_THAT(take(), ElementsAre("c.start", "c.update", "c.late", "c.disable"));
    step(2);
    // One frame ran while the object was active. The five frames before and the two after left the
    // counter alone.
    EXPECT_EQ(recorder.frameSteps, 1);
}

// A hidden panel's buttons are found only when asked for with the inactive ones.
TEST_F(EngineTest, FindingComponentsByTypeSkipsInactiveObjectsUnlessAskedNotTo) {
    GameObject& panel = engine.createObject("Panel");
    panel.setActive(false);
    auto& hidden = engine.createObject("Button", &panel.transform()).addComponent<Recorder>(journal, "h");
    auto& shown = engine.createObject("Label").addComponent<Recorder>(journal, "s");
    EXPECT_THAT(engine.findObjectsOfType<Recorder>(), ElementsAre(&shown));
    EXPECT_THAT(engine.findObjectsOfType<Recorder>(true), ElementsAre(&hidden, &shown));
}

TEST_F(EngineTest, BuildScopeLetsTheBuilderSetFieldsBeforeAwake) {
    class Reads : public Component {
    public:
        int hitPoints = 100;
        // A value hitPoints never takes here, so reading it back means that awake has not run yet.
        int seenAtAwake = -1;

    protected:
        void awake() override { seenAtAwake = hitPoints; }
    };
    Reads* built = nullptr;
    {
        // Holds back awake for components made while it lives. The inner braces matter: awake runs
        // when the scope closes, and by then hitPoints is 250.
        Engine::BuildScope build(engine);
        built = &engine.createObject("Zombie").addComponent<Reads>();
        built->hitPoints = 250;
        EXPECT_EQ(built->seenAtAwake, -1);
    }
    EXPECT_EQ(built->seenAtAwake, 250);
    // Outside a build, a component wakes at once, before the caller can set anything.
    auto& direct = engine.createObject("Direct").addComponent<Reads>();
    EXPECT_EQ(direct.seenAtAwake, 100);
}

TEST_F(EngineTest, RemovingAComponentLeavesItsObjectAndSiblings) {
    GameObject& object = engine.createObject("Probe");
    auto& kept = object.addComponent<Recorder>(journal, "kept");
    auto& gone = object.addComponent<Recorder>(journal, "gone");
    Ref<Recorder> goneRef(gone);
    step();
    take();
    engine.runFrame(1.0 / 60.0);
    // Called between frames, so the removal is complete on return and the checks below need no
    // further step.
    engine.destroy(gone);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(object.getComponent<Recorder>(), &kept);
    EXPECT_EQ(object.components().size(), 1u);
    step();
    // Three frames ran in all: a step, the direct runFrame and this last step. Removing the
    // sibling cost the kept component none of them.
    EXPECT_EQ(kept.frameSteps, 3);
}

TEST_F(EngineTest, DelayedRemovalCountsScaledSeconds) {
    GameObject& corpse = engine.createObject("Corpse");
    Ref<GameObject> ref(corpse);
    engine.destroy(corpse, 1.0);
    // Set after the removal was requested, yet it still counts: the delay is measured on the game
    // clock as it advances, not turned into real seconds when destroy is called.
    engine.time().setTimeScale(0.5f);
    runner.runFor(1.9);
    EXPECT_TRUE(ref) << "1.9 s at half speed is under 1 s of game time";
    // Brings the total to 2.1 s of frames, which at half speed is 1.05 s of game time and so past
    // the delay of 1 s.
    runner.runFor(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(EngineTest, ReferencesReadEmptyOnceTheirTargetIsRemoved) {
    GameObject& zombie = engine.createObject("Zombie");
    GameObject& arm = engine.createObject("Arm", &zombie.transform());
    auto& recorder = arm.addComponent<Recorder>(journal, "arm");
    Ref<GameObject> zombieRef(zombie), armRef(arm);
    Ref<Recorder> recorderRef(recorder);
    // A Ref to a derived type converts to a Ref to its base. Both follow the same component, so
    // they must empty together.
    Ref<Component> asBase = recorderRef;

    engine.runFrame(1.0 / 60.0);
    EXPECT_TRUE(zombieRef && armRef && recorderRef && asBase);

    engine.destroy(zombie); // between frames: carried out at once
    EXPECT_FALSE(zombieRef);
    // Only the zombie was named in the call; the arm goes with it as its child, and the recorder
    // goes with the arm.
    EXPECT_FALSE(armRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(recorderRef.get(), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(EngineTest, RemovalDuringAFrameWaitsForTheEndButHidesTheObjectAtOnce) {
    class Remover : public Component {
    public:
        Ref<GameObject> target;
        bool seenAfterRemoval = false;
        // Starts false while the test expects true, so the test also fails if update() never
        // reached the removal.
        bool aliveAfterRemoval = false;

    protected:
        void update() override {
            if (!target) return;
            engine().destroy(*target);
            // Both samples have to be taken inside the same update, since the target is gone once
            // the frame ends. Lookup by name already misses it, while the Ref still holds it.
            seenAfterRemoval = engine().find("Target") != nullptr;
            aliveAfterRemoval = static_cast<bool>(target);
        }
    };
    GameObject& target = engine.createObject("Target");
    auto& remover = engine.createObject("Remover").addComponent<Remover>();
    remover.target = target;
    step();
    EXPECT_FALSE(remover.seenAfterRemoval);
    EXPECT_TRUE(remover.aliveAfterRemoval);
    EXPECT_FALSE(remover.target);
}

TEST_F(EngineTest, InstantiateCopiesFieldsAndChildrenIntoFreshComponents) {
    class Health : public Component {
    public:
        int hitPoints = 100;
        int starts = 0;

    protected:
        void start() override { ++starts; }
    };
    GameObject& original = engine.createObject("Zombie");
    original.setTag("Flesh");
    original.setLayer(13);
    original.transform().setPosition({1, 2, 3});
    auto& health = original.addComponent<Health>();
    health.hitPoints = 40;
    engine.createObject("Head", &original.transform()).addComponent<Health>().hitPoints = 5;
    // Lets both Health components start, so the original's counter is 1 before it is copied.
    step();

    GameObject& copy = engine.instantiate(original, {10, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy.name(), "Zombie");
    EXPECT_EQ(copy.tag(), "Flesh");
    EXPECT_EQ(copy.layer(), 13);
    // The position passed in replaces the original's (1, 2, 3) instead of being added to it.
    EXPECT_EQ(copy.transform().position(), (Vector3{10, 0, 0}));
    Health* copied = copy.getComponent<Health>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &health);
    EXPECT_EQ(copied->hitPoints, 40);
    EXPECT_EQ(copied->starts, 1) << "field values come along, including counters";
    ASSERT_NE(copy.transform().find("Head"), nullptr);
    // 5 differs from both the default 100 and the parent's 40, so it can only have come from the
    // original's own Head.
    EXPECT_EQ(copy.transform().find("Head")->gameObject().getComponent<Health>()->hitPoints, 5);

    copied->hitPoints = 1;
    EXPECT_EQ(health.hitPoints, 40) << "the copy is independent";
    step();
    // The copied counter began at 1, and the copy's own start raises it to 2.
    EXPECT_EQ(copied->starts, 2) << "the copy starts on its own";
    EXPECT_EQ(engine.findAllWithTag("Flesh").size(), 2u);
}

TEST_F(EngineTest, PrefabFunctionsBuildBeforeWaking) {
    class Reads : public Component {
    public:
        float speed = 1.0f;
        float seenAtAwake = 0.0f;

    protected:
        void awake() override { seenAtAwake = speed; }
    };
    // A prefab is a function that builds the object. Waking is held back while it runs, so awake
    // sees the speed of 5 that is set only after addComponent has returned.
    const Prefab zombie = [](Engine& e) -> GameObject& {
        GameObject& root = e.createObject("Zombie");
        root.addComponent<Reads>().speed = 5.0f;
        return root;
    };
    GameObject& made = engine.instantiate(zombie, {0, 0, 4}, Quaternion::angleAxis(90, Vector3::up()));
    EXPECT_EQ(made.getComponent<Reads>()->seenAtAwake, 5.0f);
    // A quarter turn about the up axis swings forward onto +x. The tolerance covers rounding in
    // the quaternion.
    EXPECT_NEAR(made.transform().forward().x, 1.0f, 1e-5f);
}

TEST_F(EngineTest, TagAndNameLookupsFollowChangesOfTagNameActivationAndRemoval) {
    GameObject& a = engine.createObject("A");
    GameObject& b = engine.createObject("B");
    GameObject& c = engine.createObject("C");
    a.setTag("Flesh");
    b.setTag("Flesh");
    EXPECT_EQ(engine.findAllWithTag("Flesh"), (std::vector<GameObject*>{&a, &b}));

    c.setTag("Flesh");
    b.setActive(false);
    // Deactivating b takes it out of the lookup although it keeps its tag.
    EXPECT_EQ(engine.findAllWithTag("Flesh"), (std::vector<GameObject*>{&a, &c}));
    a.setTag("Untagged");
    EXPECT_EQ(engine.findWithTag("Flesh"), &c);
    b.setActive(true);
    // b comes back ahead of c even though it rejoined later: the order follows when the objects
    // were made, not when they were tagged or activated.
    EXPECT_EQ(engine.findAllWithTag("Flesh"), (std::vector<GameObject*>{&b, &c})) << "creation order holds";

    c.setName("A");
    EXPECT_EQ(engine.find("A"), &a) << "the earliest made of two namesakes";
    engine.destroy(a);
    // With a removed, the other object of that name is found. The lookup below misses because c
    // gave up its old name when it was renamed.
    EXPECT_EQ(engine.find("A"), &c);
    EXPECT_EQ(engine.find("C"), nullptr);
    EXPECT_TRUE(engine.findAllWithTag("Water").empty());
}

TEST_F(EngineTest, LayersStayWithin0To31) {
    GameObject& object = engine.createObject("Zombie");
    object.setLayer(13);
    // Opened after the valid call, so a warning found in it can only come from the two bad ones.
    ScopedLogCapture log;
    object.setLayer(32);
    object.setLayer(-1);
    // A bad layer is refused, not clamped: 32 does not become 31, nor -1 become 0, and the last
    // good value stays.
    EXPECT_EQ(object.layer(), 13);
    EXPECT_TRUE(log.contains("outside 0..31", LogLevel::Warning));
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndTheSettableStep) {
    auto& recorder = engine.createObject("Probe").addComponent<Recorder>(journal, "p");
    engine.time().setFixedDeltaTime(0.02f);
    step(); // first frame: started after the fixed steps
    const int before = recorder.fixedSteps;
    runner.runFor(1.0);
    // 1 s divided by 0.02 s gives 50 steps. One either way is allowed for the time carried over at
    // the two ends of the run.
    EXPECT_NEAR(recorder.fixedSteps - before, 50, 1);

    engine.time().setTimeScale(0.35f);
    // Game time now advances 0.35 s per second of frames, and 0.35 / 0.007 is again 50.
    engine.time().setFixedDeltaTime(0.02f * 0.35f); // bullet time keeps the step count per second
    const int slowed = recorder.fixedSteps;
    runner.runFor(1.0);
    // Up to one old step of 0.02 s may be left over, which is worth almost three of the new 0.007
    // s steps; hence the wider margin.
    EXPECT_NEAR(recorder.fixedSteps - slowed, 50, 3) << "the time left over from the longer step adds a few";

    engine.time().setTimeScale(0.0f);
    const int frozen = recorder.fixedSteps;
    runner.runFor(1.0);
    // Frames still run at a time scale of zero, but no game time builds up to pay for a fixed
    // step.
    EXPECT_EQ(recorder.fixedSteps, frozen);
}

TEST_F(EngineTest, MessagesGoToEveryComponentAndUpwardsWithoutNeedingAReceiver) {
    class Receiver : public Component {
    public:
        std::vector<std::string> got;
        const HandlerTable* handlers() const override {
            static const auto table = HandlerTable::of<Receiver>({
                {"Die", &Receiver::Die},
                {"ApplyDamage", &Receiver::ApplyDamage},
                {"PickUpItem", &Receiver::PickUpItem},
            });
            return &table;
        }
        void Die() { got.push_back("Die"); }
        void ApplyDamage(float damage) {
            got.push_back("ApplyDamage " + std::to_string(static_cast<int>(damage)));
        }
        // Reads the name straight from the pointer, so whoever sends this message has to pass an
        // object.
        void PickUpItem(GameObject* user) { got.push_back("PickUpItem " + user->name()); }
    };
    GameObject& player = engine.createObject("FPS Player");
    auto& top = player.addComponent<Receiver>();
    GameObject& camera = engine.createObject("Camera", &player.transform());
    auto& first = camera.addComponent<Receiver>();
    auto& second = camera.addComponent<Receiver>();
    // A component without a matching handler sits among the receivers to show that it is passed
    // over.
    camera.addComponent<Recorder>(journal, "no handlers");

    camera.sendMessageUpwards("Die");
    EXPECT_EQ(first.got, (std::vector<std::string>{"Die"}));
    EXPECT_EQ(second.got, (std::vector<std::string>{"Die"}));
    EXPECT_EQ(top.got, (std::vector<std::string>{"Die"}));

    camera.sendMessage("ApplyDamage", 30); // an int reaches a float handler
    EXPECT_EQ(first.got.back(), "ApplyDamage 30");
    camera.sendMessage("PickUpItem", &player);
    EXPECT_EQ(second.got.back(), "PickUpItem FPS Player");
    EXPECT_EQ(top.got.size(), 1u) << "sendMessage stays on the object";

    // A name that nobody answers is no error, and the calls that follow work as before.
    camera.sendMessage("NobodyHasThis");
    ScopedLogCapture log;
    camera.sendMessage("PickUpItem", std::string("not an object"));
    EXPECT_TRUE(log.contains("PickUpItem", LogLevel::Warning));
    // The three entries are Die, ApplyDamage and the first PickUpItem. An argument of the wrong
    // type gives a warning and the handler is not called.
    EXPECT_EQ(first.got.size(), 3u);

    camera.setActive(false);
    camera.sendMessage("Die");
    EXPECT_EQ(first.got.size(), 3u) << "an inactive object hears nothing";
}

} // namespace
} // namespace platform::testing

namespace platform::testing {
namespace {

TEST_F(EngineTest, RemovalCallbacksMayRemoveMoreObjects) {
    class DropsLoot : public Component {
    public:
        Ref<GameObject> loot;

    protected:
        void onDestroy() override {
            // Runs while the zombie is itself being removed, so one removal is asked for inside
            // another. The loot is no child of the zombie and goes only through this call.
            if (loot) engine().destroy(*loot);
        }
    };
    GameObject& zombie = engine.createObject("Zombie");
    GameObject& loot = engine.createObject("Loot");
    zombie.addComponent<DropsLoot>().loot = loot;
    Ref<GameObject> lootRef(loot);
    engine.destroy(zombie);
    // Both removals are complete when the outer destroy returns, the nested one included.
    EXPECT_FALSE(lootRef);
    EXPECT_EQ(engine.objectCount(), 0u);
}

} // namespace
} // namespace platform::testing

namespace platform::testing {
namespace {

// Movement runs before the weapon that reads it, whatever order the prefab made them in.
class Early : public Recorder {
public:
    using Recorder::Recorder;
    // Lower values run earlier, so -100 goes ahead of a plain Recorder, which keeps the default.
    int executionOrder() const override { return -100; }
};

TEST_F(EngineTest, ExecutionOrderComesBeforeCreationOrderInEveryStep) {
    engine.time().setFixedDeltaTime(10.0f);
    GameObject& player = engine.createObject("Player");
    player.addComponent<Recorder>(journal, "weapon");
    player.addComponent<Early>(journal, "movement");
    // Drops the awake and enable entries. Those were written as each component was added, the
    // weapon first, so the execution order has no say in them.
    take();
    step();
    EXPECT_THAT(take(), ElementsAre("movement.start", "weapon.start", "movement.update", "weapon.update",
                                    "movement.late", "weapon.late"));
}

TEST_F(EngineTest, AnEarlyComponentMadeDuringAStepJoinsWithoutRepeatingOthers) {
    class SpawnsEarly : public Recorder {
    public:
        using Recorder::Recorder;
        Journal* sink = nullptr;

    protected:
        void update() override {
            Recorder::update();
            if (frameSteps == 1) {
                auto& early = engine().createObject("Early").addComponent<Early>(*sink, "early");
                // Already awake at this point, but removed at the end of this frame, so the name
                // "early" must not turn up in the next one.
                engine().destroy(early.gameObject()); // made and removed in one step
                engine().createObject("Kept").addComponent<Early>(*sink, "kept");
            }
        }
    };
    engine.time().setFixedDeltaTime(10.0f);
    // One plain Recorder is made before the spawner and one after it, so a component skipped or
    // run twice on either side would show in the journal.
    engine.createObject("A").addComponent<Recorder>(journal, "a");
    engine.createObject("B").addComponent<SpawnsEarly>(journal, "b").sink = &journal;
    engine.createObject("C").addComponent<Recorder>(journal, "c");
    step();
    take();
    step();
    // The kept component was made last but sorts ahead of the other three, and each of the four
    // appears exactly once in each step.
    EXPECT_THAT(take(), ElementsAre("kept.start", "kept.update", "a.update", "b.update", "c.update",
                                    "kept.late", "a.late", "b.late", "c.late"));
}

} // namespace
} // namespace platform::testing

namespace platform::testing {
namespace {

TEST_F(EngineTest, ARemovalHoldLetsAHandlerOutsideTheFrameRemoveItsOwnObject) {
    class ClosesItself : public Component {
    public:
        bool finished = false;
        void close() {
            engine().destroy(gameObject());
            // Without a hold, a removal between frames is carried out at once, and this line would
            // read an object that is already freed.
            finished = gameObject().name() == "Panel"; // still safe to touch until the hold closes
        }
    };
    auto& panel = engine.createObject("Panel").addComponent<ClosesItself>();
    Ref<GameObject> ref(panel.gameObject());
    bool finished = false;
    {
        // Puts off removals until the end of this block, much as a running frame does. Lookups
        // lose the object at once, but the Ref stays set.
        Engine::RemovalHold hold(engine);
        panel.close();
        // Copied out while the panel still exists; after the block, the reference to it must not
        // be used.
        finished = panel.finished;
        EXPECT_TRUE(ref);
        EXPECT_EQ(engine.find("Panel"), nullptr);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, AComponentMayRemoveItsOwnObjectWhileWakingBetweenFrames) {
    // A second copy of something that must stay single, in a scene loaded between frames.
    class OnlyOne : public Component {
    protected:
        void awake() override {
            // A component counts itself here, as it can already be found while waking. First sees
            // one and stays; Second sees two and removes its own object.
            if (engine().findObjectsOfType<OnlyOne>().size() > 1) engine().destroy(gameObject());
        }
    };
    engine.scenes().setBuildList({{"Scene", [this](Engine& e) {
                                       e.createObject("Second").addComponent<OnlyOne>();
                                       e.createObject("Sibling").addComponent<Recorder>(journal, "sibling");
                                   }}});
    GameObject& first = engine.createObject("First");
    first.addComponent<OnlyOne>();
    // Without this, First would be cleared by the load and Second would find itself alone and
    // stay.
    engine.scenes().dontDestroyOnLoad(first);
    engine.scenes().loadScene("Scene");
    EXPECT_EQ(engine.find("Second"), nullptr);
    EXPECT_NE(engine.find("First"), nullptr);
    // The scene goes on building after Second has removed itself, so its sibling still wakes as
    // usual.
    EXPECT_THAT(journal, ::testing::ElementsAre("sibling.awake", "sibling.enable"));
}

TEST_F(EngineTest, AMessageBetweenFramesMayRemoveItsReceiverAndItsParent) {
    // A pickup taken between frames removes itself (and the crate it sits on) from its handler;
    // the other receivers still get the message and nothing is read after it is freed.
    class TakenOnUse : public Component {
    public:
        const HandlerTable* handlers() const override {
            static const auto table = HandlerTable::of<TakenOnUse>({{"PickUpItem", &TakenOnUse::PickUpItem}});
            return &table;
        }
        void PickUpItem() {
            GameObject* crate = gameObject().transform().parentObject();
            // Removing the crate takes the pickup along as its child. At the root there is no
            // parent, and the pickup removes just itself.
            engine().destroy(crate ? *crate : gameObject());
        }
    };
    class Counts : public Component {
    public:
        // Points at a counter in the test, because the component itself is freed before the count
        // is checked.
        int* calls = nullptr;
        const HandlerTable* handlers() const override {
            static const auto table = HandlerTable::of<Counts>({{"PickUpItem", &Counts::PickUpItem}});
            return &table;
        }
        void PickUpItem() { ++*calls; }
    };
    int calls = 0;
    GameObject& crate = engine.createObject("Crate");
    GameObject& pickup = engine.createObject("Pickup");
    pickup.transform().setParent(&crate.transform());
    // Added before the counter on the same object, so the removal is already asked for when that
    // counter's turn comes.
    pickup.addComponent<TakenOnUse>();
    pickup.addComponent<Counts>().calls = &calls;
    crate.addComponent<Counts>().calls = &calls;
    Ref<GameObject> ref(crate);

    // Removals wait until the message is delivered. The pickup's two components both get it,
    // making one count, and the crate is then passed over.
    pickup.sendMessageUpwards("PickUpItem");

    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, 1) << "the pickup's own receivers finish; a crate already on its way out hears nothing";
}

} // namespace
} // namespace platform::testing

namespace platform::testing {
namespace {

class BaseInventory : public Component {
public:
    std::vector<std::string> got;
    const HandlerTable* handlers() const override {
        static const auto table = HandlerTable::of<BaseInventory>({
            {"Shared", &BaseInventory::Shared},
            {"BaseOnly", &BaseInventory::BaseOnly},
        });
        return &table;
    }
    void Shared() { got.push_back("base Shared"); }
    void BaseOnly() { got.push_back("base only"); }
};

class GameInventory : public BaseInventory {
public:
    const HandlerTable* handlers() const override {
        // The base table must be fetched by qualified name. A plain handlers() would dispatch back
        // to this function while its static table is still being built.
        static const auto table = HandlerTable::of<GameInventory>(BaseInventory::handlers(),
                                                                  {
                                                                      {"Shared", &GameInventory::GameShared},
                                                                      {"Delay", &GameInventory::Delay},
                                                                  });
        return &table;
    }
    // Messages are matched by the string in the table, not by the method's name, so this method
    // answers "Shared" in place of the base entry.
    void GameShared() { got.push_back("game Shared"); }
    void Delay() { got.push_back("Delay"); }
};

TEST_F(EngineTest, ADerivedTableAnswersItsOwnNamesAndTheBaseClasses) {
    auto& inventory = engine.createObject("Weapons").addComponent<GameInventory>();
    for (const char* name : {"Shared", "BaseOnly", "Delay"})
        inventory.gameObject().sendMessage(name);
    // One entry per message: "Shared" reaches only the derived handler, while "BaseOnly" falls
    // through to the base table.
    EXPECT_EQ(inventory.got, (std::vector<std::string>{"game Shared", "base only", "Delay"}));
}

} // namespace
} // namespace platform::testing
