// The weapon's start-up and its draw: what a weapon looks like the moment the player holds it.

#include "platform/core/MathUtil.h"
#include "tests/weapons/WeaponFixture.h"

namespace weapontest {
namespace {

// ---- Start step ----

TEST_F(WeaponTest, StartFindsTheRigTheSoundsAndTheMaterials) {
    // With no renderer exempted, the start collects two materials from the model and one from the
    // flash, hence three. The next test exempts the model's renderer and the count falls to one.
    build([](WeaponBehavior& w) { w.ignoreMeshShading = nullptr; });
    EXPECT_EQ(weapon->playerObj.get(), playerObject);
    EXPECT_EQ(weapon->weaponObj.get(), holder);
    EXPECT_EQ(weapon->FPSPlayerComponent.get(), player);
    EXPECT_EQ(weapon->FPSWalkerComponent.get(), movement);
    EXPECT_EQ(weapon->PlayerWeaponsComponent.get(), inventory);
    EXPECT_EQ(weapon->CameraControlComponent.get(), cameraController);
    EXPECT_EQ(weapon->CameraAnimationComponent.get(), cameraClips);
    EXPECT_EQ(weapon->WeaponAnimationComponent.get(), modelClips);
    EXPECT_EQ(weapon->AnimationComponent.get(), poseClips);
    EXPECT_EQ(weapon->AmmoText1.get(), ammoText);
    // An ASSERT, because the next line indexes element 1 and a shorter list would be read past its
    // end.
    ASSERT_EQ(weapon->AmmoText2.size(), 2u);
    EXPECT_EQ(weapon->AmmoText2[1].get(), ammoShadow);
    EXPECT_EQ(weapon->firefx.get(), shotSource);
    EXPECT_EQ(weapon->otherfx.get(), otherSource);
    EXPECT_EQ(weapon->autoFireAsource2.get(), secondShotSource);
    EXPECT_EQ(shotSource->clip, shotSound) << "the shot source now plays this weapon's shot";
    EXPECT_EQ(weapon->fireSnd, shotSound);
    EXPECT_NE(weapon->capsule.get(), nullptr);
    // The model's two materials and the flash's one.
    EXPECT_EQ(weapon->materialList.size(), 3u);
}

TEST_F(WeaponTest, ARendererLeftOutOfShadingKeepsItsMaterials) {
    build([this](WeaponBehavior& w) { w.ignoreMeshShading = modelRenderer; });
    // Three materials less the model's two leaves the flash's one. The count is asserted first
    // because the next line dereferences element 0.
    ASSERT_EQ(weapon->materialList.size(), 1u);
    EXPECT_EQ(weapon->materialList[0]->name(), "Flash");
}

TEST_F(WeaponTest, ShellLoaderSpeedIsDecidedBeforeTheReloadCountIsClamped) {
    // The defaults: 30 a magazine, 50 a reload.
    build();
    // A speed of 1.5 shows that the unclamped 50 was compared with the magazine of 30. Had the
    // clamp run first, both numbers would be 30 and the clip would stay at 1.0, as in the next
    // test.
    EXPECT_FLOAT_EQ((*modelClips)["Neutral"].speed, 1.5f);
    EXPECT_EQ(weapon->bulletsToReload, 30) << "a reload never loads past a full magazine";
}

TEST_F(WeaponTest, WholeMagazineWeaponKeepsItsNeutralSpeed) {
    // A reload equal to the default magazine of 30 loads everything in one go, so the weapon does
    // not count as a shell loader.
    build([](WeaponBehavior& w) { w.bulletsToReload = 30; });
    EXPECT_FLOAT_EQ((*modelClips)["Neutral"].speed, 1.0f);
    EXPECT_FLOAT_EQ((*modelClips)["Fire"].speed, weapon->fireAnimSpeed);
    EXPECT_FLOAT_EQ((*modelClips)["Reload"].speed, weapon->reloadAnimSpeed);
    EXPECT_FLOAT_EQ((*poseClips)["RifleSprinting"].speed, -1.5f);
}

TEST_F(WeaponTest, AGunStartsWithItsFlashDarkAndItsMagazineClamped) {
    build([](WeaponBehavior& w) {
        // Both counts are set above their limits before the start step runs: 45 against the
        // default magazine of 30, and 1200 against the maximum of 300 set here.
        w.bulletsLeft = 45;
        w.ammo = 1200;
        w.maxAmmo = 300;
    });
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_EQ(weapon->ammo, 300);
    EXPECT_FALSE(flashRenderer->enabled());
    EXPECT_FALSE(flashLight->enabled());
    EXPECT_EQ(weapon->muzzleFlashColor, (Color{1.0f, 0.8f, 0.5f, 0.45f}))
        << "taken from the flash's material";
    // The empty hands below end up with -16 instead, so -1 tells that the start treated this
    // weapon as a real one.
    EXPECT_FLOAT_EQ(weapon->shootStartTime, -1.0f);
}

TEST_F(WeaponTest, NegativeStockStartsEmpty) {
    build([](WeaponBehavior& w) {
        // The clamp needs a lower bound too: without it, -3 and -10 would pass an upper limit
        // check unchanged.
        w.bulletsLeft = -3;
        w.ammo = -10;
    });
    EXPECT_EQ(weapon->bulletsLeft, 0);
    EXPECT_EQ(weapon->ammo, 0);
}

TEST_F(WeaponTest, AMeleeWeaponStartsFullAndKeepsItsFlash) {
    build([this](WeaponBehavior& w) {
        engine.time().setTimeScale(0.0f); // look before the first frame fades anything
        // The swing delay above zero is what makes this a melee weapon. Its start fills the
        // magazine, so 0 becomes the full clip of 1, and it leaves the flash renderer on where a
        // gun's is switched off.
        w.meleeSwingDelay = 0.2f;
        w.bulletsPerClip = 1;
        w.bulletsLeft = 0;
    });
    EXPECT_EQ(weapon->bulletsLeft, 1);
    EXPECT_TRUE(flashRenderer->enabled());
}

TEST_F(WeaponTest, TheEmptyHandsStartUntouched) {
    build([this](WeaponBehavior& w) {
        // Time stands still for the same reason as in the melee test: a running frame could fade
        // the flash before it is checked.
        engine.time().setTimeScale(0.0f);
        w.unarmed = true;
        // 45 is over the default magazine of 30, so finding it unchanged proves that the clamp is
        // skipped for unarmed hands.
        w.bulletsLeft = 45;
    });
    EXPECT_EQ(weapon->bulletsLeft, 45);
    EXPECT_FLOAT_EQ(weapon->shootStartTime, -16.0f);
    EXPECT_TRUE(flashRenderer->enabled());
}

// One weapon setup and the two values the start derives from it. Recovery depends on the sprint
// pose alone: 0.2 with the pistol's, 0.4 without. For the flash fade, more than one projectile
// gives 2.0 whatever the trigger; a single projectile gives 3.5 when semi-automatic and 6.5 when
// not.
struct KindCase {
    const char* name;
    bool pistolSprint;
    int projectileCount;
    bool semiAuto;
    float recoveryTimeAmt;
    float muzzleFlashReduction;
};

class WeaponKindTest : public WeaponTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WeaponKindTest, RecoveryAndFlashFadeFollowTheKind) {
    const KindCase& kind = GetParam();
    build([&](WeaponBehavior& w) {
        w.PistolSprintAnim = kind.pistolSprint;
        w.projectileCount = kind.projectileCount;
        w.semiAuto = kind.semiAuto;
    });
    EXPECT_FLOAT_EQ(weapon->recoveryTimeAmt, kind.recoveryTimeAmt);
    EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, kind.muzzleFlashReduction);
}

// TwoPellets is the smallest count that takes the pellet fade. PumpPistol shows that the two
// values are chosen independently, pairing the pistol's 0.2 with the pellets' 2.0.
INSTANTIATE_TEST_SUITE_P(Kinds, WeaponKindTest,
                         ::testing::Values(KindCase{"Pistol", true, 1, true, 0.2f, 3.5f},
                                           KindCase{"Rifle", false, 1, false, 0.4f, 6.5f},
                                           KindCase{"SingleShotRifle", false, 1, true, 0.4f, 3.5f},
                                           KindCase{"Shotgun", false, 8, true, 0.4f, 2.0f},
                                           KindCase{"TwoPellets", false, 2, false, 0.4f, 2.0f},
                                           KindCase{"PumpPistol", true, 6, false, 0.2f, 2.0f}),
                         caseName<KindCase>);

TEST_F(WeaponTest, TheWaterLayerIsTheOnlyOneLeftOutOfTheSecondRay) {
    // Layer 18 is the water. The others include both ends of a 32-bit mask, 0 and 31, so a mask
    // that lost anything besides bit 18 would fail.
    const LayerMask shots = layerBit(0) | layerBit(9) | layerBit(13) | layerBit(18) | layerBit(31);
    build([&](WeaponBehavior& w) { w.bulletMask = shots; });
    EXPECT_EQ(weapon->liquidMask, layerBit(0) | layerBit(9) | layerBit(13) | layerBit(31));
}

TEST_F(WeaponTest, AMaskWithoutWaterStaysAsItIs) {
    // Bit 18 is already clear here. The start has to clear it rather than toggle it, or the water
    // would be switched back on in the mask.
    build([](WeaponBehavior& w) { w.bulletMask = kAllLayers & ~layerBit(18); });
    EXPECT_EQ(weapon->liquidMask, kAllLayers & ~layerBit(18));
}

TEST_F(WeaponTest, AtStartTheOriginLiesAheadOfTheFlash) {
    // With time stopped the first frame step leaves the origin where the start put it.
    build([this](WeaponBehavior&) { engine.time().setTimeScale(0.0f); });
    // The expected origin is half a unit along the flash's forward axis, not the flash's own
    // position. The small tolerance only absorbs float rounding.
    const Transform& muzzle = flash->transform();
    EXPECT_TRUE(approxEqual(weapon->origin, muzzle.position() + muzzle.forward() * 0.5f, 1e-5f));
}

TEST_F(WeaponTest, AShotOriginObjectWinsOverTheFlash) {
    GameObject* tip = nullptr;
    build([&](WeaponBehavior& w) {
        // The tip is made inside the callback because it must be the weapon's shot origin before
        // the start step runs. The pointer is captured by reference so that the check below can
        // reach it.
        tip = &engine.createObject("Shot Origin", &model->transform());
        tip->transform().setLocalPosition({0, 0.05f, 0.6f});
        w.shotOrigin = tip->transform();
    });
    // The origin is the tip's position itself: the half unit added ahead of the flash does not
    // apply here.
    EXPECT_TRUE(approxEqual(weapon->origin, tip->transform().position(), 1e-5f));
}

struct FireButtonCase {
    const char* name; // the pickup
    bool shown;
};

class FireButtonTest : public WeaponTest, public ::testing::WithParamInterface<FireButtonCase> {};

TEST_P(FireButtonTest, HandReleasedWeaponsShowTheFireButton) {
    // The empty callback leaves the weapon's settings as the fixture made them, so the pickup's
    // name is the only thing that varies between the rows.
    build({}, GetParam().name);
    EXPECT_EQ(fireButton->activeSelf(), GetParam().shown);
}

// The match on the name is case-sensitive: Pickup_Grenade shows the button, Pickup_grenade does
// not. Renaming a pickup can therefore change whether its button appears.
INSTANTIATE_TEST_SUITE_P(Pickups, FireButtonTest,
                         ::testing::Values(FireButtonCase{"Pickup_Bow", true},
                                           FireButtonCase{"Pickup_Grenade", true},
                                           FireButtonCase{"Pickup_M1911", false},
                                           FireButtonCase{"Pickup_Sniper", false},
                                           FireButtonCase{"Pickup_grenade", false}),
                         caseName<FireButtonCase>);

// ---- Draw ----

TEST_F(WeaponTest, ADrawInTheLevelsOpeningSecondsIsSilentAndReadyAtOnce) {
    build();
    // One second still falls within the level's opening span, when even a real switch draws at
    // once. The tests that expect a sound wait 2.5 seconds first.
    seconds(1.0f);
    drawBySwitch();
    EXPECT_EQ(timesPlayed("Ready"), 0);
    EXPECT_FALSE(modelClips->isPlaying("Ready"));
    EXPECT_FLOAT_EQ(weapon->startTime, 0.0f);
    EXPECT_FLOAT_EQ(weapon->readyTimeAmt, 0.0f);
}

TEST_F(WeaponTest, ADrawThatIsNoSwitchIsSilentAndReadyAtOnce) {
    build();
    // Waiting past the opening seconds rules them out as the cause, so the silence can only come
    // from the draw not being a switch.
    seconds(2.5f);
    weapon->InitializeWeapon(); // the inventory is not switching
    EXPECT_EQ(timesPlayed("Ready"), 0);
    EXPECT_FLOAT_EQ(weapon->readyTimeAmt, 0.0f);
}

TEST_F(WeaponTest, ASwitchDrawPlaysItsSoundAndClipAndTakesTheReadyTime) {
    build();
    seconds(2.5f);
    // Set by hand so that the last check can tell whether the draw cleared it.
    aim->reloading = true;
    drawBySwitch();
    EXPECT_EQ(timesPlayed("Ready"), 1);
    EXPECT_FLOAT_EQ(otherSource->volume, 0.8f) << "the saved effects volume";
    // The scale of 1.25 cancels the source's own volume: 0.8 × 1.25 = 1, so the draw is heard at
    // full strength whatever volume the source carries.
    EXPECT_FLOAT_EQ(mixer.playedSounds().back().volumeScale, 1.0f / 0.8f);
    EXPECT_TRUE(modelClips->isPlaying("Ready"));
    EXPECT_FLOAT_EQ(weapon->readyTimeAmt, 0.6f);
    EXPECT_FLOAT_EQ(weapon->startTime, now());
    EXPECT_FALSE(aim->reloading) << "a switch ends the reload";
}

TEST_F(WeaponTest, ADrawWithTheEffectsMutedStaysSilent) {
    build();
    // Written after the build, so the draw has to use the current setting. A volume remembered
    // from the start would still be 0.8 and the sound would play.
    save::write(prefs, save::keys::SoundValue, 0.0f);
    seconds(2.5f);
    drawBySwitch();
    EXPECT_EQ(timesPlayed("Ready"), 0);
    EXPECT_FLOAT_EQ(weapon->readyTimeAmt, 0.6f) << "the draw itself still takes its time";
}

TEST_F(WeaponTest, BackFromAnOffhandThrowTheDrawIsQuickAndSilent) {
    build();
    seconds(2.5f);
    weapon->isOffhandThrow = true;
    drawBySwitch();
    // The usual 0.6 s is cut to 0.24 s. The flag is then cleared, as the next line checks, so that
    // the shortening applies to this one draw.
    EXPECT_FLOAT_EQ(weapon->readyTimeAmt, 0.6f * 0.4f);
    EXPECT_FALSE(weapon->isOffhandThrow);
    EXPECT_EQ(timesPlayed("Ready"), 0);
    EXPECT_FALSE(modelClips->isPlaying("Ready"));
}

TEST_F(WeaponTest, TheOffhandGrenadeSoundsItsDrawWithoutTheClip) {
    build();
    seconds(2.5f);
    // This inventory flag acts differently from the weapon's isOffhandThrow in the test above: it
    // keeps the sound and drops only the clip.
    inventory->offhandThrowActive = true;
    drawBySwitch();
    EXPECT_EQ(timesPlayed("Ready"), 1);
    EXPECT_FALSE(modelClips->isPlaying("Ready"));
}

TEST_F(WeaponTest, PullWeaponsDrawWithTheirShotAndDrawClipsAtTheirEnds) {
    build([](WeaponBehavior& w) {
        w.fireOnRelease = true;
        w.bulletsToReload = 30;
    });
    seconds(2.5f);
    // Turned off first, so that finding it on afterwards is the draw's own doing.
    modelClips->playAutomatically = false;
    inventory->offhandThrowActive = true; // keep "Ready" where the draw put it
    drawBySwitch();
    EXPECT_TRUE(modelClips->playAutomatically);
    // A normalized time of 1 is the end of a clip. Both clips are parked there, so neither has any
    // motion left to show when the draw is over.
    EXPECT_FLOAT_EQ((*modelClips)["Fire"].normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ((*modelClips)["Ready"].normalizedTime(), 1.0f);
}

// A weapon is hidden only when three things hold together: it does not reload, it is not marked as
// a non-reload weapon, and its stock is 0. Each of the rows that stay visible changes just one of
// the three.
struct HideCase {
    const char* name;
    bool doReload;
    bool nonReloadWeapon;
    int ammo;
    bool hidden;
};

class EmptyWeaponTest : public WeaponTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(EmptyWeaponTest, OnlyAnEmptyThrowAwayWeaponIsHiddenAtDraw) {
    const HideCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.doReload = c.doReload;
        w.nonReloadWeapon = c.nonReloadWeapon;
        w.ammo = c.ammo;
    });
    // Cleared after the build, so the value checked comes from the draw below and not from
    // anything done during start-up.
    movement->hideWeapon = false;
    weapon->InitializeWeapon();
    EXPECT_EQ(movement->hideWeapon, c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Stocks, EmptyWeaponTest,
                         ::testing::Values(HideCase{"EmptyGrenade", false, false, 0, true},
                                           HideCase{"GrenadesLeft", false, false, 2, false},
                                           HideCase{"EmptyBowThatStays", false, true, 0, false},
                                           HideCase{"EmptyRifle", true, false, 0, false}),
                         caseName<HideCase>);

TEST_F(WeaponTest, ADrawAndACancelBothEndAPull) {
    build([](WeaponBehavior& w) { w.fireOnRelease = true; });
    // The pull is set up again before the second check. Without that, the draw would be judged on
    // fields the cancel had already cleared.
    const auto pull = [this] {
        weapon->fireOnReleaseState = weapon->releaseAnimState = weapon->pullAnimState = true;
        weapon->fireHoldTimer = 1.5f;
        weapon->fireHoldMult = 0.5f;
    };
    const auto expectNoPull = [this] {
        EXPECT_FALSE(weapon->fireOnReleaseState);
        EXPECT_FALSE(weapon->releaseAnimState);
        EXPECT_FALSE(weapon->pullAnimState);
        EXPECT_FLOAT_EQ(weapon->fireHoldTimer, 0.0f);
        EXPECT_FLOAT_EQ(weapon->fireHoldMult, 0.0f);
    };
    pull();
    weapon->CancelWeaponPull();
    expectNoPull();
    pull();
    weapon->InitializeWeapon();
    expectNoPull();
    // For this pull weapon the draw also sets the pause minimum to the fire rate. The cast widens
    // the float to the field's double, so the two can be compared exactly.
    EXPECT_DOUBLE_EQ(weapon->firingPauseMinimumTime, static_cast<double>(weapon->fireRate));
}

TEST_F(WeaponTest, TheDrawMakesShotsFlatAndPutsTheShotOnBothShotSources) {
    build();
    // The source is first given a wrong clip, blend and pan, so the checks pass only if the draw
    // itself writes all three.
    shotSource->clip = staleSound;
    shotSource->spatialBlend = 1.0f;
    shotSource->panStereo = -0.5f;
    weapon->InitializeWeapon();
    EXPECT_FLOAT_EQ(shotSource->spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(shotSource->panStereo, 0.0f);
    EXPECT_EQ(shotSource->clip, shotSound);
    EXPECT_EQ(secondShotSource->clip, shotSound);
}

TEST_F(WeaponTest, TheFlashlightComesBackAsItWasLeft) {
    GameObject* lamp = nullptr;
    Light* beam = nullptr;
    build([&](WeaponBehavior& w) {
        lamp = &engine.createObject("Lamp", &weaponObject->transform());
        beam = &lamp->addComponent<Light>();
        w.useLight = true;
        w.spot = beam;
        // The first draw has to leave the light off and the second has to turn it on. Checking
        // both directions catches a draw that always forces one state.
        w.lightOn = false;
    });
    weapon->InitializeWeapon();
    EXPECT_FALSE(beam->enabled());
    weapon->lightOn = true;
    weapon->InitializeWeapon();
    EXPECT_TRUE(beam->enabled());
}

// ---- What the kit reads ----

TEST_F(WeaponTest, TheKitReadsTheWeaponsHandlingAndStock) {
    build([](WeaponBehavior& w) {
        w.weaponZoomXPosition = -0.1f;
        w.zoomFOV = 30.0f;
        w.shellRBPoolIndex = 4;
        w.weaponNumber = 3;
    });
    // Everything from here on goes through the base reference, as the kit sees the weapon, and is
    // compared with the weapon's own fields.
    KitWeapon& kit = *weapon;
    const WeaponHandling handling = kit.handling();
    EXPECT_FLOAT_EQ(handling.zoomPosition.x, -0.1f);
    EXPECT_FLOAT_EQ(handling.zoomFOV, 30.0f);
    EXPECT_EQ(handling.shellRBPoolIndex, 4);
    EXPECT_EQ(kit.weaponNumberValue(), 3);
    // The count comes back as a reference, so assigning to the call changes the weapon's stock.
    // Returning a copy would leave ammo as it was.
    kit.ammoCount() = 12;
    EXPECT_EQ(weapon->ammo, 12);
    EXPECT_EQ(kit.weaponDropObject(), pickup);
    EXPECT_EQ(kit.muzzleFlashTransform(), &flash->transform());
}

} // namespace
} // namespace weapontest
