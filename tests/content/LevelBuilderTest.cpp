// A level built from a small map, checked as the player meets it: he starts where the map puts
// him, facing its way, with its share of ammunition; he walks up its ramp onto the raised floor;
// each zombie kind stands in its mode with the map's numbers; the reserve sleeps until the count
// falls, and a dead walker stops clawing.

#include "content/LevelBuilder.h"

#include "content/BuildList.h"
#include "content/PlayerPrefab.h"
#include "content/WeaponPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedControls.h"
#include "platform/kit/BreakableProp.h"
#include "platform/kit/ExplosiveProp.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/SceneContract.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "scene/Lightflicker.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"
#include "zombies/SimpleZombieDeath.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieController2.h"
#include "zombies/ZombieMovement.h"
#include "zombies/ZombiesInstatiation.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace platform;

// Parses small maps written as text, builds them through the same builder the game uses and checks
// the resulting objects, first as they stand and then in play. One map carries the zombie kinds,
// props, ramp and reserve; the second carries lamps, a floor-light switch and a climb. Each
// fixture registers its builder as the scene "Level 1", so loading that scene fills the `level`
// record which the tests read. Controls are pressed by script and time passes only when the runner
// steps, which makes walking distances a matter of frames.
constexpr double kFrame = 1.0 / 60.0;

// North is up: the player starts at the south end facing east, a ramp east of him climbs onto a
// raised floor; the zombies stand in the north half, the reserve in the north-east room.
const char* const kMap = "name: Level 1\n"
                         "rule: kill\n"
                         "facing: east\n"
                         "ammo: 50\n"
                         "symbol i: zombie chaser idle hp=150 run=2.5 walk=0.8 damage=9 near=12 gait=walk\n"
                         "symbol e: zombie chaser eating\n"
                         "symbol p: zombie chaser patrol loop\n"
                         "symbol w: zombie walker hp=60 damage=0.5\n"
                         "symbol E: zombie eater rushes hp=70\n"
                         "symbol r: zombie chaser reserve\n"
                         "symbol a: waypoint\n"
                         "symbol b: waypoint\n"
                         "route loop: a b\n"
                         "map:\n"
                         "##############\n"
                         "#a....p...b#r#\n"
                         "#..i.......#r#\n"
                         "#.....e....#.#\n"
                         "#..w...E.....#\n"
                         "#..C...B...H.#\n"
                         "#............#\n"
                         "#.P>111......#\n"
                         "#....111.....#\n"
                         "##############\n";

// Each load of "Level 1" runs the builder again and overwrites `level`, so pointers taken from it
// before a reload belong to the old scene. The map is parsed once and has to stay a member,
// because the builder reads it at load time.
class LevelBuilderTest : public ::testing::Test {
protected:
    ScopedLogCapture logs;
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    content::LevelMap map;
    content::BuiltLevel level;

    LevelBuilderTest() {
        content::MapParse parsed = content::parseLevelMap(kMap, "builder.map");
        // The parser's own message is reported first: with an error in the variant the std::get
        // below throws, and that alone would not say what is wrong in the map.
        if (const auto* error = std::get_if<content::MapError>(&parsed)) ADD_FAILURE() << error->text();
        map = std::get<content::LevelMap>(parsed);
        engine.scenes().setBuildList(
            {{"Level 1", [this](Engine& e) { level = content::buildLevel(e, map); }}});
        // Written ahead of the load, so that the level is built and started with these settings in
        // place.
        save::write(services.preferences, save::keys::CurrentWeapon, std::string("AK47"));
        save::write(services.preferences, save::keys::GameSensitivityFinal, 4.0f);
        // Loaded, not yet stepped: the zombies stand as the map put them until their first frame.
        engine.scenes().loadScene("Level 1");
    }
    // Runs before the members are destroyed, so the log can still be read and messages from the
    // engine's own teardown are not looked at.
    void TearDown() override { EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.text(); }

    template <class Kind>
    std::vector<Kind*> all() const {
        // The true takes in inactive objects as well; without it the sleeping reserve would be
        // missed.
        return engine.findObjectsOfType<Kind>(true);
    }
};

// Only x and z are compared with the cell, since the player's position lies above his feet. The
// look angle is read after a frame has run; 0 is north and 90 east, as the map's "facing: east"
// asks.
TEST_F(LevelBuilderTest, ThePlayerStartsOnHisCellFacingTheMapsWayWithItsShareOfAmmunition) {
    const Vector3 start = content::cellFeet(map, map.playerStart);
    const Vector3 at = level.rig.playerObject->transform().position();
    EXPECT_NEAR(at.x, start.x, 0.01f);
    EXPECT_NEAR(at.z, start.z, 0.01f);
    runner.step(1);
    EXPECT_NEAR(level.rig.look->inputX, 90.0f, 0.01f) << "east";
    EXPECT_TRUE(level.rig.playerObject->compareTag("Player"));
    EXPECT_EQ(services.navigation.detailFocus(), level.rig.playerObject)
        << "the crowd's levels of detail count from him";
    const WeaponBehavior& pistol = *level.rig.weapons[0];
    EXPECT_EQ(pistol.maxAmmo, 70) << "half of the 140 rounds a full reserve holds";
    runner.runFor(1.5);
    EXPECT_LE(level.rig.weapons[3]->ammo, level.rig.weapons[3]->maxAmmo);
    EXPECT_EQ(level.rig.weapons[3]->maxAmmo, 150);
}

// The first half second passes before the key goes down, so he is at rest when the walk begins.
// Forward is east here, which is growing x.
TEST_F(LevelBuilderTest, HeWalksUpTheRampOntoTheRaisedFloor) {
    runner.runFor(0.5);
    services.script.press("Forward");
    runner.runFor(1.5); // at a walk: up the ramp and onto the floor, short of its far edge
    services.script.release("Forward");
    const Vector3 at = level.rig.playerObject->transform().position();
    // Cells are given as row and column, counted from 0 at the top left: {7, 4} is the first
    // raised cell, right after the ramp in column 3. The half metre lets him stand a little short
    // of its middle.
    EXPECT_GT(at.x, content::cellFeet(map, {7, 4}).x - 0.5f) << "he got past the ramp";
    // His position is carried kPlayerStandHeight above the soles, so taking that away leaves the
    // height of the floor he stands on, 1 m for a "1" cell.
    EXPECT_NEAR(at.y - content::kPlayerStandHeight, 1.0f, 0.1f) << "standing on the raised floor";
}

TEST_F(LevelBuilderTest, EachZombieStandsInItsModeWithTheMapsNumbers) {
    // Finds a chaser by where it stands, within half a metre of its cell, or gives null. This
    // works only before the first frame, while none has moved; a step added ahead of these calls
    // could make it miss.
    const auto chaserAt = [&](content::Cell cell) -> ZombieController* {
        const Vector3 feet = content::cellFeet(map, cell);
        for (ZombieController* zombie : all<ZombieController>())
            if (Vector3::distance(zombie->transform().position(), feet) < 0.5f) return zombie;
        return nullptr;
    };
    ZombieController* idle = chaserAt({2, 3});
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->Idle);
    EXPECT_EQ(idle->gameObject().getComponent<CharacterDamage>()->hitPoints, 150.0f);
    EXPECT_EQ(idle->ZombieRunSpeed, 2.5f);
    EXPECT_EQ(idle->ZombieWalkSpeed, 0.8f);
    EXPECT_EQ(idle->DamageToPlayer, 9.0f);
    EXPECT_EQ(idle->NearDist, 12.0f);
    EXPECT_EQ(idle->NearAnim, 2) << "it chases at a walk";

    ZombieController* eating = chaserAt({3, 6});
    ASSERT_NE(eating, nullptr);
    EXPECT_TRUE(eating->ZombieEatingMode);

    // The word "loop" in the symbol's line names the route, and the route's line gives a then b;
    // the waypoints must come in that order.
    ZombieController* patrol = chaserAt({1, 6});
    ASSERT_NE(patrol, nullptr);
    EXPECT_TRUE(patrol->petrolling);
    ASSERT_EQ(patrol->Waypoints.size(), 2u);
    EXPECT_EQ(patrol->Waypoints[0]->name(), "Waypoint a");
    EXPECT_EQ(patrol->Waypoints[1]->name(), "Waypoint b");

    // The three kinds run on different components: chasers on ZombieController, the walker on
    // ZombieMovement, the eater on ZombieController2. The map has one walker and one eater.
    const std::vector<ZombieMovement*> walkers = all<ZombieMovement>();
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(walkers[0]->DamageToPlayer, 0.5f);
    EXPECT_EQ(walkers[0]->Target.get(), level.rig.playerObject);
    const std::vector<ZombieController2*> eaters = all<ZombieController2>();
    ASSERT_EQ(eaters.size(), 1u);
    EXPECT_TRUE(eaters[0]->ZombieEatingMode);
    EXPECT_TRUE(eaters[0]->ZombieMoveTowards);

    // Every one of them counts, and shots find them all.
    EXPECT_EQ(level.rig.player->TotalEnemies, 7);
    // The map's i, e, p, w and E are awake and its two r cells asleep, which makes 7: the reserve
    // is in the count from the start.
    EXPECT_EQ(level.enemyCount->text, "7");
    for (const CharacterDamage* zombie : all<CharacterDamage>()) {
        EXPECT_TRUE(zombie->gameObject().compareTag(scene::kFleshTag));
        EXPECT_EQ(zombie->gameObject().layer(), scene::kNpcLayer);
    }
}

TEST_F(LevelBuilderTest, PropsAndPickupsAreWhatTheWeaponsAndTheUseRayLookFor) {
    ExplosiveProp* barrel = nullptr;
    // The map has a single B, so it does not matter that the loop keeps the last one found.
    for (ExplosiveProp* prop : all<ExplosiveProp>())
        barrel = prop;
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->gameObject().name(), "ExplosiveBarrel");
    EXPECT_NE(barrel->gameObject().getComponent<BoxCollider>(), nullptr)
        << "its collider on the barrel itself";
    EXPECT_EQ(all<BreakableProp>().size(), 1u) << "the crate";
    const std::vector<HealthPickup*> kits = all<HealthPickup>();
    ASSERT_EQ(kits.size(), 1u);
    EXPECT_TRUE(kits[0]->gameObject().compareTag(scene::kUsableTag));
}

// Standing over a first-aid kit and looking down at it, a tap on "Use" takes it: his own body,
// which the steep look passes close to, is no thing to use.
TEST_F(LevelBuilderTest, HeTakesAFirstAidKitLookedDownAtFromBesideIt) {
    // Each distance reloads the level, because the kit of the pass before has been taken.
    // Everything taken from `level` is therefore fetched inside the loop.
    for (const float metres : {0.7f, 1.0f, 1.5f}) {
        SCOPED_TRACE(std::to_string(metres) + " m from the kit");
        engine.scenes().loadScene("Level 1");
        runner.runFor(1.5); // the weapon drawn: busy hands use nothing
        FPSPlayer& player = *level.rig.player;
        // A blow from a zombie during the wait would spoil the exact sum at the end, 50 + 25 = 75.
        player.invulnerable = true;
        player.hitPoints = 50.0f;
        const std::vector<HealthPickup*> kits = all<HealthPickup>();
        ASSERT_EQ(kits.size(), 1u);
        ASSERT_NE(engine.find("Pickup Glow"), nullptr) << "the kit glows where it lies";
        const Vector3 kit = kits[0]->transform().position();
        // He is set down due west of the kit at his present height, so only the distance, and with
        // it the steepness of the look, differs between the passes.
        level.rig.playerObject->transform().setPosition(
            Vector3{kit.x - metres, level.rig.playerObject->transform().position().y, kit.z});
        // The camera needs frames to follow the move; the eye is read after them, or the angles
        // would be worked out from his old place.
        runner.step(2);
        const Vector3 eye = engine.findWithTag(scene::kMainCameraTag)->transform().position();
        const Vector3 to = kit - eye;
        // Yaw is measured from north towards east, hence x before z, and pitch is the climb over
        // the level distance; the factor turns radians into degrees. An eye 1 m west of the kit
        // and 1 m above it gives yaw 90 and pitch -45.
        player.MouseLookComponent->setAngles(std::atan2(to.x, to.z) * 57.29578f,
                                             std::atan2(to.y, std::hypot(to.x, to.z)) * 57.29578f);
        runner.step(2);
        // Pressed for one frame and released, which makes it a tap; the frames after it give the
        // kit time to go.
        services.script.press("Use");
        runner.step(1);
        services.script.release("Use");
        runner.step(3);
        EXPECT_EQ(player.hitPoints, 75.0f);
        EXPECT_TRUE(all<HealthPickup>().empty()) << "the kit is taken";
        EXPECT_EQ(engine.find("Pickup Glow"), nullptr) << "and its glow with it";
    }
}

TEST_F(LevelBuilderTest, TheReserveSleepsUntilTheCountFallsToItThenWakes) {
    ASSERT_NE(level.reserve, nullptr);
    // The threshold equals the size of the reserve: 7 in all less the 5 awake leaves 2, so the
    // sleepers wake when nobody else is left.
    EXPECT_EQ(level.reserve->zombieActivationNo, 2);
    std::vector<GameObject*> reserve;
    for (GameObject* zombie : level.zombies)
        if (!zombie->activeSelf()) reserve.push_back(zombie);
    ASSERT_EQ(reserve.size(), 2u);

    // Kill the five awake ones: the count shows 2 and the reserve comes out.
    runner.step(1);
    // The search leaves out inactive objects, so the blow spares the reserve. At 1000 it is well
    // above the largest hp written in the map, 150.
    for (CharacterDamage* zombie : engine.findObjectsOfType<CharacterDamage>())
        zombie->ApplyDamage(1000.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
    // No frame has run since the blows, so the counter must change within ApplyDamage itself. The
    // reserve is given two frames to appear.
    EXPECT_EQ(level.enemyCount->text, "2");
    runner.step(2);
    for (const GameObject* zombie : reserve)
        EXPECT_TRUE(zombie->activeInHierarchy());
    // One frame more before asking whether their agents have found the navigation mesh.
    runner.step(1);
    for (const GameObject* zombie : reserve)
        EXPECT_TRUE(zombie->getComponent<NavMeshAgent>()->isOnNavMesh()) << "it walks out of its room";
}

TEST_F(LevelBuilderTest, AKilledWalkerStopsClawingAndFallsWhereItStood) {
    ZombieMovement& walker = *all<ZombieMovement>().front();
    runner.runFor(1.0);
    // Every zombie awake falls at once, so any blow the player takes after is the walker's.
    for (CharacterDamage* zombie : engine.findObjectsOfType<CharacterDamage>())
        zombie->ApplyDamage(1000.0f, {}, {}, nullptr, true, false, nullptr, 0.0f);
    runner.step(1);
    EXPECT_TRUE(walker.gameObject().getComponent<SimpleZombieDeath>()->dead());
    EXPECT_FALSE(walker.enabled());
    EXPECT_FALSE(walker.gameObject().getComponent<CapsuleCollider>()->enabled())
        << "shots pass over the body";
    // Place and health are taken after the fall and compared two seconds on: a walker still at
    // work would have moved or struck by then.
    const Vector3 fell = walker.transform().position();
    const float health = level.rig.player->hitPoints;
    runner.runFor(2.0);
    EXPECT_LT(Vector3::distance(walker.transform().position(), fell), 0.05f);
    EXPECT_EQ(level.rig.player->hitPoints, health) << "no blow from the dead";
    // Sixteen seconds after the fall in all. The body is expected to be gone, so `walker` must not
    // be used from here on.
    runner.runFor(14.0);
    EXPECT_EQ(engine.findObjectsOfType<ZombieMovement>().size(), 0u) << "the body is taken away";
}

} // namespace

namespace {

// The player walks north over a floor-light switch, into a climb, and up its ladder.
const char* const kTriggerMap = "name: Level 1\n"
                                "rule: kill\n"
                                "symbol f: lamp flicker intensity=2\n"
                                "symbol D: lamp group=hall\n"
                                "symbol O: lamp group=yard\n"
                                "symbol t: floor-lights on=hall off=yard\n"
                                "symbol c: climb north\n"
                                "map:\n"
                                "#######\n"
                                "#D.z.O#\n"
                                "#.111f#\n"
                                "#.1c1.#\n"
                                "#..t..#\n"
                                "#..P..#\n"
                                "#######\n";

// A smaller level with the player's whole way in one column: from P north over the switch t, into
// the climb c, then the raised floor. With no "facing" line he looks north, so holding "Forward"
// is enough to walk it.
class LevelTriggersTest : public ::testing::Test {
protected:
    ScopedLogCapture logs;
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    // Taken out of the variant directly: a map that does not parse throws here, before any test
    // body runs.
    content::LevelMap map = std::get<content::LevelMap>(content::parseLevelMap(kTriggerMap, "triggers.map"));
    content::BuiltLevel level;

    LevelTriggersTest() {
        engine.scenes().setBuildList(
            {{"Level 1", [this](Engine& e) { level = content::buildLevel(e, map); }}});
        save::write(services.preferences, save::keys::GameSensitivityFinal, 4.0f);
        engine.scenes().loadScene("Level 1");
        level.rig.player->invulnerable = true; // the zombie up there must not end the walk
        runner.step(1);
    }
    void TearDown() override { EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.text(); }
};

TEST_F(LevelTriggersTest, TheSwitchLightsTheHallTheClimbOpensTheLadderAndFlickeringLampsFlicker) {
    // A plain find passes over inactive objects, so null means the group is there but dark. The
    // switch lights hall and darkens yard, so yard has to be lit now.
    GameObject* hall = engine.find("Floor Lights hall");
    // Kept as a pointer while it is lit, because once the switch has darkened it a find by name
    // would no longer return it.
    GameObject* yard = engine.find("Floor Lights yard");
    EXPECT_EQ(hall, nullptr) << "the hall waits dark for its switch";
    ASSERT_NE(yard, nullptr);
    const std::vector<Lightflicker*> flickering = engine.findObjectsOfType<Lightflicker>();
    ASSERT_EQ(flickering.size(), 1u);
    EXPECT_EQ(flickering[0]->maxFlickerIntensity, 2.0f);
    // The climb keeps its ladder as a box named "Climb Edge", whose collider stays disabled until
    // the player enters the climb.
    const std::vector<BoxCollider*> edges = [&] {
        std::vector<BoxCollider*> found;
        for (BoxCollider* box : engine.findObjectsOfType<BoxCollider>(true))
            if (box->gameObject().name() == "Climb Edge") found.push_back(box);
        return found;
    }();
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_FALSE(edges[0]->enabled());

    runner.runFor(0.5);
    services.script.press("Forward");
    // The two stretches are timed to the map: after 0.9 s he has crossed the switch, after 0.6 s
    // more he is in the climb. A change of walking speed or cell size moves both.
    runner.runFor(0.9);
    EXPECT_NE(engine.find("Floor Lights hall"), nullptr) << "the hall lights up";
    EXPECT_FALSE(yard->activeSelf()) << "and the yard goes dark";
    runner.runFor(0.6);
    EXPECT_TRUE(edges[0]->enabled()) << "the ladder may be climbed";
    // On up the ladder and over the raised floor, which he walks off again at its far side.
    float highest = 0.0f;
    // The greatest height over these 30 frames is kept, because at the end of them he may already
    // be down on the far side.
    for (int frame = 0; frame < 30; ++frame) {
        runner.step(1);
        highest = std::max(highest, level.rig.playerObject->transform().position().y);
    }
    services.script.release("Forward");
    EXPECT_NEAR(highest - content::kPlayerStandHeight, 1.0f, 0.1f) << "he was up on the raised floor";
}

TEST_F(LevelTriggersTest, ShotsPassThroughTheSwitchAndTheClimbAsThroughAir) {
    // At chest height from the player's cell north over the switch and the climb: the first
    // thing a bullet meets is the raised floor beyond them, never the empty air of a trigger.
    auto* physics = engine.service<PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    // The ray starts in the player's own cell and runs along z, the way north, so the switch in
    // the next cell and the climb behind it both lie in its path. If the shot layers took in
    // triggers, it would stop at the switch.
    const Vector3 chest = level.rig.playerObject->transform().position() + Vector3{0.0f, 0.3f, 0.0f};
    const std::optional<RaycastHit> hit =
        physics->raycast(chest, Vector3{0.0f, 0.0f, 1.0f}, 20.0f, content::kWeaponShotLayers);
    ASSERT_TRUE(hit.has_value());
    // Checked first because the message below reads the object's name.
    ASSERT_NE(hit->gameObject, nullptr);
    EXPECT_FALSE(hit->collider->isTrigger) << "stopped by " << hit->gameObject->name();
}

} // namespace
