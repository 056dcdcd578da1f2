/*
 * Loads scenes from a build list and checks what the engine can find afterwards and which calls
 * its components received. Outside a frame a plain load takes effect at once; during an update or
 * under a RemovalHold it is put off until the frame or the hold ends. A background load advances
 * one stage per step(), and its objects sleep, hidden from lookups, until the scene activates.
 * SceneTest registers scenes whose single object shows which one is loaded, while AsyncSceneTest
 * uses scenes that write to the journal. The engine, the journal, step() and take() come from the
 * shared fixture.
 */
#include "CoreFixture.h"
#include "platform/core/Log.h"

namespace platform::testing {
namespace {

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        // The position in the list is the build index, so these are 0, 1 and 2, and the names must
        // match the strings the tests load by. Nothing is loaded yet; each test picks its own
        // starting scene.
        engine.scenes().setBuildList({
            {"Splash", [](Engine& e) { e.createObject("Splash Logo"); }},
            {"Main Menue", [](Engine& e) { e.createObject("Menu Canvas").setTag("MainCamera"); }},
            {"Level 1", [](Engine& e) { e.createObject("FPS Player"); }},
        });
    }
};

TEST_F(SceneTest, LoadingByNameOrIndexReplacesTheSceneButKeepsSurvivors) {
    engine.scenes().loadScene(0);
    GameObject& adManager = engine.createObject("AdsManager");
    engine.scenes().dontDestroyOnLoad(adManager);
    // Never marked as a survivor itself: it outlives the load because its parent was marked.
    GameObject& child = engine.createObject("Banner", &adManager.transform());
    // A Ref turns false once its object is destroyed, so it can still be asked after the load,
    // when a plain pointer would dangle.
    Ref<GameObject> logo(engine.find("Splash Logo"));
    ASSERT_TRUE(logo);

    EXPECT_TRUE(engine.scenes().loadScene("Main Menue"));
    EXPECT_FALSE(logo);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_NE(engine.find("Menu Canvas"), nullptr);
    EXPECT_EQ(engine.find("AdsManager"), &adManager);
    EXPECT_EQ(engine.find("Banner"), &child);

    // From index 1 this asks for 2, the last entry.
    engine.scenes().loadScene(engine.scenes().activeBuildIndex() + 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_EQ(engine.find("Menu Canvas"), nullptr);
    EXPECT_EQ(engine.find("AdsManager"), &adManager);
}

TEST_F(SceneTest, UnknownScenesAreReportedAndChangeNothing) {
    engine.scenes().loadScene("Level 1");
    // Opened after the valid load, so it holds only what the refused ones report.
    ScopedLogCapture log;
    EXPECT_FALSE(engine.scenes().loadScene("Level 99"));
    // With three entries the indices run from 0 to 2, so 3 is the first one past the end; -1 below
    // tries the other side.
    EXPECT_FALSE(engine.scenes().loadScene(3));
    EXPECT_EQ(engine.scenes().loadSceneAsync(-1), nullptr);
    EXPECT_TRUE(log.contains("Level 99", LogLevel::Error));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_NE(engine.find("FPS Player"), nullptr);
}

// A level whose map is broken refuses to load, by index, by name, plainly or in the background,
// and the player stays where he was; once the map is mended the same entry loads.
TEST_F(SceneTest, AScenesFailedPrepareStepRefusesTheLoadAndKeepsTheActiveScene) {
    bool mapReadable = false;
    int prepared = 0;
    // Replaces the list from SetUp, so "Level 1" is now index 1. Its third member is the prepare
    // step, and returning false from it refuses the load.
    engine.scenes().setBuildList({
        {"Main Menue", [](Engine& e) { e.createObject("Menu Canvas"); }},
        {"Level 1", [](Engine& e) { e.createObject("FPS Player"); },
         [&] {
             ++prepared;
             return mapReadable;
         }},
    });
    engine.scenes().loadScene("Main Menue");
    ScopedLogCapture log;

    EXPECT_FALSE(engine.scenes().loadScene(1));
    EXPECT_FALSE(engine.scenes().loadScene("Level 1"));
    EXPECT_EQ(engine.scenes().loadSceneAsync(1), nullptr);
    // Runs a frame to show that the refused background load left nothing pending that could still
    // switch scenes.
    engine.runFrame(1.0 / 60.0);
    // One call for each of the three attempts; a refusal is not remembered, which is why the load
    // can succeed later.
    EXPECT_EQ(prepared, 3);
    EXPECT_TRUE(log.contains("Level 1", LogLevel::Error));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    EXPECT_NE(engine.find("Menu Canvas"), nullptr);
    EXPECT_EQ(engine.find("FPS Player"), nullptr);

    mapReadable = true;
    EXPECT_TRUE(engine.scenes().loadScene(1));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_NE(engine.find("FPS Player"), nullptr);
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    class Restart : public Component {
    public:
        bool stillThere = false;

    protected:
        // Asks for a reload and then looks around within the same update: the old scene must still
        // be whole, since other components may yet run in this frame.
        void update() override {
            engine().scenes().loadScene(engine().scenes().activeSceneName());
            stillThere = engine().scenes().activeSceneName() == "Level 1" && engine().find("FPS Player");
        }
    };
    engine.scenes().loadScene("Level 1");
    // The rebuilt player has the same name, so only a Ref to the old one can tell that it was
    // replaced.
    Ref<GameObject> firstPlayer(engine.find("FPS Player"));
    auto& restart = engine.createObject("Restart Button").addComponent<Restart>();
    engine.scenes().dontDestroyOnLoad(restart.gameObject()); // so the test can read it afterwards
    // Exactly one step, because the surviving button would ask for another reload in each further
    // frame.
    step();
    EXPECT_TRUE(restart.stillThere);
    EXPECT_FALSE(firstPlayer);
    EXPECT_NE(engine.find("FPS Player"), nullptr) << "the reloaded scene was built afresh";
}

TEST_F(SceneTest, ALoadAskedForUnderARemovalHoldWaitsForTheHoldToClose) {
    // A bot presses "Home" between frames: the handler loads the menu and still reads its own
    // scene's player afterwards, which must not be gone yet.
    engine.scenes().loadScene("Level 1");
    Ref<GameObject> player(engine.find("FPS Player"));
    {
        Engine::RemovalHold hold(engine);
        // True means that the load was accepted, not that it has happened; the switch comes when
        // hold goes out of scope at the closing brace.
        EXPECT_TRUE(engine.scenes().loadScene("Main Menue"));
        EXPECT_TRUE(player);
        EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    }
    EXPECT_FALSE(player);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    EXPECT_NE(engine.find("Menu Canvas"), nullptr);
}

TEST_F(SceneTest, AsyncProgressStaysAtOrBelowNineTenthsUntilTheSceneActivates) {
    engine.scenes().loadScene("Main Menue");
    auto load = engine.scenes().loadSceneAsync(2);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->progress(), 0.0f);
    // Holds the finished scene back at 0.9. The five frames below are more than the loading itself
    // needs, so they show that it really waits.
    load->allowSceneActivation = false;
    for (int frame = 0; frame < 5; ++frame) {
        step();
        EXPECT_LE(load->progress(), 0.9f);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    load->allowSceneActivation = true;
    // One step is enough, as building and preparing are already done and only the activation is
    // left.
    step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_NE(engine.find("FPS Player"), nullptr);
}

TEST_F(SceneTest, AsyncLoadBuildsThenPreparesThenActivatesOneStepAFrame) {
    engine.scenes().loadScene("Main Menue");
    auto load = engine.scenes().loadSceneAsync("Level 1");
    std::vector<float> progress;
    std::vector<std::string> active;
    for (int frame = 0; frame < 3; ++frame) {
        step();
        progress.push_back(load->progress());
        active.push_back(engine.scenes().activeSceneName());
    }
    // The first step builds the scene (0.45), the second prepares it (0.9) and the third activates
    // it (1.0), which is also when the active name changes.
    EXPECT_THAT(progress, ::testing::ElementsAre(::testing::FloatEq(0.45f), ::testing::FloatEq(0.9f), 1.0f));
    EXPECT_EQ(active, (std::vector<std::string>{"Main Menue", "Main Menue", "Level 1"}));
    EXPECT_TRUE(load->isDone());
}

// A menu with a loading bar, and a level whose objects record what they are told.
class AsyncSceneTest : public SceneTest {
protected:
    // Filled in while the level's builder runs, so that a test can check afterwards what the
    // builder was able to find; a lookup that found nothing leaves its Ref empty.
    Ref<GameObject> levelFoundByBuilder, survivorFoundByBuilder, menuFoundByBuilder;

    // Runs in place of SceneTest's SetUp, so only these two scenes exist here and the level has
    // index 1.
    void SetUp() override {
        engine.scenes().setBuildList({
            {"Main Menue",
             [this](Engine& e) { e.createObject("Menu Canvas").addComponent<Recorder>(journal, "menu"); }},
            {"Level 1",
             [this](Engine& e) {
                 GameObject& player = e.createObject("FPS Player");
                 player.setTag("Player");
                 player.addComponent<Recorder>(journal, "player");
                 // A child of the player, so the journal also shows that a parent is woken before
                 // its child.
                 e.createObject("Zombie", &player.transform()).addComponent<Recorder>(journal, "zombie");
                 levelFoundByBuilder = e.find("FPS Player");
                 survivorFoundByBuilder = e.find("AdsManager");
                 menuFoundByBuilder = e.find("Menu Canvas");
             }},
        });
        engine.scenes().loadScene("Main Menue");
        engine.scenes().dontDestroyOnLoad(engine.createObject("AdsManager"));
        // Lets the menu get through its awake and start calls; take() then empties the journal, so
        // each test sees only what happens after this point.
        step();
        take();
    }

    /// The journal since the last look, without the fixed steps (which come as the time adds up).
    Journal takeFrameCalls() {
        Journal calls = take();
        std::erase_if(calls, [](const std::string& call) { return call.ends_with(".fixed"); });
        return calls;
    }
};

TEST_F(AsyncSceneTest, ALevelBuiltAheadSleepsWhileTheMenuRunsOn) {
    auto load = engine.scenes().loadSceneAsync("Level 1");
    // Two steps bring the load to the point just before activation; a third would switch scenes.
    step(2);
    ASSERT_FALSE(load->isDone());
    EXPECT_EQ(takeFrameCalls(), (Journal{"menu.update", "menu.late", "menu.update", "menu.late"}))
        << "nothing of the level woke or stepped";
    EXPECT_EQ(engine.find("FPS Player"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_TRUE(engine.findAllWithTag("Player").empty());
    // The player and the zombie carry Recorders too, so the count would be 3 if sleeping objects
    // were included.
    EXPECT_EQ(engine.findObjectsOfType<Recorder>().size(), 1u) << "only the menu's";
    EXPECT_NE(engine.find("Menu Canvas"), nullptr);

    EXPECT_TRUE(levelFoundByBuilder) << "the builder sees its own scene";
    EXPECT_TRUE(survivorFoundByBuilder) << "and the survivors of loads";
    EXPECT_FALSE(menuFoundByBuilder) << "but not the scene it replaces";
}

TEST_F(AsyncSceneTest, OnActivationTheMenuGoesAndTheLevelWakesAsAPlainLoadWould) {
    auto load = engine.scenes().loadSceneAsync("Level 1");
    step(3);
    ASSERT_TRUE(load->isDone());
    // In the activating frame the menu still gets its update and late calls before it is removed,
    // and only then does the level wake. The start calls wait for the next frame, as the second
    // check shows.
    EXPECT_EQ(takeFrameCalls(), (Journal{"menu.update", "menu.late", "menu.update", "menu.late",
                                         "menu.update", "menu.late", "menu.disable", "menu.destroy",
                                         "player.awake", "player.enable", "zombie.awake", "zombie.enable"}));
    EXPECT_NE(engine.find("FPS Player"), nullptr);
    EXPECT_NE(engine.find("Zombie"), nullptr);
    EXPECT_EQ(engine.find("Menu Canvas"), nullptr);
    EXPECT_NE(engine.find("AdsManager"), nullptr);
    step();
    EXPECT_EQ(takeFrameCalls(), (Journal{"player.start", "zombie.start", "player.update", "zombie.update",
                                         "player.late", "zombie.late"}));
}

TEST_F(AsyncSceneTest, ASleepingLevelOutlivesAPlainLoadAndStillActivates) {
    auto load = engine.scenes().loadSceneAsync("Level 1");
    step();
    // Comes after the building stage, so the level already exists asleep. The plain load replaces
    // only the active scene, and the two steps that follow finish the background load.
    engine.scenes().loadScene("Main Menue");
    EXPECT_EQ(engine.find("FPS Player"), nullptr);
    step(2);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_NE(engine.find("FPS Player"), nullptr);
    EXPECT_EQ(engine.find("Menu Canvas"), nullptr);
}

TEST_F(SceneTest, SceneObjectsAreToldOfTheirRemovalAndSurvivorsKeepRunning) {
    engine.scenes().loadScene("Level 1");
    engine.find("FPS Player")->addComponent<Recorder>(journal, "player");
    GameObject& survivor = engine.createObject("AdsManager");
    auto& kept = survivor.addComponent<Recorder>(journal, "ads");
    engine.scenes().dontDestroyOnLoad(survivor);
    step();
    take();
    engine.scenes().loadScene("Main Menue");
    // No step is needed in between, because a load outside a frame removes the objects at once.
    // The survivor adds nothing to the journal.
    EXPECT_EQ(take(), (Journal{"player.disable", "player.destroy"}));
    step();
    // One step before the load and one after it: the survivor kept its count and missed no frame.
    EXPECT_EQ(kept.frameSteps, 2);
}

} // namespace
} // namespace platform::testing
