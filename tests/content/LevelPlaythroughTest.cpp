// A small level played through as a player would: the player's rig and two zombies from their
// prefabs on a walled floor with a navmesh, the mission rules and the enemy count, stepped
// headless with scripted controls. The checks are what the player sees: the zombie he shoots
// dies, his coins and the enemy count change, the success panel rises after the last kill; a
// zombie that reaches him hurts and kills him and the game-over panel stops the game; he walks
// until a wall stops him; the number keys draw the weapon he asks for.

#include "content/PlayerPrefab.h"
#include "content/ZombiePrefab.h"
#include "missions/ExtraWork.h"
#include "missions/TimeScript.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/TouchControls.h"
#include "platform/kit/CameraController.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/HudText.h"
#include "platform/kit/KitPauseMenu.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/MovementController.h"
#include "platform/kit/PainFlash.h"
#include "platform/kit/SceneFader.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/GameServices.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"
#include "weapons/WeaponBehavior.h"
#include "zombies/CharacterDamage.h"
#include "zombies/ZombieController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace platform;

// One frame of play, and the normal physics step as well: the engine's options and the runner
// below both take this value. The waits and tolerances in the tests are built on it.
constexpr double kFrame = 1.0 / 60.0;
// Serves both as an index into rig.weapons and as the value compared with
// inventory->currentWeapon; the two use the same numbering.
constexpr int kAk47 = static_cast<int>(save::WeaponSlot::AK47);
// The wall ahead of the player's start: its near face at z = 9.5.
constexpr float kWallFace = 9.5f;

class LevelPlaythroughTest : public ::testing::Test {
protected:
    // A level whose parts find each other has nothing to complain about.
    ScopedLogCapture logs;
    // The order of these members matters. The runner takes the engine, the services come from it,
    // and the references below are bound to parts of services, so each has to be declared after
    // what it uses. The log capture stands first, so it is already there while the engine is built
    // and is destroyed after it.
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    HeadlessRunner runner{engine, {kFrame, 1}};
    GameServices services = provideGameServices(engine);
    PreferenceStore& prefs = services.preferences;
    AudioMixer& mixer = services.audio;
    ScriptedControls& bot = services.script;
    UiSystem& ui = services.ui;

    // buildLevel fills the rig, the zombies and the text anew each time "Level 1" loads, also when
    // a button in the game restarts it. A reference into them taken before a restart must not be
    // used after it.
    content::PlayerRig rig;
    std::vector<content::Zombie> zombies;
    Text* enemiesText = nullptr;

    // Prepares the scene list and the saved settings but loads nothing. A test can therefore still
    // change a setting, such as the weapon or automatic firing, before it calls startLevel.
    LevelPlaythroughTest() {
        // The level number is reset without reference to this engine or its store, so it outlives
        // a single test. It is reset here and again in the destructor, to keep tests from handing
        // it to one another.
        save::resetLevelNo();
        std::vector<SceneDefinition> scenes{{"Splash", [](Engine&) {}}};
        // The builder runs on each load of the scene, so a restart in the game goes through the
        // same buildLevel as the first start. The other scenes are empty and are there to be found
        // by name.
        scenes.push_back({"Level 1", [this](Engine&) { buildLevel(); }});
        for (int level = 2; level <= 10; ++level)
            scenes.push_back({"Level " + std::to_string(level), [](Engine&) {}});
        scenes.push_back({"Main Menue", [](Engine&) {}});
        engine.scenes().setBuildList(std::move(scenes));
        // What the main menu leaves saved before a level starts.
        save::write(prefs, save::keys::PlayerCoins, 50);
        save::write(prefs, save::keys::CurrentWeapon, std::string("AK47"));
        save::write(prefs, save::keys::SoundValue, 0.8f);
        save::write(prefs, save::keys::MusicValue, 0.8f);
        save::write(prefs, save::keys::GameSensitivityFinal, 4.0f);
        save::write(prefs, save::keys::AutomaticFiringbool, 0);
    }
    ~LevelPlaythroughTest() override { save::resetLevelNo(); }
    // Runs after each test of this fixture and of the suites derived from it, while the engine is
    // still alive, so it judges the messages of the whole play but not those of the engine's own
    // destruction.
    void TearDown() override { EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.text(); }

    /// Loads "Level 1" with zombies standing at `feet`, each striking for `damage`, and runs its
    /// first frame.
    void startLevel(std::vector<Vector3> feet, float damage = 1.0f) {
        // Kept in members because the scene's builder gets nothing but the engine. A restart also
        // reads them again, which is why it brings back the same zombies with the same damage.
        zombieFeet = std::move(feet);
        zombieDamage = damage;
        ASSERT_TRUE(engine.scenes().loadScene("Level 1"));
        step();
    }

    std::vector<Vector3> zombieFeet;
    float zombieDamage = 1.0f;

    /// The level: a 40 x 40 m floor, walls round it and one across ahead of the player, each a
    /// navmesh source; the player at the origin facing +z, the zombies, the mission rules and
    /// the enemy count.
    void buildLevel() {
        Engine::BuildScope scope(engine);
        // The collider and the navmesh source get the same size, so the paths zombies plan agree
        // with the walls that stop bodies.
        const auto box = [&](const std::string& name, Vector3 centre, Vector3 size) {
            GameObject& object = engine.createObject(name);
            object.transform().setPosition(centre);
            object.addComponent<BoxCollider>().size = size;
            object.addComponent<NavMeshSource>().size = size;
        };
        // The centre is half the box's height below zero, so the top of the floor lies at y = 0,
        // where the player and the zombies' feet are placed.
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Half the 1 m thickness off the centre at 20.5 puts the inner face at z = 20, the edge of
        // the floor. The length of 42 m closes the corners.
        box("Wall North", {0, 1.5f, 20.5f}, {42, 3, 1});
        box("Wall South", {0, 1.5f, -20.5f}, {42, 3, 1});
        box("Wall East", {20.5f, 1.5f, 0}, {1, 3, 42});
        box("Wall West", {-20.5f, 1.5f, 0}, {1, 3, 42});
        // Covers x from -3 to 3 and z from 9.5 to 10.5. A zombie at {0, 0, 14} starts hidden
        // behind it, while the straight line to one at {8, 0, 12} crosses z = 9.5 at x of about
        // 6.3 and passes beside it.
        box("Wall Ahead", {0, 1.5f, kWallFace + 0.5f}, {6, 3, 1});

        // The player comes first: the mission rules are given rig.player and each zombie is given
        // rig.playerObject as it is built.
        rig = content::buildPlayer(engine, {});
        rig.player->TotalEnemies = static_cast<int>(zombieFeet.size());
        GameObject& count = engine.createObject("Enemy Count");
        count.setTag("TotalEnemies");
        enemiesText = &count.addComponent<Text>();

        GameObject& rules = engine.createObject("Mission Rules");
        rules.setTag("ScriptManager");
        rules.addComponent<TimeScript>().totalTime = 600.0f;
        ExtraWork& extra = rules.addComponent<ExtraWork>();
        extra.LevelNo = 0;
        extra.FPSPlayerInstance = rig.player;

        // On a restart the vector still holds the handles of the previous load. Without the clear,
        // zombies[0] would go on naming a zombie of the old level.
        zombies.clear();
        for (Vector3 feet : zombieFeet) {
            content::Zombie zombie = content::buildZombie(engine, feet, rig.playerObject);
            zombie.controller->DamageToPlayer = zombieDamage;
            zombies.push_back(zombie);
        }
    }

    void step(int frames = 1) { runner.step(frames); }
    void runFor(double seconds) { runner.runFor(seconds); }
    // Engine time, which stands still while the time scale is 0, although runFor still comes back
    // then. A loop bounded by now() would not end behind a pause or game-over panel.
    double now() const { return engine.time().time(); }

    Vector3 playerPosition() const { return rig.playerObject->transform().position(); }
    WeaponBehavior* weaponInHand() const { return rig.inventory->currentWeaponAs<WeaponBehavior>(); }
    // Reads the zombie's own component, so call it before the body is removed, about 15 s after
    // the death.
    bool alive(const content::Zombie& zombie) const { return zombie.damage->hitPoints > 0.0f; }
    // Counts over all the sounds the mixer has recorded in the test so far, not since the last
    // call.
    int timesPlayed(const std::string& clipName) const {
        int count = 0;
        for (const PlayedSound& sound : mixer.playedSounds())
            if (sound.clipName == clipName) ++count;
        return count;
    }
    /// A level fade covers the screen in black.
    bool screenBlack() const {
        // Faders on inactive objects are passed over. Nearly full opacity counts as covering, and
        // the low red value tells black from a fade in a brighter colour.
        for (const SceneFader* fader : engine.findObjectsOfType<SceneFader>())
            if (const auto* element = fader->gameObject().getComponent<HudTextureElement>();
                element && fader->gameObject().activeInHierarchy() && element->color.a > 0.95f &&
                element->color.r < 0.05f)
                return true;
        return false;
    }
    // Looks the object up by its tag on every call, so the answer stays right after a restart has
    // replaced the HUD. If the object or its text is not there, the result is an empty string and
    // a comparison with a number fails.
    std::string healthShown() const {
        const GameObject* health = engine.findWithTag("PlayerHealth");
        const Text* text = health ? health->getComponent<Text>() : nullptr;
        return text ? text->text : "";
    }

    /// The bot turns the view onto the zombie's chest through the look axes, one frame ahead.
    void aimAt(const content::Zombie& zombie) {
        // Yaw is 0 towards +z and grows towards +x: from the origin, a zombie at {8, 0, 12} lies
        // at about 34 degrees. Nothing turns here yet; the look reads the axes in the next step.
        // They have to be set again or zeroed afterwards, or the view would keep turning.
        const Vector3 eye = rig.camera->transform().position();
        // Zombies stand with their feet at their position, so 1.2 m are added to reach the chest.
        const Vector3 to = zombie.object->transform().position() + Vector3{0, 1.2f, 0} - eye;
        const float yaw = std::atan2(to.x, to.z) * math::kRadToDeg;
        const float pitch = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * math::kRadToDeg;
        // Wraps the turn into -180 to 180 degrees, so the view takes the short way round. From
        // -170 to 170 the plain difference is 340; adding 180 gives 520, repeat leaves 160, and
        // taking 180 off gives -20.
        const float turnYaw = math::repeat(yaw - rig.look->inputX + 180.0f, 360.0f) - 180.0f;
        const float turnPitch = pitch - rig.look->inputY;
        // The look multiplies the axis by its sensitivity, so dividing by it first makes the turn
        // come out in degrees.
        bot.setAxis("Mouse X", turnYaw / rig.look->sensitivity);
        bot.setAxis("Mouse Y", turnPitch / rig.look->sensitivity);
    }

    /// Aims and holds fire until the zombie dies or `seconds` pass; true if it died.
    bool shootUntilDead(const content::Zombie& zombie, double seconds) {
        bot.press("Fire");
        const double until = now() + seconds;
        while (alive(zombie) && now() < until) {
            // Aimed again in each frame, because the zombie keeps moving while the trigger is
            // held.
            aimAt(zombie);
            step();
        }
        bot.release("Fire");
        bot.setAxis("Mouse X", 0.0f);
        bot.setAxis("Mouse Y", 0.0f);
        return !alive(zombie);
    }
};

// ---- Shooting zombies -------------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, ShotZombiesDiePayCoinsCountDownAndTheLastKillWinsTheLevel) {
    startLevel({{8, 0, 12}, {-8, 0, 12}});
    ASSERT_EQ(rig.inventory->currentWeapon, kAk47) << "the saved loadout is drawn";
    EXPECT_EQ(enemiesText->text, "2");
    EXPECT_EQ(rig.coinsText->text, "50");
    runFor(1.5); // the opening draw and the automatic-firing setting
    WeaponBehavior& rifle = *rig.weapons[kAk47];
    // Magazine and reserve together: a reload moves rounds from one to the other and leaves the
    // sum alone, so the sum falls only by shots.
    const int roundsBefore = rifle.bulletsLeft + rifle.ammo;
    ASSERT_TRUE(rig.player->CrosshairGuiTexture);
    EXPECT_TRUE(rig.player->CrosshairGuiTexture->enabled()) << "the crosshair shows";
    EXPECT_FALSE(screenBlack()) << "the level has faded in";

    bot.press("Fire");
    // The marker is visible for a short time after a hit, so it is looked for in each frame. That
    // is why this loop is written out and shootUntilDead is kept for the second zombie.
    bool markerShown = false;
    while (alive(zombies[0]) && now() < 12.0) {
        aimAt(zombies[0]);
        step();
        markerShown =
            markerShown || (rig.player->hitmarkerGuiTexture && rig.player->hitmarkerGuiTexture->enabled());
    }
    bot.release("Fire");
    ASSERT_FALSE(alive(zombies[0])) << "the zombie under the crosshair dies";
    EXPECT_LT(rifle.bulletsLeft + rifle.ammo, roundsBefore) << "shot by the rifle in hand";
    ASSERT_TRUE(rifle.fireSnd);
    EXPECT_GT(timesPlayed(rifle.fireSnd->name()), 0) << "the shots are heard";
    EXPECT_TRUE(markerShown) << "the hit marker shows the hits";
    // The player starts with 50 coins and each kill pays 10: 60 now, and 70 after the second.
    EXPECT_EQ(rig.player->PlayerCoins, 60);
    EXPECT_EQ(rig.coinsText->text, "60");
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins), 60) << "the reward is saved at once";
    EXPECT_EQ(enemiesText->text, "1");
    EXPECT_TRUE(alive(zombies[1]));
    runFor(0.6); // its last flinch
    EXPECT_EQ(zombies[0].animator->getInteger(ZombieController::kParameter), 6) << "it lies dead";
    EXPECT_FALSE(zombies[0].capsule->enabled()) << "shots pass over the body";

    ASSERT_TRUE(shootUntilDead(zombies[1], 10.0));
    const double lastKill = now();
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins), 70);
    EXPECT_EQ(enemiesText->text, "0");
    EXPECT_FALSE(rig.panels.missionComplete->activeSelf());

    while (!rig.panels.missionComplete->activeSelf() && now() < lastKill + 5.0)
        step();
    ASSERT_TRUE(rig.panels.missionComplete->activeSelf());
    // The clock moves in whole frames, so both the kill and the panel are noticed at frame ends.
    // One and a half frames of tolerance, 25 ms, allow for that.
    EXPECT_NEAR(now() - lastKill, 3.0, 1.5 * kFrame) << "the success waits 3 s";
    EXPECT_GE(save::read(prefs, save::keys::LevelCompletes), 1) << "the win is counted";
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "play goes on behind the panel";
    EXPECT_GT(rig.player->hitPoints, 0.0f);

    // The bodies go 15 s after their deaths; nothing that held on to them trips over the gap.
    const Ref<GameObject> firstBody = zombies[0].object;
    const Ref<GameObject> lastBody = zombies[1].object;
    // The panel took about 3 s after the last kill, so with 12.5 s more the last body is about
    // 15.5 s old and past its removal.
    runFor(12.5);
    EXPECT_FALSE(firstBody) << "the first body is gone";
    EXPECT_FALSE(lastBody) << "the last body is gone";
    runFor(0.5);
    EXPECT_GT(rig.player->hitPoints, 0.0f);
}

TEST_F(LevelPlaythroughTest, WithAutomaticFiringTheRifleShootsTheZombieUnderTheCrosshairByItself) {
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    // The zombie starts behind the wall ahead, so the aim follows it on its way round.
    startLevel({{0, 0, 14}});
    runFor(1.5); // the setting is applied a second into the level
    ASSERT_TRUE(rig.input->AutomaticFiring);
    EXPECT_TRUE(rig.panels.autoFireToggle->isOn());

    const double until = now() + 10.0;
    while (alive(zombies[0]) && now() < until) {
        aimAt(zombies[0]);
        step();
    }
    EXPECT_FALSE(alive(zombies[0])) << "no finger on the fire button, and still it dies";
    EXPECT_EQ(save::read(prefs, save::keys::PlayerCoins), 60);

    // With nothing under the crosshair the rifle falls quiet.
    bot.setAxis("Mouse X", 0.0f);
    bot.setAxis("Mouse Y", 0.0f);
    // A second for the last shot or a reload to finish. The rounds are compared over the second
    // after that.
    runFor(1.0);
    const int rounds = rig.weapons[kAk47]->bulletsLeft + rig.weapons[kAk47]->ammo;
    runFor(1.0);
    EXPECT_EQ(rig.weapons[kAk47]->bulletsLeft + rig.weapons[kAk47]->ammo, rounds);
}

// Every gun of the table, carried in from the loadout, kills a charging zombie by itself under
// automatic firing and by the fire button without it.
struct GunCase {
    // Becomes part of the test's name, so the automatic case of a gun needs a name different from
    // its manual one.
    const char* name;
    save::WeaponSlot slot;
    bool automatic;
};

// Lets GoogleTest print the gun's name for a failing case in place of its raw bytes.
void PrintTo(const GunCase& gun, std::ostream* os) {
    *os << gun.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring a second ::testing::Test
// base beside the one the fixture already has.
class EveryGunTest : public LevelPlaythroughTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(EveryGunTest, KillsAChargingZombie) {
    const GunCase& gun = GetParam();
    // Both settings have to be saved before startLevel, since the loadout is taken from them when
    // the level is built.
    save::write(prefs, save::keys::CurrentWeapon, save::weaponName(gun.slot));
    save::write(prefs, save::keys::AutomaticFiringbool, gun.automatic ? 1 : 0);
    startLevel({{0, 0, 14}});
    runFor(1.5);
    ASSERT_EQ(rig.inventory->currentWeapon, static_cast<int>(gun.slot));
    // By hand the bot pulls the trigger again and again, as a player does with a pistol.
    const double until = now() + 12.0;
    for (int frame = 0; alive(zombies[0]) && now() < until; ++frame) {
        // Pressed for 6 frames and let go for 6, a cycle of 12: five pulls a second at 60 frames,
        // so a gun that fires once per pull gets up to 60 tries in the 12 s. In the automatic
        // cases the button is left alone.
        if (!gun.automatic && frame % 12 == 0) bot.press("Fire");
        if (!gun.automatic && frame % 12 == 6) bot.release("Fire");
        aimAt(zombies[0]);
        step();
    }
    EXPECT_FALSE(alive(zombies[0])) << "still " << zombies[0].damage->hitPoints << " hit points";
    EXPECT_GT(rig.player->hitPoints, 0.0f);
}

// The AK47 has no automatic case here because the test above already plays it, with the loadout
// the fixture saves.
INSTANTIATE_TEST_SUITE_P(Guns, EveryGunTest,
                         ::testing::Values(GunCase{"M1911", save::WeaponSlot::M1911, false},
                                           GunCase{"Shotgun", save::WeaponSlot::Shotgun, false},
                                           GunCase{"MP5", save::WeaponSlot::MP5, false},
                                           GunCase{"AK47", save::WeaponSlot::AK47, false},
                                           GunCase{"M4", save::WeaponSlot::M4, false},
                                           GunCase{"Sniper", save::WeaponSlot::Sniper, false},
                                           GunCase{"M1911Automatic", save::WeaponSlot::M1911, true},
                                           GunCase{"ShotgunAutomatic", save::WeaponSlot::Shotgun, true},
                                           GunCase{"MP5Automatic", save::WeaponSlot::MP5, true},
                                           GunCase{"M4Automatic", save::WeaponSlot::M4, true},
                                           GunCase{"SniperAutomatic", save::WeaponSlot::Sniper, true}),
                         [](const ::testing::TestParamInfo<GunCase>& param) {
                             return std::string(param.param.name);
                         });

// Slow guns hit seldom, and a hit marker lasts 0.3 s; still a reticle shows in every frame a
// zombie is on the automatic-fire ray: the hit marker, standing in for the crosshair.
class SlowGunReticleTest : public LevelPlaythroughTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(SlowGunReticleTest, TheHitMarkerStandsInForTheCrosshairInEveryFrameAZombieIsOnTheRay) {
    const GunCase& gun = GetParam();
    save::write(prefs, save::keys::CurrentWeapon, save::weaponName(gun.slot));
    save::write(prefs, save::keys::AutomaticFiringbool, 1);
    startLevel({{0, 0, 14}});
    zombies[0].damage->hitPoints = 100000.0f; // it takes every shot and keeps coming
    runFor(1.5);
    // Taken after the level has started, since the textures belong to the rig that startLevel
    // builds.
    const HudTextureElement& crosshair = *rig.player->CrosshairGuiTexture;
    const HudTextureElement& marker = *rig.player->hitmarkerGuiTexture;
    int framesOnTheRay = 0;
    int framesWithoutTheMarker = 0;
    // 300 frames are 5 s, long enough for several shots with the pauses between them, where the
    // marker could go out.
    for (int frame = 0; frame < 300; ++frame) {
        aimAt(zombies[0]);
        step();
        if (!rig.input->fireHold) continue; // the ray meets no zombie this frame
        ++framesOnTheRay;
        if (!marker.enabled() || crosshair.enabled()) ++framesWithoutTheMarker;
    }
    // Guards the check below: with hardly any frame on the ray, a count of zero would prove
    // nothing.
    EXPECT_GT(framesOnTheRay, 200);
    EXPECT_EQ(framesWithoutTheMarker, 0);
}

INSTANTIATE_TEST_SUITE_P(Guns, SlowGunReticleTest,
                         ::testing::Values(GunCase{"Shotgun", save::WeaponSlot::Shotgun, true},
                                           GunCase{"Sniper", save::WeaponSlot::Sniper, true}),
                         [](const ::testing::TestParamInfo<GunCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- A zombie reaches the player --------------------------------------------------------------

TEST_F(LevelPlaythroughTest, AZombieThatReachesTheStandingPlayerStrikesUntilHeDiesAndTheGameIsOver) {
    startLevel({{0, 0, -10}}, 40.0f);
    // Refers into the zombies vector, which the restart further down clears and fills again, so it
    // is used only before that.
    const content::Zombie& zombie = zombies[0];
    EXPECT_EQ(healthShown(), "100");

    // It runs at him and strikes once in reach.
    double firstStrike = -1.0;
    // Stops in the first frame that shows damage, so firstStrike is exact to one frame. The time
    // limit ends the loop if the zombie never arrives.
    while (now() < 15.0 && rig.player->hitPoints >= 100.0f)
        step();
    firstStrike = now();
    ASSERT_LT(rig.player->hitPoints, 100.0f) << "the zombie reached him and struck";
    EXPECT_LT(Vector3::distance(zombie.object->transform().position(), playerPosition()),
              ZombieController::kAttackReach);
    EXPECT_EQ(zombie.animator->getInteger(ZombieController::kParameter), 3) << "attacking";
    EXPECT_EQ(rig.player->hitPoints, 60.0f);
    EXPECT_EQ(healthShown(), "60");
    ASSERT_TRUE(rig.player->HealthText);
    EXPECT_EQ(rig.player->HealthText->healthGui, 60.0f) << "the HUD number follows";
    // Either cry will do, so the two counts are added; the sum of 1 says that one strike brings
    // one cry.
    EXPECT_EQ(timesPlayed("painLittle") + timesPlayed("painBig"), 1) << "he cries out";
    EXPECT_FALSE(engine.findObjectsOfType<PainFlash>().empty()) << "the screen flashes red";

    // Every 2.5 s of contact another strike, until he falls.
    while (now() < firstStrike + 10.0 && rig.player->hitPoints > 0.0f)
        step();
    ASSERT_LE(rig.player->hitPoints, 0.0f);
    const double death = now();
    // Each strike takes 40 of 100 hit points: 60 are left after the first, 20 after the second,
    // and the third kills. From the first to the third are two gaps of 2.5 s.
    EXPECT_NEAR(death - firstStrike, 5.0, 0.1) << "two more strikes, 2.5 s apart";
    EXPECT_FALSE(rig.panels.gameOver->activeSelf());

    // Checked at 1.9 s and again at 2.1 s, which sets the 2 s wait between two close limits.
    runFor(1.9);
    EXPECT_FALSE(rig.panels.gameOver->activeSelf()) << "the game-over panel waits 2 s";
    runFor(0.2);
    EXPECT_TRUE(rig.panels.gameOver->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 0.0f) << "time stops behind the panel";
    EXPECT_EQ(timesPlayed("die"), 1);
    EXPECT_TRUE(screenBlack()) << "the view has faded to black behind the panel";
    const double stopped = now();
    // Frames still run while time stands still, so this would show a clock that is creeping on.
    runFor(1.0);
    EXPECT_EQ(now(), stopped);

    // The restart button plays the level again from its start.
    ASSERT_TRUE(ui.click("GameOver Restart"));
    // The click asks for the restart and this step carries it out. From here on, rig, zombies and
    // enemiesText belong to the new level.
    step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level 1");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    ASSERT_NE(rig.player, nullptr);
    EXPECT_EQ(rig.player->hitPoints, 100.0f);
    EXPECT_FALSE(rig.panels.gameOver->activeSelf());
    EXPECT_EQ(enemiesText->text, "1");
    EXPECT_EQ(healthShown(), "100");
    // Counted over the whole engine and not in the vector, so a zombie left over from the first
    // level would show.
    EXPECT_EQ(engine.findAllWithTag("Flesh").size(), 1u) << "one zombie, as at the first start";
    const float before = rig.player->hitPoints;
    runFor(8.0);
    EXPECT_LT(rig.player->hitPoints, before) << "the new zombie comes for him again";
}

// ---- The grenade button ----------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, TheGrenadeButtonThrowsAGrenadeThatKillsTheZombieWhereItBursts) {
    startLevel({{10, 0, 12}});
    zombies[0].controller->Idle = true; // it stands where it was put until he comes near
    runFor(2.5);
    aimAt(zombies[0]);
    step();
    WeaponBehavior& grenades = *rig.weapons[static_cast<std::size_t>(save::WeaponSlot::FragGrenade)];
    const int grenadesBefore = grenades.ammo;
    bot.setAxis("Mouse X", 0.0f);
    // After the zombie has been aimed at, the view is raised a further 12 degrees in one frame.
    // The axis is zeroed right after that step, or the view would rise again in the next.
    bot.setAxis("Mouse Y", 12.0f / rig.look->sensitivity); // a lob
    step();
    bot.setAxis("Mouse Y", 0.0f);

    ASSERT_TRUE(ui.click("Grenade Button"));
    // The counter falls at the click itself, before the grenade has left the hand. The weapon's
    // own ammo is checked after the throw is over.
    EXPECT_EQ(rig.grenadeCounter->text, std::to_string(grenadesBefore - 1)) << "one grenade less to throw";
    runFor(1.6); // drawn, pulled, thrown, and the rifle back in hand
    EXPECT_EQ(grenades.ammo, grenadesBefore - 1) << "the grenade left the hand";
    EXPECT_EQ(rig.inventory->currentWeapon, kAk47);
    ASSERT_EQ(engine.findObjectsOfType<GrenadeProjectile>().size(), 1u) << "one grenade in flight";

    const double thrown = now();
    // The fuse needs time, so the loop waits for the zombie's death and gives up 6 s after the
    // throw has ended.
    while (alive(zombies[0]) && now() < thrown + 6.0)
        step();
    EXPECT_FALSE(alive(zombies[0])) << "the blast kills the zombie it lands by";
    EXPECT_EQ(rig.player->PlayerCoins, 60);
    EXPECT_EQ(enemiesText->text, "0");
    EXPECT_EQ(rig.player->hitPoints, 100.0f) << "thrown well clear of the thrower";
}

// ---- The kit menu's restart -------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, DuringTheKitMenusRestartFadeThePlayerNeitherWalksNorFires) {
    // This zombie starts about 21 m away, behind the player and to one side, which keeps it off
    // him during the short tests that use the same spot.
    startLevel({{15, 0, -15}});
    runFor(2.5);
    WeaponBehavior& rifle = *rig.weapons[kAk47];
    // Both controls stay pressed through the whole restart. That shows the fade itself stops the
    // player, and that the new level takes up the held control again.
    bot.press("Forward");
    bot.press("Fire");
    runFor(0.3);
    ASSERT_TRUE(rig.movement->moving) << "walking";
    ASSERT_LT(rifle.bulletsLeft, rifle.bulletsPerClip) << "and firing";

    rig.kitMenu->RestartLevel();
    runFor(0.2); // the last step of the walk settles
    // Position and rounds are recorded 0.2 s into the fade. The 1.6 s after that end at 1.8 s,
    // still inside it, and the 0.4 s further down pass its end at 2 s.
    const Vector3 at = playerPosition();
    const int rounds = rifle.bulletsLeft + rifle.ammo;
    runFor(1.6); // the rest of the 2 s fade, controls still held
    EXPECT_LT(Vector3::distance(playerPosition(), at), 0.05f) << "the fade holds him still";
    EXPECT_EQ(rifle.bulletsLeft + rifle.ammo, rounds) << "and his rifle quiet";

    runFor(0.4);
    EXPECT_FALSE(rig.player->restarting) << "the level is loaded again";
    // Taken from the new level, where the player may already have moved, so the distance is
    // measured from here and not from the origin.
    const Vector3 start = playerPosition();
    runFor(0.5);
    EXPECT_GT(playerPosition().z - start.z, 1.0f) << "and walks again on the held control";
    bot.release("Forward");
    bot.release("Fire");
}

// ---- Bullet time ------------------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, RestartsInBulletTimeStartTheLevelOnTheNormalPhysicsStep) {
    startLevel({{15, 0, -15}});
    // Three rounds, so that a slowed step carried from one level into the next would be carried on
    // again and show.
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE("restart " + std::to_string(restart));
        bot.tap("Bullet Time");
        runFor(1.0);
        // Makes sure the restart really happens in bullet time; otherwise the checks on the normal
        // step would pass without testing anything.
        ASSERT_LT(engine.time().fixedDeltaTime(), 0.5 * kFrame) << "the slow world steps finer";
        ASSERT_TRUE(ui.click("Pause Button"));
        ASSERT_TRUE(ui.click("Pause Restart"));
        step();
        ASSERT_FALSE(rig.player->bulletTimeActive) << "a new level";
        runFor(0.5);
        // The step the new player has noted as normal must be the engine's normal one, not the
        // fine step that was in force when restart was clicked.
        EXPECT_FLOAT_EQ(rig.player->initialFixedTime, static_cast<float>(kFrame));
        EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), static_cast<float>(kFrame));
    }
}

// A grenade drawn by its number key while the rifle fires: the rifle's held fire ends with it,
// whether its automatic-fire ray or the fire button held it (the grenade never follows the button).
class GrenadeDrawnWhileFiringTest : public LevelPlaythroughTest,
                                    public ::testing::WithParamInterface<GunCase> {};

TEST_P(GrenadeDrawnWhileFiringTest, IsNotLeftWithItsPinPulledAndItsButtonStillThrowsIt) {
    const bool automatic = GetParam().automatic;
    save::write(prefs, save::keys::AutomaticFiringbool, automatic ? 1 : 0);
    startLevel({{8, 0, 12}});
    zombies[0].damage->hitPoints = 100000.0f; // it stays on the rifle's ray
    runFor(1.5);
    // Held down without a break until the release further down, so in the manual case the button
    // is still pressed while the grenade comes up.
    if (!automatic) bot.press("Fire");
    // Waits up to 60 frames, one second, for the rifle's hold to begin. The key is pressed only
    // once the hold exists, because its end is what is being tested.
    for (int frame = 0; frame < 60 && !rig.input->fireHold; ++frame) {
        aimAt(zombies[0]);
        step();
    }
    ASSERT_TRUE(rig.input->fireHold) << "the rifle fires";

    // Still aimed at the zombie while the rifle goes down and the grenade comes up.
    bot.tap("Select Weapon 7");
    // The end time is worked out once, before the first frame: the switch time and 0.1 s more, so
    // the grenade is in hand when the loop ends.
    for (const double until = now() + rig.inventory->switchTime + 0.1; now() < until;) {
        aimAt(zombies[0]);
        step();
    }
    bot.setAxis("Mouse X", 0.0f);
    bot.setAxis("Mouse Y", 0.0f);
    const std::size_t grenadeSlot = static_cast<std::size_t>(save::WeaponSlot::FragGrenade);
    ASSERT_EQ(rig.inventory->currentWeapon, static_cast<int>(grenadeSlot));
    WeaponBehavior& grenades = *rig.weapons[grenadeSlot];
    runFor(1.0);
    // In the manual case the fire button is still down here, so this shows that the grenade does
    // not take up a hold begun with the rifle.
    EXPECT_FALSE(rig.input->fireHold) << "the rifle's hold ended with the rifle";
    EXPECT_EQ(grenades.fireHoldTimer, 0.0f) << "the pin is not pulled";
    EXPECT_EQ(timesPlayed("GrenadePin"), 0);
    bot.release("Fire");

    // The grenade button then throws it as ever.
    const int grenadesBefore = grenades.ammo;
    ASSERT_TRUE(ui.click("Grenade Button"));
    runFor(1.6);
    EXPECT_EQ(grenades.ammo, grenadesBefore - 1);
    EXPECT_EQ(engine.findObjectsOfType<GrenadeProjectile>().size(), 1u);
}

// One case for each way of holding the fire; only the automatic flag is read from the parameter,
// since both cases use the saved AK47.
INSTANTIATE_TEST_SUITE_P(Rifle, GrenadeDrawnWhileFiringTest,
                         ::testing::Values(GunCase{"Automatic", save::WeaponSlot::AK47, true},
                                           GunCase{"ByHand", save::WeaponSlot::AK47, false}),
                         [](const ::testing::TestParamInfo<GunCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- Reload, zoom and pause ------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, TheAmmunitionDisplayFollowsShotsAndAReload) {
    startLevel({{15, 0, -15}});
    runFor(2.5);
    WeaponBehavior& rifle = *rig.weapons[kAk47];
    ASSERT_TRUE(rig.inventory->ammoGuiObjInstance);
    const HudText* shown = rig.inventory->ammoGuiObjInstance->getComponent<HudText>();
    ASSERT_NE(shown, nullptr);
    // The display keeps two numbers: ammoGui follows the rounds in the magazine and ammoGui2 the
    // reserve.
    EXPECT_EQ(shown->ammoGui, rifle.bulletsLeft);
    EXPECT_EQ(shown->ammoGui2, rifle.ammo);

    bot.press("Fire");
    runFor(0.5);
    bot.release("Fire");
    runFor(0.2);
    ASSERT_LT(rifle.bulletsLeft, rifle.bulletsPerClip) << "a burst at the wall";
    EXPECT_EQ(shown->ammoGui, rifle.bulletsLeft);
    const int reserve = rifle.ammo;
    // What a reload has to bring. If 5 rounds are gone from the magazine, the reload fills it and
    // the reserve falls by the same 5.
    const int missing = rifle.bulletsPerClip - rifle.bulletsLeft;

    bot.tap("Reload");
    runFor(rifle.reloadTime + 0.3);
    EXPECT_EQ(rifle.bulletsLeft, rifle.bulletsPerClip) << "a full magazine";
    EXPECT_EQ(rifle.ammo, reserve - missing) << "taken from the reserve";
    EXPECT_EQ(shown->ammoGui, rifle.bulletsLeft);
    EXPECT_EQ(shown->ammoGui2, rifle.ammo);
}

TEST_F(LevelPlaythroughTest, TheSniperRifleZoomsTheViewWhileZoomIsHeld) {
    startLevel({{15, 0, -15}});
    runFor(2.5);
    bot.tap("Select Weapon 6");
    runFor(1.5);
    ASSERT_EQ(rig.inventory->currentWeapon, static_cast<int>(save::WeaponSlot::Sniper));
    // Measured with the sniper rifle already in hand and not yet raised, so the comparison shows
    // the zoom and not the change of weapon.
    const float normal = rig.cameraController->fieldOfView;

    bot.press("Zoom");
    runFor(1.0);
    EXPECT_TRUE(rig.player->zoomed);
    EXPECT_LT(rig.cameraController->fieldOfView, normal / 2.0f) << "the scope narrows the view";
    bot.release("Zoom");
    runFor(1.0);
    EXPECT_FALSE(rig.player->zoomed);
    // The view eases back, so after a second it has to be within one degree of the old angle and
    // need not match it exactly.
    EXPECT_NEAR(rig.cameraController->fieldOfView, normal, 1.0f);
}

TEST_F(LevelPlaythroughTest, ThePauseButtonStopsTheZombiesAndResumeLetsThemGoOn) {
    startLevel({{0, 0, -14}});
    runFor(1.0);
    ASSERT_TRUE(ui.click("Pause Button"));
    step();
    EXPECT_TRUE(rig.panels.pause->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    const Vector3 frozen = zombies[0].object->transform().position();
    runFor(2.0);
    // Compared exactly, with no tolerance: at time scale 0 not even a small drift is accepted over
    // two seconds of frames.
    EXPECT_EQ(zombies[0].object->transform().position(), frozen) << "nothing moves while paused";

    ASSERT_TRUE(ui.click("Pause Resume"));
    step();
    EXPECT_FALSE(rig.panels.pause->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    runFor(1.0);
    EXPECT_LT(Vector3::distance(zombies[0].object->transform().position(), playerPosition()),
              Vector3::distance(frozen, playerPosition()))
        << "the zombie comes on again";
}

TEST_F(LevelPlaythroughTest, AZombieBehindAWallFindsItsWayRoundToThePlayer) {
    startLevel({{0, 0, 13}}); // straight behind the wall ahead
    const double until = now() + 20.0;
    while (now() < until && rig.player->hitPoints >= 100.0f)
        step();
    EXPECT_LT(rig.player->hitPoints, 100.0f) << "it came round the wall and struck";
    const Vector3 at = zombies[0].object->transform().position();
    // The position proves the way it took: a strike made through the wall would leave the zombie
    // at z above 10.
    EXPECT_LT(at.z, kWallFace) << "on the player's side of the wall";
}

// ---- Walking ----------------------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, WalkingForwardMovesThePlayerUntilAWallStopsHim) {
    startLevel({{15, 0, -15}});
    const Vector3 start = playerPosition();
    bot.press("Forward");
    runFor(1.0);
    EXPECT_GT(playerPosition().z - start.z, 2.0f) << "he walks where he faces";
    EXPECT_NEAR(playerPosition().x, start.x, 0.05f);
    // Far longer than the 9.5 m to the wall need, so by now he has been pushing against it for a
    // while.
    runFor(6.0);
    // The capsule touches when its centre is one radius short of the face. He may be 1 cm past
    // that point for contact error, and no more than 15 cm short of it.
    EXPECT_LE(playerPosition().z, kWallFace - content::kPlayerCapsuleRadius + 0.01f) << "never into the wall";
    EXPECT_GT(playerPosition().z, kWallFace - content::kPlayerCapsuleRadius - 0.15f) << "right up against it";
    // The control is still held here, so moving tells whether he really gets on and not whether a
    // key is down.
    EXPECT_FALSE(rig.movement->moving);
    bot.release("Forward");
}

TEST_F(LevelPlaythroughTest, SprintingOutrunsWalkingAndLowersTheRifle) {
    startLevel({{15, 0, -15}});
    runFor(2.5);
    bot.press("Forward");
    runFor(0.5);
    // Read after half a second, when he has reached full walking speed. The sprint gets the same
    // half second before it is measured.
    const float walking = rig.movement->velocity().magnitude();
    bot.press("Sprint");
    runFor(0.5); // still short of the wall ahead
    const float sprinting = rig.movement->velocity().magnitude();
    EXPECT_TRUE(rig.movement->sprintActive);
    EXPECT_NEAR(walking, rig.movement->walkSpeed, 0.1f);
    EXPECT_NEAR(sprinting, rig.movement->sprintSpeed, 0.1f);
    const Animation* pose = rig.weapons[kAk47]->gameObject().getComponent<Animation>();
    ASSERT_NE(pose, nullptr);
    EXPECT_TRUE(pose->isPlaying("RifleSprinting")) << "the rifle is carried low";
    bot.release("Sprint");
    bot.release("Forward");
}

// ---- Weapon switching -------------------------------------------------------------------------

TEST_F(LevelPlaythroughTest, TheNumberKeysDrawTheWeaponAskedFor) {
    startLevel({{15, 0, -15}});
    runFor(2.5);
    ASSERT_EQ(rig.inventory->currentWeapon, kAk47);

    struct Switch {
        const char* key;
        save::WeaponSlot slot;
    };
    // The draws follow one another without a new level, so each starts from the weapon the one
    // before left in hand.
    for (const Switch& s : {Switch{"Select Weapon 1", save::WeaponSlot::M1911},
                            Switch{"Select Weapon 2", save::WeaponSlot::Shotgun},
                            Switch{"Select Weapon 6", save::WeaponSlot::Sniper}}) {
        SCOPED_TRACE(s.key);
        const int slot = static_cast<int>(s.slot);
        bot.tap(s.key);
        runFor(rig.inventory->switchTime + 1.0);
        EXPECT_EQ(rig.inventory->currentWeapon, slot);
        EXPECT_EQ(weaponInHand(), rig.weapons[static_cast<std::size_t>(slot)]);
        // Goes through all the weapons, so a gun left visible by the previous switch is caught as
        // well as one that failed to appear.
        for (std::size_t other = 0; other < save::weaponCount; ++other)
            EXPECT_EQ(rig.weapons[other]->gameObject().activeSelf(), static_cast<int>(other) == slot)
                << "only the weapon in hand shows: " << save::weaponNames[other];
        EXPECT_FALSE(rig.inventory->switching);
    }
}

} // namespace
