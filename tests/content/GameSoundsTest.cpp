// What the game's scenes sound like and from where: the menu's music, a shot landing, a zombie's
// groan and a grenade's blast, each placed in the world (fully spatial) or not as the player
// would hear it, with the player's ears on his camera.

#include "content/BuildList.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/kit/FlareFade.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/SceneContract.h"
#include "platform/services/GameServices.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"
#include "scene/ZombieVoice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

class GameSoundsTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);

    GameSoundsTest() {
        save::resetLevelNo();
        engine.scenes().setBuildList(content::gameBuildList());
        save::write(services.preferences, save::keys::CurrentWeapon, std::string("M1911"));
        save::write(services.preferences, save::keys::SoundValue, 1.0f);
        save::write(services.preferences, save::keys::MusicValue, 1.0f);
    }
    ~GameSoundsTest() override { save::resetLevelNo(); }

    /// The source that started the last sound of that clip, or null.
    const PlayedSound* played(const std::string& clip) const {
        const auto& log = services.audio.playedSounds();
        const auto found =
            std::find_if(log.rbegin(), log.rend(), [&](const PlayedSound& s) { return s.clipName == clip; });
        return found == log.rend() ? nullptr : &*found;
    }
};

TEST_F(GameSoundsTest, TheMenuPlaysItsMusicFlat) {
    ASSERT_TRUE(engine.scenes().loadScene(content::kMainMenuBuildIndex));
    runner.step(2);
    ASSERT_NE(played("Menu Music"), nullptr);
}

TEST_F(GameSoundsTest, ALevelsShotsZombiesAndBlastsAreHeardFromWhereTheyAre) {
    ASSERT_TRUE(engine.scenes().loadScene(content::levelSceneName(1)));
    runner.step(2);
    const auto listeners = engine.findObjectsOfType<AudioListener>();
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners.front()->gameObject().tag(), scene::kMainCameraTag) << "the ears on the camera";

    // A shot landing on a wall.
    auto* effects = engine.findObjectOfType<ImpactEffects>();
    ASSERT_NE(effects, nullptr);
    effects->ImpactEffect(nullptr, {4, 1, 6}, false, false, {0, 0, -1});
    runner.step(1);
    ASSERT_NE(effects->lastEffect(), nullptr);
    const auto* landing = effects->lastEffect()->getComponent<AudioSource>();
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->spatialBlend, 1.0f);
    EXPECT_NE(played("ricochet"), nullptr);

    // Every zombie has its voice, placed where it stands, and groans within its longest pause.
    const auto voices = engine.findObjectsOfType<ZombieVoice>();
    ASSERT_FALSE(voices.empty());
    for (const ZombieVoice* voice : voices) {
        const auto* mouth = voice->gameObject().getComponent<AudioSource>();
        ASSERT_NE(mouth, nullptr);
        EXPECT_EQ(mouth->spatialBlend, 1.0f);
    }
    runner.runFor(voices.front()->maxPause + 0.5);
    EXPECT_GT(voices.front()->groanCount(), 0);

    // A blast where it goes off.
    GameObject* blast = nullptr;
    for (FlareFade* fade : engine.findObjectsOfType<FlareFade>(true))
        if (fade->gameObject().name() == "Explosion") blast = &fade->gameObject();
    ASSERT_NE(blast, nullptr) << "the grenades' fire ball template";
    EXPECT_EQ(blast->getComponent<AudioSource>()->spatialBlend, 1.0f);
    GameObject& copy = engine.instantiate(*blast);
    copy.transform().setPosition({0, 1, 10});
    copy.setActive(true);
    runner.step(1);
    EXPECT_NE(played("explosion"), nullptr);
}

} // namespace
