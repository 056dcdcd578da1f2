// The game's twenty levels as the build list loads them: each one loads headless and plays ten
// seconds without a warning, with its rule, countdown, guarded spot, weapon and enemy count as
// the level list promises, its zombies where the shots find them and a navmesh under their feet.

#include "WidgetBindings.h"
#include "content/BuildList.h"
#include "content/LevelBuilder.h"
#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/HudText.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombiesInstatiation.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

// Each test gets its own engine, a runner that advances it by hand and the services a level asks
// for. Saved choices and the build list go in first, then load() brings up a scene and runs one
// frame, startPlay() clears the briefing where there is one, and the lookup helpers read the
// state. Nothing moves between calls to the runner, so a test can inspect a level at an exact
// frame.
class LevelScenesTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is built first and destroyed last and captures what is
    // logged during the engine's whole life. The runner and services are built from the engine and
    // have to follow it.
    ScopedLogCapture logs;
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);

    // The preferences must be written before a scene loads, since the weapon drawn at the start is
    // checked against them.
    LevelScenesTest() {
        save::resetLevelNo();
        engine.scenes().setBuildList(content::gameBuildList());
        // What the menu leaves saved: the AK47 equipped.
        save::write(services.preferences, save::keys::CurrentWeapon, std::string("AK47"));
        save::write(services.preferences, save::keys::MusicValue, 1.0f);
        save::write(services.preferences, save::keys::SoundValue, 1.0f);
        save::write(services.preferences, save::keys::GameSensitivityFinal, 4.0f);
    }
    // The level number is held outside the fixture, so it is reset on both sides of a test to keep
    // one level's value from reaching the next test in the process.
    ~LevelScenesTest() override { save::resetLevelNo(); }

    void load(int level) {
        // A fatal assertion here leaves only this helper; the calling test carries on, which is
        // why callers still check the objects they look up.
        ASSERT_TRUE(engine.scenes().loadScene(content::levelSceneName(level)));
        runner.step(1);
    }

    // Looked up anew on each call, because some tests load many scenes with one fixture and a kept
    // pointer would belong to an earlier scene. Null means that the object or its component is
    // missing.
    FPSPlayer* player() const {
        GameObject* object = engine.find(scene::kPlayerName);
        return object ? object->getComponent<FPSPlayer>() : nullptr;
    }
    ExtraWork* rules() const {
        GameObject* object = engine.findWithTag("ScriptManager");
        return object ? object->getComponent<ExtraWork>() : nullptr;
    }
    std::string enemiesShown() const {
        GameObject* object = engine.findWithTag("TotalEnemies");
        const Text* text = object ? object->getComponent<Text>() : nullptr;
        // The fallback can never equal a number, so a missing label fails the comparison with a
        // readable value.
        return text ? text->text : "(none)";
    }
    /// The briefing's play button, where a level opens on one.
    void startPlay() {
        if (GameObject* play = engine.find("Mission Play")) {
            ASSERT_TRUE(services.ui.click("Mission Play"));
            runner.step(1);
            // The button is read again after the click, so closing the briefing has to hide it,
            // directly or through a parent, and not destroy it.
            EXPECT_FALSE(play->activeInHierarchy());
        }
    }
};

struct LevelPromise {
    int level;
    // The rule number the scene carries, not the scene's own number: level 3 has 0 and level 11
    // has 1.
    int levelNo;
    // Empty means the level shows no clock at all, which is checked differently from a clock with
    // a value.
    std::optional<float> countdown;
    float guardRadius; // 0: nothing to guard
    save::WeaponSlot drawn;
};

// GoogleTest finds this by argument-dependent lookup and prints the level in failures instead of
// the struct's raw bytes.
void PrintTo(const LevelPromise& promise, std::ostream* os) {
    *os << "Level " << promise.level;
}

constexpr auto kAk = save::WeaponSlot::AK47;
constexpr auto kSniper = save::WeaponSlot::Sniper;

// Read {7, 7, 180, 9, kSniper} as scene 7 under rule 7, with 180 seconds on the clock, a guarded
// radius of 9 and the sniper rifle in hand. The three guarded levels, 7, 8 and 10, are also the
// three that draw the sniper.
const LevelPromise kLevels[] = {
    {1, 1, {}, 0, kAk},  {2, 1, {}, 0, kAk},       {3, 0, 150, 0, kAk},     {4, 1, {}, 0, kAk},
    {5, 5, 140, 0, kAk}, {6, 6, {}, 0, kAk},       {7, 7, 180, 9, kSniper}, {8, 8, 170, 9, kSniper},
    {9, 9, 130, 0, kAk}, {10, 10, {}, 4, kSniper}, {11, 1, {}, 0, kAk},     {12, 0, 130, 0, kAk},
    {13, 1, {}, 0, kAk}, {14, 0, 120, 0, kAk},     {15, 1, {}, 0, kAk},     {16, 0, 120, 0, kAk},
    {17, 1, {}, 0, kAk}, {18, 1, {}, 0, kAk},      {19, 0, 110, 0, kAk},    {20, 1, {}, 0, kAk},
};

class EveryLevelTest : public LevelScenesTest, public ::testing::WithParamInterface<LevelPromise> {};

// The order matters: starting values are read within the first two frames, before play can change
// them, then the briefing is closed and the clock, weapon and log are judged after play.
TEST_P(EveryLevelTest, LoadsWithItsRulesAndPlaysTenSecondsWithoutAWarning) {
    const LevelPromise& promise = GetParam();
    load(promise.level);
    EXPECT_EQ(engine.scenes().activeSceneName(), content::levelSceneName(promise.level));
    EXPECT_EQ(engine.scenes().activeBuildIndex(), promise.level);

    // The rules.
    ExtraWork* extra = rules();
    ASSERT_NE(extra, nullptr) << "no mission rules tagged ScriptManager";
    EXPECT_EQ(extra->LevelNo, promise.levelNo);
    TimeScript* timer = extra->gameObject().getComponent<TimeScript>();
    ASSERT_NE(timer, nullptr);
    GameObject* briefing = engine.find("Mission Panel");
    // Checked in both directions: a guarded level without a briefing fails, and so does a briefing
    // with nothing to guard.
    EXPECT_EQ(briefing != nullptr, promise.guardRadius > 0.0f)
        << "the briefing opens exactly where a spot is guarded";
    if (briefing) {
        EXPECT_EQ(engine.time().timeScale(), 0.0f) << "time stands behind the briefing";
    }
    // Behind the briefing too, the HUD shows the rounds of the weapon drawn, never an empty gun.
    runner.step(1);
    {
        const PlayerWeapons* weapons = player() ? player()->PlayerWeaponsComponent.get() : nullptr;
        ASSERT_NE(weapons, nullptr);
        const WeaponBehavior* inHand = weapons->currentWeaponAs<WeaponBehavior>();
        ASSERT_NE(inHand, nullptr) << "a weapon is drawn at the start";
        EXPECT_GT(inHand->bulletsLeft, 0);
        EXPECT_GT(inHand->ammo, 0);
        const GameObject* display = weapons->ammoGuiObjInstance.get();
        const HudText* shown = display ? display->getComponent<HudText>() : nullptr;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->displayedText(),
                  std::to_string(inHand->bulletsLeft) + " / " + std::to_string(inHand->ammo));
    }
    if (promise.countdown) {
        // Two frames have run by now, so a running clock has lost at most about 0.033 seconds,
        // inside the tolerance. Another frame stepped before this line would reach its edge.
        EXPECT_NEAR(timer->totalTime, *promise.countdown, 0.05f);
        ASSERT_TRUE(timer->timer);
        EXPECT_EQ(timer->timer->text, TimeScript::FormatLevelTime(timer->totalTime));
    } else {
        EXPECT_FALSE(timer->timer) << "no countdown is shown where none is played";
    }
    if (promise.levelNo == 6) {
        EXPECT_EQ(extra->ZombiesArray.size(), 14u);
    }

    // The enemy count starts with every zombie that counts, asleep or awake.
    std::vector<CharacterDamage*> zombies = engine.findObjectsOfType<CharacterDamage>(true);
    ASSERT_NE(player(), nullptr);
    // The search includes sleeping zombies, so the player's total must count them from the start,
    // not as they wake.
    EXPECT_EQ(player()->TotalEnemies, static_cast<int>(zombies.size()));
    EXPECT_EQ(enemiesShown(), std::to_string(zombies.size()));
    for (const CharacterDamage* zombie : zombies) {
        EXPECT_EQ(zombie->gameObject().layer(), scene::kNpcLayer);
        EXPECT_TRUE(zombie->gameObject().compareTag(scene::kFleshTag));
    }

    // The world: a navmesh under the zombies, a sky, a sun or moon, walls to see.
    const NavigationWorld::Stats navigation = engine.service<NavigationWorld>()->stats();
    EXPECT_GT(navigation.polygons, 0);
    // This also holds at zero against zero, so a level whose zombies are all still asleep passes
    // here; the path check below covers those.
    EXPECT_EQ(navigation.agentsOnMesh, navigation.agents) << "every zombie awake stands on the navmesh";
    // Every zombie that counts, asleep or awake, can walk to where the player starts: a zombie
    // boxed in would leave the level unwinnable.
    const NavigationWorld& world = *engine.service<NavigationWorld>();
    const Vector3 start = engine.find(scene::kPlayerName)->transform().position();
    for (const CharacterDamage* zombie : zombies) {
        const Vector3 from = zombie->transform().position();
        const std::vector<Vector3> path = world.findPath(from, start);
        ASSERT_FALSE(path.empty()) << zombie->gameObject().name() << " at " << from.x << ", " << from.z
                                   << " stands off the navmesh";
        // A path may be found and still stop short of its goal, so its last point is measured. One
        // that ends 4 units from the player fails even though it is not empty.
        EXPECT_LT(Vector3::distance(path.back(), start), 1.5f)
            << zombie->gameObject().name() << " at " << from.x << ", " << from.z
            << " cannot reach the player";
    }
    EXPECT_EQ(engine.findObjectsOfType<Environment>().size(), 1u);
    int directional = 0;
    for (const Light* light : engine.findObjectsOfType<Light>())
        directional += light->type == LightType::Directional;
    EXPECT_EQ(directional, 1);
    int staticParts = 0;
    for (const Renderer* renderer : engine.findObjectsOfType<Renderer>())
        staticParts += renderer->staticGeometry;
    EXPECT_GT(staticParts, 0);
    EXPECT_NE(engine.find("NPC Manager"), nullptr);
    // Each fault is added as a non-fatal failure, so one run lists them all.
    for (const std::string& fault : content::testing::brokenBindings(engine))
        ADD_FAILURE() << fault;

    // The player draws the weapon the level is played with, and the level runs.
    startPlay();
    runner.runFor(1.5);
    const PlayerWeapons* weapons =
        engine.find(scene::kPlayerName) ? player()->PlayerWeaponsComponent.get() : nullptr;
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->currentWeapon, save::slotIndex(promise.drawn));
    ASSERT_EQ(weapons->weaponOrder.size(), save::weaponCount);
    // The saved slot's index is what currentWeapon is compared with, so the table must keep the
    // order of the saved names. Two swapped entries would pass the size check yet put another
    // weapon in hand.
    for (std::size_t slot = 0; slot < save::weaponCount; ++slot)
        EXPECT_EQ(weapons->weaponOrder[slot]->name(), save::weaponNames[slot]) << "the weapon table's order";
    // The rest of the ten seconds; a player who stands still may fall before they are up.
    runner.step(static_cast<int>(8.5 / kFrame));
    if (promise.countdown && player()->hitPoints > 0.0f) {
        // About ten seconds have been played and one is left as slack: level 3 starts at 150 and
        // must read below 141.
        EXPECT_LT(timer->totalTime, *promise.countdown - 9.0f) << "the clock runs";
    }
    // Checked last so that it covers loading, the briefing and play; a failure prints the captured
    // log.
    EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.text();
}

// Names cases by level, from Level1 to Level20; the default suffix is an index from zero and would
// be one off.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelPromise>& param) {
                             return "Level" + std::to_string(param.param.level);
                         });

// A zombie just inside the guarded radius loses the level; one just outside does not.
TEST_F(LevelScenesTest, AZombieInsideTheGuardedSpotLosesTheLevelAndOneOutsideDoesNot) {
    for (const LevelPromise& promise : kLevels) {
        if (promise.guardRadius == 0.0f) continue;
        // A radius of 9 is tried at 8.9 and 9.1, and a radius of 4 at 3.9 and 4.1. Each try loads
        // the level again, so the player starts it with full health and no earlier intruder.
        for (const float offset : {-0.1f, 0.1f}) {
            SCOPED_TRACE("Level " + std::to_string(promise.level) + " at " +
                         std::to_string(promise.guardRadius + offset));
            load(promise.level);
            startPlay();
            // The rules object stands at the centre of the guarded spot, so the radius is measured
            // from its position.
            const Vector3 spot = rules()->transform().position();
            GameObject& intruder = engine.createObject("Intruder");
            intruder.setTag(std::string(scene::kFleshTag));
            intruder.setLayer(scene::kNpcLayer);
            // Moved along one axis only, which makes the distance to the spot exactly the radius
            // plus the offset.
            intruder.transform().setPosition(spot + Vector3{promise.guardRadius + offset, 0.0f, 0.0f});
            runner.step(1);
            // Losing shows as health at or below zero, and one comparison covers both tries: it
            // must be so inside and must not be outside.
            EXPECT_EQ(player()->hitPoints <= 0.0f, offset < 0.0f) << "health " << player()->hitPoints;
        }
    }
}

TEST_F(LevelScenesTest, TheLevelListHasItsCountdownsAndReserves) {
    int countdowns = 0;
    int reserves = 0;
    for (const LevelPromise& promise : kLevels) {
        load(promise.level);
        // Taken from the table, which has nine countdowns, while reserves are counted in the
        // loaded scenes, one per level however many it holds.
        countdowns += promise.countdown.has_value();
        reserves += !engine.findObjectsOfType<ZombiesInstatiation>().empty();
    }
    EXPECT_GE(countdowns, 2 + 4) << "levels 5 and 9 and at least four more";
    EXPECT_GE(reserves, 3);
}

} // namespace
