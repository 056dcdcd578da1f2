// The ad manager's single instance: none where no scene placed one, else the one placed, kept
// across scene loads.

#include "ads/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() {
        AdsManager::ResetInstance();
        engine.scenes().setBuildList({{"Main Menue", [](Engine&) {}}, {"Level 1", [](Engine&) {}}});
        engine.scenes().loadScene("Main Menue");
    }
    ~AdsManagerTest() override { AdsManager::ResetInstance(); }

    Engine engine;
};

TEST_F(AdsManagerTest, NoneWhereNoSceneHoldsOne) {
    EXPECT_EQ(AdsManager::Instance(engine), nullptr);
}

TEST_F(AdsManagerTest, TheOnePlacedIsFoundAndSurvivesSceneLoads) {
    AdsManager* placed = nullptr;
    {
        Engine::BuildScope scope(engine);
        placed = &engine.createObject("Ads").addComponent<AdsManager>();
    }
    ASSERT_EQ(AdsManager::Instance(engine), placed);
    engine.scenes().loadScene("Level 1");
    EXPECT_EQ(AdsManager::Instance(engine), placed);
    EXPECT_NE(engine.find("Ads"), nullptr);
    // Nothing is connected yet: asking for ads is harmless.
    placed->HideBanner();
    placed->ShowInterstitialAd();
}

} // namespace
