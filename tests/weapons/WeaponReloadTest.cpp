// Reloads (magazines and shell by shell), the movement's sprint reload, the self-reload of an
// empty magazine, reloads cut short by sprinting and by fire, the kick and view climb of a shot,
// and spent shells.

#include "platform/kit/BodyModel.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/ShellCasing.h"
#include "platform/physics/Rigidbody.h"
#include "tests/weapons/ShootingFixture.h"

#include <cmath>

namespace weapontest {
namespace {

// Not a whole number of frames, so a step never falls on the frame of a check.
constexpr float kReloadTime = 0.5f + kStep / 2.0f;

// Adds to the shooting tests a way to arm a weapon with a chosen load and reserve, and two reload
// sounds whose names differ so that timesPlayed() can tell the last step from those before it.
class ReloadTest : public ShootingTest {
public:
    AudioClipPtr shellIn = synth::finish("ShellIn", synth::tone(300.0f, 0.05f));
    AudioClipPtr shellLast = synth::finish("ShellLast", synth::tone(200.0f, 0.05f));

    /// A weapon past the level's opening, loaded with `left` of `perClip`, `perStep` per reload
    /// step, and `spare` in reserve.
    void armLoaded(int perClip, int perStep, int left, int spare,
                   const std::function<void(WeaponBehavior&)>& more = {}) {
        // The magazine starts full and is brought down to the wanted load after arm() returns.
        // more runs last, so a test can replace any value set here, such as the reload time. With
        // perStep equal to perClip the whole magazine goes in at once; with 1 it is filled shell
        // by shell.
        arm([&](WeaponBehavior& w) {
            w.bulletsPerClip = perClip;
            w.bulletsToReload = perStep;
            w.bulletsLeft = perClip;
            w.ammo = spare;
            w.reloadTime = kReloadTime;
            w.reloadSnd = shellIn;
            w.reloadLastSnd = shellLast;
            if (more) more(w);
        });
        // Emptied only now, so an empty weapon does not reload during the opening.
        weapon->bulletsLeft = left;
    }

    // Stops on the first frame at or after the given time, so it may overshoot by up to one frame.
    void until(float time) {
        while (now() < time)
            step();
    }

    bool reloading() const { return aim->reloading; }
};

// ---- Loading ----

struct MagazineCase {
    std::string name;
    int spare;
    int left, ammo;
};

class MagazineReloadTest : public ReloadTest, public ::testing::WithParamInterface<MagazineCase> {};

TEST_P(MagazineReloadTest, AMagazineGoesInAfterTheReloadTime) {
    const MagazineCase& c = GetParam();
    armLoaded(30, 30, 4, c.spare);
    player->zoomed = true;
    weapon->startSequence("Reload");
    EXPECT_TRUE(reloading());
    EXPECT_FALSE(player->zoomed) << "a reload takes the weapon from the eye";
    EXPECT_EQ(timesPlayed("ShellIn"), 1);
    // About 0.46 s, just short of the reload time of 0.508 s, so nothing may be loaded yet. The
    // six frames that follow bring it to at least 0.55 s.
    seconds(kReloadTime - 0.05f);
    EXPECT_EQ(weapon->bulletsLeft, 4);
    seconds(0.1f);
    EXPECT_EQ(weapon->bulletsLeft, c.left);
    EXPECT_EQ(weapon->ammo, c.ammo);
    EXPECT_FALSE(reloading());
}

// With 4 of 30 loaded, 26 rounds are wanted. A reserve of 10 gives all it has, 4 + 10 = 14 and 0
// left; a reserve of 100 gives 26, which makes 30 and 74.
INSTANTIATE_TEST_SUITE_P(Reserves, MagazineReloadTest,
                         ::testing::Values(MagazineCase{"PartialReserve", 10, 14, 0},
                                           MagazineCase{"FullReserve", 100, 30, 74}),
                         caseName<MagazineCase>);

// Starting from 2 of 6, shell three goes in at once and shells four, five and six follow at about
// 0.51, 1.02 and 1.53 s. The reserve falls from 10 to 6. The ordinary sound plays for the first
// three shells put in and the last sound for the fourth.
TEST_F(ReloadTest, ShellsGoInOneAtOnceThenOneEveryReloadTime) {
    armLoaded(6, 1, 2, 10);
    weapon->startSequence("Reload");
    EXPECT_EQ(weapon->bulletsLeft, 3) << "the first shell at once";
    EXPECT_TRUE(reloading());
    const float began = now();
    for (int shell = 4; shell <= 6; ++shell) {
        const float due = began + static_cast<float>(shell - 3) * kReloadTime;
        // The checks sit just under two frames before and just over one frame after the due time,
        // so a shell that comes early or late by more than that is caught.
        until(due - 0.03f);
        EXPECT_EQ(weapon->bulletsLeft, shell - 1);
        until(due + 0.02f);
        EXPECT_EQ(weapon->bulletsLeft, shell);
        EXPECT_EQ(reloading(), shell < 6) << "the sixth shell ends the reload";
    }
    EXPECT_EQ(weapon->ammo, 6);
    EXPECT_EQ(timesPlayed("ShellIn"), 3);
    EXPECT_EQ(timesPlayed("ShellLast"), 1);
    // Longer than three more reload steps, so a chain that had not really ended would show itself.
    seconds(2.0f);
    EXPECT_EQ(weapon->bulletsLeft, 6);
    EXPECT_EQ(weapon->ammo, 6);
    EXPECT_FALSE(reloading());
    EXPECT_FALSE(weapon->isSequenceRunning("Reload"));
}

// The first step takes one of the two spare shells and the second takes the other. Two places are
// still free at 4 of 6, so here it is the empty reserve that ends the chain and chooses the last
// sound.
TEST_F(ReloadTest, AShortReserveEndsTheShellChainWhenItRunsOut) {
    armLoaded(6, 1, 2, 2);
    weapon->startSequence("Reload");
    EXPECT_EQ(weapon->bulletsLeft, 3);
    EXPECT_EQ(timesPlayed("ShellIn"), 1);
    seconds(kReloadTime + 0.02f);
    EXPECT_EQ(weapon->bulletsLeft, 4);
    EXPECT_EQ(weapon->ammo, 0);
    EXPECT_EQ(timesPlayed("ShellLast"), 1) << "the second step is the last";
    EXPECT_FALSE(reloading());
    EXPECT_FALSE(weapon->isSequenceRunning("Reload"));
}

TEST_F(ReloadTest, NoReloadInTheLevelsOpeningSeconds) {
    // build() runs a single frame, so the reload is asked for inside the opening that armLoaded()
    // gets past. The load and reserve would otherwise allow it.
    build([](WeaponBehavior& w) {
        w.bulletsLeft = 4;
        w.ammo = 100;
    });
    weapon->startSequence("Reload");
    EXPECT_FALSE(aim->reloading);
    EXPECT_EQ(weapon->bulletsLeft, 4);
}

// ---- The movement's sprint reload ----

struct CheckCase {
    std::string name;
    std::function<void(ReloadTest&)> setUp;
    bool starts;
};

class CheckForReloadTest : public ReloadTest, public ::testing::WithParamInterface<CheckCase> {};

// The returned answer, the sprint reload flag and the running sequence must agree, so a refusal
// leaves nothing behind.
TEST_P(CheckForReloadTest, TheSprintReloadIsRefusedWhenItCannotRun) {
    const CheckCase& c = GetParam();
    armLoaded(30, 30, 10, 50);
    c.setUp(*this);
    EXPECT_EQ(weapon->CheckForReload(), c.starts);
    EXPECT_EQ(weapon->sprintReloadState, c.starts);
    EXPECT_EQ(weapon->isSequenceRunning("Reload"), c.starts);
}

// Every case begins with 10 of 30 loaded and 50 in reserve. The first changes nothing, and each of
// the others spoils one condition, so a failing row names the condition that is no longer
// respected.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckForReloadTest,
    ::testing::Values(CheckCase{"Starts", [](ReloadTest&) {}, true},
                      CheckCase{"AlreadyReloading", [](ReloadTest& r) { r.aim->reloading = true; }, false},
                      CheckCase{"NoReserve", [](ReloadTest& r) { r.weapon->ammo = 0; }, false},
                      CheckCase{"NotReloadable", [](ReloadTest& r) { r.weapon->doReload = false; }, false},
                      CheckCase{"Full", [](ReloadTest& r) { r.weapon->bulletsLeft = 30; }, false},
                      CheckCase{"JustShot", [](ReloadTest& r) { r.weapon->shootStartTime = r.now() - 0.05f; },
                                false},
                      CheckCase{"FireHeld", [](ReloadTest& r) { r.input->fireHold = true; }, false}),
    caseName<CheckCase>);

// ---- The empty magazine's self-reload ----

struct SelfReloadCase {
    std::string name;
    std::function<void(ReloadTest&)> setUp;
    bool reloads;
};

class SelfReloadTest : public ReloadTest, public ::testing::WithParamInterface<SelfReloadCase> {};

// Nobody asks for this reload: the frame step has to notice the empty magazine. The refusing cases
// must hold through both frames.
TEST_P(SelfReloadTest, AnEmptyMagazineReloadsByItself) {
    const SelfReloadCase& c = GetParam();
    armLoaded(30, 30, 0, 50);
    c.setUp(*this);
    step(2);
    EXPECT_EQ(weapon->isSequenceRunning("Reload"), c.reloads);
}

// Lowered with nothing to cancel the reload: the sprint is on, the stick pushed, the body still.
void lowerStandingStill(ReloadTest& r) {
    r.movement->sprintActive = true;
    r.movement->inputY = 1.0f;
    r.movement->moving = false;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfReloadTest,
    ::testing::Values(
        SelfReloadCase{"Reloads", [](ReloadTest&) {}, true},
        SelfReloadCase{"Drawing",
                       [](ReloadTest& r) {
                           // A draw of five seconds that begins now is still going on when the two
                           // frames are over.
                           r.weapon->startTime = r.now();
                           r.weapon->readyTimeAmt = 5.0f;
                       },
                       false},
        SelfReloadCase{"Switching", [](ReloadTest& r) { r.inventory->switching = true; }, false},
        SelfReloadCase{"AlreadyReloading", [](ReloadTest& r) { r.aim->reloading = true; }, false},
        SelfReloadCase{"LastShotTooRecent",
                       [](ReloadTest& r) {
                           // With a second between shots, the two frames, 0.033 s, end well before
                           // the weapon may act again.
                           r.weapon->fireRate = 1.0f;
                           r.weapon->shootStartTime = r.now();
                       },
                       false},
        SelfReloadCase{"Lowered", lowerStandingStill, false},
        SelfReloadCase{"LoweredWithSprintReload",
                       [](ReloadTest& r) {
                           // The same lowered weapon as in the case before, so the sprintReload
                           // flag alone makes the difference.
                           lowerStandingStill(r);
                           r.movement->sprintReload = true;
                       },
                       true},
        SelfReloadCase{"NoReserve", [](ReloadTest& r) { r.weapon->ammo = 0; }, false}),
    caseName<SelfReloadCase>);

// ---- Reloads cut short ----

TEST_F(ReloadTest, SprintingPastHalfTimeKeepsTheNewMagazine) {
    // The reload time is raised to 1.75 s, which puts half time at 0.875 s. The sprint comes after
    // 1.0 s, so the magazine counts as in: 30 loaded and 100 - 30 = 70 in reserve.
    armLoaded(30, 30, 0, 100, [](WeaponBehavior& w) { w.reloadTime = 1.75f; });
    step();
    ASSERT_TRUE(reloading());
    seconds(1.0f);
    movement->sprintActive = true;
    movement->moving = true;
    movement->inputY = 1.0f;
    step();
    EXPECT_FALSE(reloading());
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_EQ(weapon->ammo, 70);
    // Passes the moment at which the first reload would have finished, so a sequence left running
    // would load a second time.
    seconds(2.0f);
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_EQ(weapon->ammo, 70) << "the stopped reload does not load again";
}

// Here the sprint comes at 0.5 s, before the half time of 0.875 s, so both counts must stay as
// they were. Moving is part of the condition: a sprint while standing still does not cancel.
TEST_F(ReloadTest, SprintingBeforeHalfTimeAbandonsTheReload) {
    armLoaded(30, 30, 0, 100, [](WeaponBehavior& w) { w.reloadTime = 1.75f; });
    step();
    ASSERT_TRUE(reloading());
    seconds(0.5f);
    movement->sprintActive = true;
    movement->moving = true;
    movement->inputY = 1.0f;
    step();
    EXPECT_FALSE(reloading());
    EXPECT_EQ(weapon->bulletsLeft, 0);
    EXPECT_EQ(weapon->ammo, 100);
    // The clip runs backwards at one and a half times the speed it went in with.
    EXPECT_FLOAT_EQ((*modelClips)["Reload"].speed, weapon->reloadAnimSpeed * -1.5f) << "played back out";
    EXPECT_EQ(otherSource->clip, nullptr) << "the reload sound stops";
    seconds(2.0f);
    EXPECT_EQ(weapon->bulletsLeft, 0);
}

TEST_F(ReloadTest, FireInterruptsAShellReloadOnlyAfterTwoSteps) {
    armLoaded(6, 1, 0, 10);
    step();
    ASSERT_TRUE(reloading());
    ASSERT_EQ(weapon->bulletsLeft, 1);
    const float began = now();
    // Held from the first shell on, yet the shot must wait for two reload times, about 1.02 s. The
    // second shell goes in after the first of these, so the magazine holds two when the weapon
    // fires.
    input->fireHold = true;
    int most = 1;
    // The body is skipped on the frame of the shot, so most keeps the count from before it. The
    // five-second limit lets a weapon that never fires fail the checks instead of looping for
    // ever.
    while (stepAndShot() == false && now() < began + 5.0f)
        most = std::max(most, weapon->bulletsLeft);
    EXPECT_EQ(most, 2) << "two shells were in when the shot left";
    EXPECT_NEAR(now() - began, 2.0f * kReloadTime, 1.5f * kStep);
    EXPECT_FALSE(reloading());
    EXPECT_EQ(weapon->bulletsReloaded, 0);
}

// Unlike shell by shell, a magazine reload is not cut short by fire. From 5 of 30 it fills up to
// 30, and the shot that was waiting leaves 29.
TEST_F(ReloadTest, AMagazineReloadHoldsFireUntilItIsDone) {
    armLoaded(30, 30, 5, 100);
    weapon->startSequence("Reload");
    input->fireHold = true;
    const float began = now();
    while (stepAndShot() == false && now() < began + 5.0f) {
    }
    EXPECT_GT(now() - began, kReloadTime);
    EXPECT_EQ(weapon->bulletsLeft, 29);
}

// ---- Kick and view climb ----

struct KickCase {
    std::string name;
    bool zoomed, crouched, moving, prone;
    float meleeSwingDelay;
    float factor;     // of kickUp and kickSide
    float rollFactor; // of kickRoll
};

class KickTest : public ReloadTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KickTest, TheKickIsHardestFromTheHipCrouchedOnTheMove) {
    const KickCase& c = GetParam();
    arm([&](WeaponBehavior& w) { w.meleeSwingDelay = c.meleeSwingDelay; });
    player->zoomed = c.zoomed;
    movement->crouched = c.crouched;
    movement->prone = c.prone;
    // Stands in for the movement input, which the kick reads from the weapon and not from the
    // movement component.
    weapon->vertical = c.moving ? 1.0f : 0.0f;
    const Quaternion before = camera->transform().localRotation();
    weapon->WeaponKick();
    EXPECT_FLOAT_EQ(weapon->kickUpAmt, 7.0f * c.factor);
    EXPECT_FLOAT_EQ(weapon->kickSideAmt, 2.0f * c.factor);
    EXPECT_FLOAT_EQ(weapon->kickRollAmt, 15.0f * c.rollFactor);
    EXPECT_GT(Quaternion::angle(before, camera->transform().localRotation()), 0.0f) << "the view jerks";
    // The random roll may go to either side but its size stays between 0.75 and 1.5 times the roll
    // kick: for a hip shot, with 15 * 0.5 = 7.5, that is from 5.625 to 11.25.
    EXPECT_LE(std::abs(weapon->randZkick), 1.5f * weapon->kickRollAmt);
    EXPECT_GE(std::abs(weapon->randZkick), 0.75f * weapon->kickRollAmt);
}

// Zoomed and prone give the plain kick, and zoom wins over crouching on the move. From the hip the
// upward kick is 7 * 1.75 = 12.25, or 7 * 2.75 = 19.25 when both crouched and moving. A blade,
// known by its swing delay, counts as unzoomed.
INSTANTIATE_TEST_SUITE_P(
    Stances, KickTest,
    ::testing::Values(KickCase{"Zoomed", true, false, false, false, 0.0f, 1.0f, 1.0f},
                      KickCase{"ZoomedCrouchedMoving", true, true, true, false, 0.0f, 1.0f, 1.0f},
                      KickCase{"Prone", false, false, false, true, 0.0f, 1.0f, 1.0f},
                      KickCase{"Hip", false, false, false, false, 0.0f, 1.75f, 0.5f},
                      KickCase{"CrouchedStill", false, true, false, false, 0.0f, 1.75f, 0.5f},
                      KickCase{"CrouchedMoving", false, true, true, false, 0.0f, 2.75f, 0.5f},
                      KickCase{"ZoomedBlade", true, false, false, false, 0.5f, 1.75f, 0.5f}),
    caseName<KickCase>);

TEST_F(ReloadTest, InThirdPersonTheViewDoesNotKick) {
    arm();
    cameraController->thirdPersonActive = true;
    const Quaternion before = camera->transform().localRotation();
    weapon->WeaponKick();
    EXPECT_EQ(camera->transform().localRotation(), before);
    // Still zero, so not even the amounts are worked out in third person.
    EXPECT_FLOAT_EQ(weapon->kickUpAmt, 0.0f);
}

struct ClimbCase {
    std::string name;
    bool recoilIncrease;
    int bulletsJustFired;
    bool prone;
    bool dzAiming;
    float climb; // recoilX added, with the side kick at 0 and viewClimbRight 0.75
};

class ViewClimbTest : public ReloadTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(ViewClimbTest, TheViewClimbsMoreInALongStringOfFire) {
    const ClimbCase& c = GetParam();
    arm([&](WeaponBehavior& w) {
        w.useViewClimb = true;
        // Without a side kick, recoilX is left with the climb alone and can be compared exactly.
        w.kickSide = 0.0f;
        w.viewClimbRight = 0.75f;
        w.useRecoilIncrease = c.recoilIncrease;
        w.shotsBeforeRecoil = 4;
        w.viewKickIncrease = 1.75f;
    });
    weapon->bulletsJustFired = c.bulletsJustFired;
    movement->prone = c.prone;
    look->dzAiming = c.dzAiming;
    weapon->WeaponKick();
    EXPECT_NEAR(look->recoilX, c.climb, 1e-5f);
    // Dead zone aiming leaves the view where it is, so only the cases that climb are asked for an
    // upward recoil.
    if (c.climb > 0.0f) {
        EXPECT_GT(look->recoilY, 0.0f);
    }
}

// Without the increase the climb is 0.75 however long the string. With it, up to four earlier
// shots give 0.75 * 1.2 * 0.5 = 0.45, and five give about 0.60. Prone gives 0.19 even after nine,
// so it is decided before the string is looked at, and dead zone aiming gives none.
INSTANTIATE_TEST_SUITE_P(Shots, ViewClimbTest,
                         ::testing::Values(ClimbCase{"Plain", false, 7, false, false, 0.75f},
                                           ClimbCase{"FirstShot", true, 0, false, false, 0.75f * 1.2f * 0.5f},
                                           ClimbCase{"FifthShot", true, 4, false, false, 0.75f * 1.2f * 0.5f},
                                           ClimbCase{"SixthShot", true, 5, false, false,
                                                     0.75f * std::pow(2.0f, 1.2f / 1.75f) * 0.5f},
                                           ClimbCase{"Prone", true, 9, true, false, 0.75f * 0.5f * 0.5f},
                                           ClimbCase{"DeadZoneAiming", true, 0, false, true, 0.0f}),
                         caseName<ClimbCase>);

// ---- Spent shells ----

class ShellTest : public ReloadTest {
public:
    ObjectPool* pool = nullptr;
    GameObject* port = nullptr;
    GameObject* bodyWeapon = nullptr;

    void armShells() {
        arm([&](WeaponBehavior& w) {
            GameObject& casing = engine.createObject("Casing");
            // The template is kept inactive so that only the casings taken from the pool take part
            // in the scene.
            casing.setActive(false);
            // Without gravity the speed read after the shot comes from the throw alone.
            casing.addComponent<Rigidbody>().useGravity = false;
            casing.addComponent<ShellCasing>();
            pool = &engine.createObject("Pool").addComponent<ObjectPool>();
            pool->pools = {{.name = "shells", .templateObject = &casing, .size = 2}};
            port = &engine.createObject("Shell Port", &model->transform());
            w.shellEjectPosition = port->transform();
            w.spawnShell = true;
            // All of the throw is along one axis with a force of 1, so the speed shows the random
            // spread directly.
            w.shellSide = 0.0f;
            w.shellUp = 0.0f;
            w.shellForward = 1.0f;
            w.shellForce = 1.0f;
            GameObject& body = engine.createObject("Body");
            bodyWeapon = &engine.createObject("Body Weapon", &body.transform());
            body.addComponent<BodyModel>().weaponMesh = bodyWeapon;
            movement->VisibleBody = &body;
        });
    }

    /// The casing of the shot fired now.
    GameObject* shoot() {
        weapon->Fire();
        return weapon->shell.get();
    }
};

TEST_F(ShellTest, AShotThrowsACasingOutOfThePort) {
    armShells();
    GameObject* casing = shoot();
    ASSERT_NE(casing, nullptr);
    const ShellCasing* shell = casing->getComponent<ShellCasing>();
    EXPECT_TRUE(shell->flying());
    EXPECT_EQ(shell->gunObj.get(), weaponObject);
    EXPECT_EQ(shell->playerObj.get(), playerObject);
    EXPECT_EQ(casing->transform().localScale(), Vector3::one());
    const float speed = casing->getComponent<Rigidbody>()->velocity().magnitude();
    // The first-person throw is random between 0.4 and 0.6; the small margin is for rounding.
    EXPECT_GE(speed, 0.4f - 1e-4f);
    EXPECT_LE(speed, 0.6f + 1e-4f);
}

TEST_F(ShellTest, AThirdPersonCasingIsDrawnLargerAndThrownHarder) {
    armShells();
    cameraController->thirdPersonActive = true;
    GameObject* casing = shoot();
    ASSERT_NE(casing, nullptr);
    // The casing must leave from the body's weapon, since the one in the player's hands is shrunk
    // in this view.
    EXPECT_EQ(weapon->shellEjectPos.get(), &bodyWeapon->transform());
    EXPECT_EQ(casing->transform().localScale(), (Vector3{2, 2, 2}));
    const float speed = casing->getComponent<Rigidbody>()->velocity().magnitude();
    // One and a half times the first-person range: 0.4 to 0.6 becomes 0.6 to 0.9.
    EXPECT_GE(speed, 0.6f - 1e-4f);
    EXPECT_LE(speed, 0.9f + 1e-4f);
}

TEST_F(ShellTest, ALargeThirdPersonCasingShrinksAndIsNotThrownHarder) {
    armShells();
    // Set after arming and before the shot. A casing of scale 1 grows to 2 in third person, but
    // one of 4 is brought down to 3 and keeps the first-person limit of 0.6 on its speed.
    weapon->shellScale = {4, 4, 4};
    cameraController->thirdPersonActive = true;
    GameObject* casing = shoot();
    ASSERT_NE(casing, nullptr);
    EXPECT_EQ(casing->transform().localScale(), (Vector3{3, 3, 3}));
    EXPECT_LE(casing->getComponent<Rigidbody>()->velocity().magnitude(), 0.6f + 1e-4f);
}

} // namespace
} // namespace weapontest
