// What the player sees and hears of the weapon in hand from frame to frame: the model in third
// person, the shot origin, the ammunition numbers, the flashlight, sound pitch, the flash fading,
// the sprint pose, the gun angles, shading and the roll.

#include "platform/core/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "tests/weapons/WeaponFixture.h"

namespace weapontest {
namespace {

TEST_F(WeaponTest, ThirdPersonShrinksTheModelAndFirstPersonRestoresIt) {
    build();
    model->transform().setLocalScale({1.2f, 1.2f, 1.2f});
    // The model is scaled after the weapon has started, so the scale to go back to must be set by
    // hand as well.
    weapon->initialWeaponMeshScale = {1.2f, 1.2f, 1.2f};
    flashRenderer->setEnabled(true);
    cameraController->thirdPersonActive = true;
    step();
    // The tolerance is far below 0.001, so a model shrunk to nothing would not pass for one shrunk
    // to a thousandth.
    EXPECT_TRUE(approxEqual(model->transform().localScale(), Vector3{0.001f, 0.001f, 0.001f}, 1e-7f));
    EXPECT_TRUE(weapon->thirdpersonState);
    EXPECT_FALSE(flashRenderer->enabled());
    flashRenderer->setEnabled(true);
    step();
    EXPECT_FALSE(flashRenderer->enabled()) << "the flash stays off in every third-person frame";

    cameraController->thirdPersonActive = false;
    step();
    EXPECT_TRUE(approxEqual(model->transform().localScale(), Vector3{1.2f, 1.2f, 1.2f}, 1e-6f));
    EXPECT_FALSE(weapon->thirdpersonState);
}

TEST_F(WeaponTest, AModelWithoutClipsIsNotShrunk) {
    build();
    engine.destroy(*modelClips);
    // This frame runs before the view changes, so the switch to third person already finds the
    // clips gone. The state flag must still follow the view although the scale is left alone.
    step();
    cameraController->thirdPersonActive = true;
    step();
    EXPECT_TRUE(approxEqual(model->transform().localScale(), Vector3::one(), 1e-6f));
    EXPECT_TRUE(weapon->thirdpersonState);
}

TEST_F(WeaponTest, TheShotLeavesFromBehindTheFlash) {
    build();
    // A turn about z leaves the forward direction alone, so it cannot disturb the origin check; it
    // is there for the last check, that the frame turns the muzzle straight again.
    flash->transform().setLocalRotation(Quaternion::euler(0, 0, 25)); // a shot's random turn
    step();
    const Transform& muzzle = flash->transform();
    // The origin is half a unit back along the muzzle's forward. With the muzzle 0.9 ahead of the
    // camera, as the rig places it, the shot starts about 0.4 ahead of the camera.
    EXPECT_TRUE(approxEqual(weapon->origin, muzzle.position() - muzzle.forward() * 0.5f, 1e-5f));
    EXPECT_EQ(muzzle.localRotation(), Quaternion::identity());
}

TEST_F(WeaponTest, TheAimRayRunsFromTheCameraAlongTheHolder) {
    build();
    // Ten degrees part the holder's forward from the camera's, so the check fails if the direction
    // is taken from the camera. The origin must still be the camera's position.
    holder->transform().setLocalRotation(Quaternion::euler(0, 10, 0));
    step();
    EXPECT_TRUE(approxEqual(weapon->weaponRay.origin, camera->transform().position(), 1e-5f));
    EXPECT_TRUE(approxEqual(weapon->weaponLookDirection, holder->transform().forward(), 1e-5f));
}

// The first three values after the name are put into the weapon; the offsets and showMags are what
// the shadow text must hold after a frame.
struct AmmoCase {
    const char* name;
    float meleeSwingDelay;
    bool unarmed;
    bool doReload;
    float horizontal;
    float vertical;
    bool showMags;
};

class AmmoDisplayTest : public WeaponTest, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoDisplayTest, BothAmmunitionTextsShowTheStockAndTheirOffsets) {
    const AmmoCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.meleeSwingDelay = c.meleeSwingDelay;
        w.unarmed = c.unarmed;
        w.doReload = c.doReload;
        w.bulletsLeft = 7;
        w.ammo = 40;
    });
    // Raised by hand first, so the false expected of the grenade can only come from the weapon's
    // frame.
    ammoShadow->showMags = true;
    step();
    // Compared with the weapon's live count and not with the 7 set at build, so the check is that
    // the text agrees with the weapon.
    EXPECT_EQ(ammoShadow->ammoGui, weapon->bulletsLeft);
    EXPECT_EQ(ammoShadow->ammoGui2, 40);
    EXPECT_EQ(ammoText->ammoGui2, 40);
    EXPECT_FLOAT_EQ(ammoShadow->horizontalOffsetAmt, c.horizontal);
    EXPECT_FLOAT_EQ(ammoShadow->verticalOffsetAmt, c.vertical);
    EXPECT_EQ(ammoShadow->showMags, c.showMags);
}

// A swing delay above zero or empty hands moves the text to 5 and 5; the others keep the shadow's
// own 2 and -2. Magazines are hidden for the grenade alone, which does not reload but is neither a
// blade nor empty hands.
INSTANTIATE_TEST_SUITE_P(Kinds, AmmoDisplayTest,
                         ::testing::Values(AmmoCase{"Rifle", 0.0f, false, true, 2.0f, -2.0f, true},
                                           AmmoCase{"Grenade", 0.0f, false, false, 2.0f, -2.0f, false},
                                           AmmoCase{"Knife", 0.3f, false, false, 5.0f, 5.0f, true},
                                           AmmoCase{"EmptyHands", 0.0f, true, false, 5.0f, 5.0f, true}),
                         caseName<AmmoCase>);

// Adds a spotlight to the weapon. The lamp base hangs from the model but the lamp itself has no
// parent, so the lamp turns with the weapon only if the weapon's frame copies the base to it.
class FlashlightTest : public WeaponTest {
public:
    GameObject* lampBase = nullptr;
    GameObject* lamp = nullptr;
    Light* beam = nullptr;

    void buildWithLight(bool zoomSwitch) {
        build([&](WeaponBehavior& w) {
            lampBase = &engine.createObject("Lamp Base", &model->transform());
            lamp = &engine.createObject("Lamp");
            beam = &lamp->addComponent<Light>();
            beam->type = LightType::Spot;
            w.useLight = true;
            w.useZoomSwitch = zoomSwitch;
            w.lightBaseObj = lampBase->transform();
            w.spot = beam;
        });
        weapon->InitializeWeapon(); // drawn: the light as the scene left it, off
    }
    // Takes the input field by reference and holds it up for exactly one frame. The input
    // component is switched off, so the flag has to be lowered here; left up, it would count as a
    // press in the next frames too.
    void press(bool& flag) {
        flag = true;
        step();
        flag = false;
    }
};

// Two presses give two clicks, so the count also shows that neither drawing the weapon nor the
// five idle frames made one.
TEST_F(FlashlightTest, EachPressSwitchesTheLightOnce) {
    buildWithLight(false);
    EXPECT_FALSE(beam->enabled()) << "off as the scene left it";
    press(input->flashlightPress);
    EXPECT_TRUE(beam->enabled());
    EXPECT_TRUE(weapon->lightOn);
    step(5);
    EXPECT_TRUE(beam->enabled()) << "no press, no change";
    press(input->flashlightPress);
    EXPECT_FALSE(beam->enabled());
    EXPECT_EQ(timesPlayed("Click"), 2);
}

TEST_F(FlashlightTest, TheZoomButtonSwitchesOnlyWhenItIsTheLightSwitch) {
    buildWithLight(false);
    press(input->zoomPress);
    EXPECT_FALSE(beam->enabled());
}

TEST_F(FlashlightTest, WithTheZoomSwitchTheZoomButtonSwitchesTheLight) {
    buildWithLight(true);
    press(input->zoomPress);
    EXPECT_TRUE(beam->enabled());
}

TEST_F(FlashlightTest, TheBeamFollowsItsBaseTurnedRoundWhenFlipped) {
    buildWithLight(false);
    // Set in world space, so the comparison does not depend on how the model above it is turned.
    // Angles are in degrees, and a hundredth of one is allowed for rounding.
    lampBase->transform().setRotation(Quaternion::euler(10, 20, 0));
    step();
    EXPECT_LT(Quaternion::angle(lamp->transform().rotation(), lampBase->transform().rotation()), 0.01f);
    weapon->flipLightFacing = true;
    step();
    // Flipping turns the lamp half a circle, so its forward must be the exact opposite of its
    // base's.
    EXPECT_TRUE(approxEqual(lamp->transform().forward(), -lampBase->transform().forward(), 1e-4f));
}

// Shot sources take the time scale times the shot's own pitch, 0.5 * 0.98 = 0.49, while the other
// source takes the time scale alone. At a time scale of zero both come out as zero.
TEST_F(WeaponTest, WeaponSoundsFollowTheTimeScale) {
    build();
    weapon->firePitch = 0.98f;
    engine.time().setTimeScale(0.5f);
    step();
    EXPECT_FLOAT_EQ(otherSource->pitch, 0.5f);
    EXPECT_FLOAT_EQ(shotSource->pitch, 0.49f);
    EXPECT_FLOAT_EQ(secondShotSource->pitch, 0.49f);
    engine.time().setTimeScale(0.0f);
    step();
    EXPECT_FLOAT_EQ(otherSource->pitch, 0.0f) << "time standing still silences the weapon";
    EXPECT_FLOAT_EQ(shotSource->pitch, 0.0f);
}

// The time is the starting alpha divided by the fading rate of that kind of weapon, so a changed
// rate has to be changed in the table too.
struct FlashFadeCase {
    const char* name;
    int projectileCount;
    bool semiAuto;
    float seconds; // how long 0.45 alpha lasts
};

class FlashFadeTest : public WeaponTest, public ::testing::WithParamInterface<FlashFadeCase> {};

// Checks both sides of the moment the flash dies. The automatic needs 0.45 / 6.5 = 0.069 s, or
// 4.15 frames, cut to 4: after 3 frames the alpha is still 0.45 - 3 * 6.5 / 60 = 0.125, and after
// 6 the renderer must be off.
TEST_P(FlashFadeTest, TheFlashFadesAtTheRateOfItsKind) {
    const FlashFadeCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.projectileCount = c.projectileCount;
        w.semiAuto = c.semiAuto;
    });
    // A shot's flash.
    weapon->muzzleFlashColor.a = 0.45f;
    flashRenderer->setEnabled(true);
    const int frames = static_cast<int>(c.seconds / kStep);
    step(frames - 1);
    EXPECT_TRUE(flashRenderer->enabled());
    EXPECT_GT(weapon->muzzleFlashColor.a, 0.0f);
    // The fading value must reach the material as well, since that is the one that gets drawn.
    EXPECT_FLOAT_EQ(flashRenderer->material()->getColor("_TintColor").a, weapon->muzzleFlashColor.a);
    // Cutting to whole frames and stepping one fewer leaves less than two frames of flash, so
    // three more always pass its end.
    step(3);
    EXPECT_FALSE(flashRenderer->enabled());
}

// The shotgun is semi-automatic too but fades at 2.0 and not at 3.5, so the projectile count has
// to be asked about before the firing mode.
INSTANTIATE_TEST_SUITE_P(Kinds, FlashFadeTest,
                         ::testing::Values(FlashFadeCase{"Automatic", 1, false, 0.45f / 6.5f},
                                           FlashFadeCase{"SingleShot", 1, true, 0.45f / 3.5f},
                                           FlashFadeCase{"Shotgun", 8, true, 0.45f / 2.0f}),
                         caseName<FlashFadeCase>);

TEST_F(WeaponTest, TheFlareHoldsThenGoesOut) {
    build();
    flashLight->setEnabled(true);
    flashLight->intensity = 8.0f;
    weapon->shootStartTime = now();
    // Runs 5 frames, 0.083 s, in which the light must keep its full strength. The 6 frames after
    // that bring it to 0.183 s, when it must be out.
    seconds(0.09f);
    EXPECT_FLOAT_EQ(flashLight->intensity, 8.0f);
    seconds(0.1f);
    EXPECT_FALSE(flashLight->enabled());
}

TEST_F(WeaponTest, ADeadPlayersFlashDoesNotFade) {
    build();
    player->hitPoints = 0.0f;
    weapon->muzzleFlashColor.a = 0.45f;
    flashRenderer->setEnabled(true);
    // Thirty frames, more than twice the longest fade in the table above, so a flash that still
    // faded would be gone by now.
    seconds(0.5f);
    EXPECT_TRUE(flashRenderer->enabled());
}

// Raising the weapon is the same clip run backwards. The change is stamped on the inventory in the
// very frame it happens.
TEST_F(WeaponTest, TheSprintPosePlaysForwardsThenBackwards) {
    build();
    movement->moving = true;
    movement->sprintActive = true; // lowered for the sprint
    movement->inputY = 1.0f;
    step();
    EXPECT_TRUE(weapon->sprintAnimState);
    EXPECT_FLOAT_EQ((*poseClips)["RifleSprinting"].speed, 2.0f);
    EXPECT_TRUE(poseClips->isPlaying("RifleSprinting"));
    EXPECT_FLOAT_EQ(inventory->sprintSwitchTime, now());

    // At speed 2 the half-second clip is over in 0.25 s, so by now its time could have run past
    // the end.
    seconds(0.5f);
    movement->sprintActive = false;
    step();
    EXPECT_FALSE(weapon->sprintAnimState);
    EXPECT_FLOAT_EQ((*poseClips)["RifleSprinting"].speed, -2.0f);
    // Playing backwards has to start from the end of the clip at the latest. From a later time the
    // weapon would first hang still while the clip counted down to its end.
    EXPECT_LE((*poseClips)["RifleSprinting"].normalizedTime(), 1.0f);
}

TEST_F(WeaponTest, APistolUsesItsOwnFasterPose) {
    build([](WeaponBehavior& w) { w.PistolSprintAnim = true; });
    movement->moving = true;
    movement->sprintActive = true;
    movement->inputY = 1.0f;
    step();
    // Twice the rifle's speed. The rifle's clip is on the same component and must stay quiet.
    EXPECT_FLOAT_EQ((*poseClips)["PistolSprinting"].speed, 4.0f);
    EXPECT_FALSE(poseClips->isPlaying("RifleSprinting"));
}

TEST_F(WeaponTest, StandingStillOrCrouchedTheWeaponStaysUp) {
    build();
    movement->sprintActive = true;
    movement->moving = false;
    step();
    EXPECT_FALSE(weapon->sprintAnimState);
    movement->moving = true;
    movement->crouched = true;
    step();
    EXPECT_FALSE(weapon->sprintAnimState);
}

// The first frame must land strictly between start and target, which rules out a jump; 90 frames
// later the rest must be within 0.05 degrees, both in the field and on the weapon's transform.
TEST_F(WeaponTest, GunAnglesEaseTowardsTheirTarget) {
    build();
    weapon->gunAnglesTarget = {0, 0, 20};
    step();
    const float first = weapon->gunAngles.z;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 20.0f);
    seconds(1.5f);
    EXPECT_NEAR(weapon->gunAngles.z, 20.0f, 0.05f);
    EXPECT_NEAR(weaponObject->transform().localEulerAngles().z, 20.0f, 0.05f);
}

// From 350 to 10 is 20 degrees forwards or 340 back. The angle is not wrapped on the way, so it
// should end near 370, which deltaAngle counts as equal to 10 and which is above 300.
TEST_F(WeaponTest, GunAnglesTakeTheShortWayRound) {
    build();
    weapon->gunAngles = {0, 350, 0};
    weapon->gunAnglesTarget = {0, 10, 0};
    seconds(1.5f);
    EXPECT_NEAR(math::deltaAngle(weapon->gunAngles.y, 10.0f), 0.0f, 0.05f);
    EXPECT_GT(weapon->gunAngles.y, 300.0f) << "through 360, not back through 180";
}

TEST_F(WeaponTest, TheModelDarkensInTheShadeAndBrightensInTheSun) {
    GameObject* sun = nullptr;
    build([&](WeaponBehavior& w) {
        // The layer mask that the look towards the sun goes by; the roof has to be on this layer
        // to cast shade.
        w.shadeWeapon = true;
        w.bulletMask = layerBit(0);
        sun = &engine.createObject("Sun");
        sun->transform().setPosition({0, 50, 0});
        inventory->sunLightObj = sun;
        inventory->shadeColor = Color{0.3f, 0.3f, 0.3f, 1.0f};
    });
    GameObject& roof = engine.createObject("Roof");
    // The roof lies between the weapon, near the ground, and the sun at height 50, and is wide
    // enough to cover the weapon's place off the player's middle.
    roof.transform().setPosition({0, 10, 0});
    roof.addComponent<BoxCollider>().size = {20, 1, 20};
    // The colour moves over time, so a full second is given before comparing, with 0.05 left for
    // the remainder. The same holds for the way back to 1.0.
    seconds(1.0f);
    EXPECT_TRUE(weapon->shaded);
    EXPECT_NEAR(modelRenderer->material()->getColor("_Color").r, 0.3f, 0.05f);

    engine.destroy(roof);
    seconds(1.0f);
    EXPECT_FALSE(weapon->shaded);
    EXPECT_NEAR(modelRenderer->material()->getColor("_Color").r, 1.0f, 0.05f);
}

// ---- The roll of the late frame step ----

struct RollCase {
    const char* name;
    bool justFired;
    bool zoomIsBlock;
    bool zoomed;
    bool canBackstab;
    float expected;
};

class RollTargetTest : public WeaponTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollTargetTest, TheRollTargetFollowsShotBlockAndBackstab) {
    const RollCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.zoomIsBlock = c.zoomIsBlock;
        w.blockRoll = 20.0f;
        w.backstabRoll = 35.0f;
    });
    // Moves the clock away from the start of the level, so that only the cases that set the shot
    // time to now count as having just fired.
    seconds(0.5f);
    player->zoomed = c.zoomed;
    player->canBackstab = c.canBackstab;
    if (c.justFired) weapon->shootStartTime = now();
    step();
    EXPECT_FLOAT_EQ(weapon->weapRollAmt, c.expected);
}

// The rows fix the order of precedence: a fresh shot levels the weapon whatever else holds, then a
// possible backstab beats the block, and the block needs both zoomIsBlock and the zoom. With none
// of these the target is 0.
INSTANTIATE_TEST_SUITE_P(States, RollTargetTest,
                         ::testing::Values(RollCase{"Level", false, false, false, false, 0.0f},
                                           RollCase{"Backstab", false, false, false, true, 35.0f},
                                           RollCase{"Block", false, true, true, false, 20.0f},
                                           RollCase{"BlockBackstab", false, true, true, true, 35.0f},
                                           RollCase{"AfterShotBackstab", true, false, false, true, 0.0f},
                                           RollCase{"AfterShotBlock", true, true, true, false, 0.0f}),
                         caseName<RollCase>);

TEST_F(WeaponTest, TheRollSettlesBackOnItsTarget) {
    build();
    model->transform().setLocalRotation(Quaternion::euler(0, 0, 12));
    step();
    // Local angles may be reported near 360 for a small negative roll, so the difference is taken
    // the short way round: 359 against 0 is one degree.
    const float first =
        std::fabs(math::deltaAngle(weapon->initialRollAngle, model->transform().localEulerAngles().z));
    EXPECT_LT(first, 12.0f) << "the first step already turns it back";
    seconds(3.0f);
    EXPECT_NEAR(math::deltaAngle(weapon->initialRollAngle, model->transform().localEulerAngles().z), 0.0f,
                0.5f);
}

// The direction of the lean is left open; the test asks only that it can be seen, stays below 45
// degrees and dies away once the input is gone.
TEST_F(WeaponTest, StrafingLeansTheWeaponAndLettingGoLevelsIt) {
    build();
    movement->inputX = 1.0f;
    seconds(0.5f);
    const float leaning = math::deltaAngle(weapon->initialRollAngle, model->transform().localEulerAngles().z);
    EXPECT_GT(std::fabs(leaning), 0.05f);
    EXPECT_LT(std::fabs(leaning), 45.0f) << "a lean, not a spin";
    movement->inputX = 0.0f;
    seconds(4.0f);
    EXPECT_NEAR(math::deltaAngle(weapon->initialRollAngle, model->transform().localEulerAngles().z), 0.0f,
                0.5f);
}

// The slide has a steady rate of 0.05 a second: from 0.1 away, one second leaves 0.05. After 2.5 s
// it could have covered 0.125, more than the distance, so it must have stopped exactly at home.
TEST_F(WeaponTest, ZoomedTheModelSlidesBackToItsPlace) {
    build();
    const Vector3 home = weapon->weaponMeshInitalPos;
    model->transform().setLocalPosition(home + Vector3{0.1f, 0, 0});
    player->zoomed = true;
    seconds(1.0f);
    EXPECT_NEAR(model->transform().localPosition().x - home.x, 0.1f - 0.05f, 0.002f);
    seconds(1.5f);
    EXPECT_TRUE(approxEqual(model->transform().localPosition(), home, 1e-5f));
}

TEST_F(WeaponTest, NotZoomedTheModelStaysWhereItIsPut) {
    build();
    const Vector3 moved = weapon->weaponMeshInitalPos + Vector3{0.1f, 0, 0};
    model->transform().setLocalPosition(moved);
    seconds(1.0f);
    // Zoomed, the model would have moved 0.05 in this time, five times the tolerance, so the slide
    // cannot hide in it.
    EXPECT_NEAR(model->transform().localPosition().x, moved.x, 0.01f);
}

TEST_F(WeaponTest, NoRollWhileTimeStandsStillOrWhenSwitchedOff) {
    build([](WeaponBehavior& w) { w.doWeaponRoll = false; });
    model->transform().setLocalRotation(Quaternion::euler(0, 0, 12));
    seconds(0.5f);
    EXPECT_NEAR(model->transform().localEulerAngles().z, 12.0f, 1e-3f);
    // The roll is allowed and time stopped with no frame between them, so the model still stands
    // at 12 degrees when the second half begins. seconds() goes on counting frames even though the
    // clock stands.
    weapon->doWeaponRoll = true;
    engine.time().setTimeScale(0.0f);
    seconds(0.5f);
    EXPECT_NEAR(model->transform().localEulerAngles().z, 12.0f, 1e-3f);
}

} // namespace
} // namespace weapontest
