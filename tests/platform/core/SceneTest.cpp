#include "CoreFixture.h"
#include "platform/core/Log.h"

namespace platform::testing {
namespace {

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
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
    GameObject& child = engine.createObject("Banner", &adManager.transform());
    Ref<GameObject> logo(engine.find("Splash Logo"));
    ASSERT_TRUE(logo);

    EXPECT_TRUE(engine.scenes().loadScene("Main Menue"));
    EXPECT_FALSE(logo);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_NE(engine.find("Menu Canvas"), nullptr);
    EXPECT_EQ(engine.find("AdsManager"), &adManager);
    EXPECT_EQ(engine.find("Banner"), &child);

    engine.scenes().loadScene(engine.scenes().activeBuildIndex() + 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_EQ(engine.find("Menu Canvas"), nullptr);
    EXPECT_EQ(engine.find("AdsManager"), &adManager);
}

TEST_F(SceneTest, UnknownScenesAreReportedAndChangeNothing) {
    engine.scenes().loadScene("Level 1");
    ScopedLogCapture log;
    EXPECT_FALSE(engine.scenes().loadScene("Level 99"));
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
    engine.runFrame(1.0 / 60.0);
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
        void update() override {
            engine().scenes().loadScene(engine().scenes().activeSceneName());
            stillThere = engine().scenes().activeSceneName() == "Level 1" && engine().find("FPS Player");
        }
    };
    engine.scenes().loadScene("Level 1");
    Ref<GameObject> firstPlayer(engine.find("FPS Player"));
    auto& restart = engine.createObject("Restart Button").addComponent<Restart>();
    engine.scenes().dontDestroyOnLoad(restart.gameObject()); // so the test can read it afterwards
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
    load->allowSceneActivation = false;
    for (int frame = 0; frame < 5; ++frame) {
        step();
        EXPECT_LE(load->progress(), 0.9f);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(engine.scenes().activeSceneName(), "Main Menue");
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    load->allowSceneActivation = true;
    step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_NE(engine.find("FPS Player"), nullptr);
}

TEST_F(SceneTest, AsyncLoadActivatesOnTheFrameAfterItIsReady) {
    auto load = engine.scenes().loadSceneAsync("Level 1");
    step();
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_NE(engine.scenes().activeSceneName(), "Level 1");
    step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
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
    EXPECT_EQ(take(), (Journal{"player.disable", "player.destroy"}));
    step();
    EXPECT_EQ(kept.frameSteps, 2);
}

} // namespace
} // namespace platform::testing
