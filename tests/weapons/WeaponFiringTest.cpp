// Shots: the rhythm on the audio clock, bullet time, pellets, spread, what a hit damages, the
// automatic-firing ray and the offhand strike.

#include "platform/physics/Rigidbody.h"
#include "platform/ui/HudTextureElement.h"
#include "tests/weapons/ShootingFixture.h"

#include <cmath>

namespace weapontest {
namespace {

// ---- The shot rhythm ----

TEST_F(ShootingTest, ASecondShotInsideEightTenthsOfTheFireRateDoesNothing) {
    // A rate of 0.1 puts the limit at 0.08 s, between the fourth frame and the fifth. The magazine
    // goes 30, 29, 29, 28: a refused shot costs no round.
    arm([](WeaponBehavior& w) { w.fireRate = 0.1f; });
    weapon->Fire();
    EXPECT_EQ(weapon->bulletsLeft, 29);
    step(4); // 0.067 s of the audio clock, under 0.08
    weapon->Fire();
    EXPECT_EQ(weapon->bulletsLeft, 29);
    step(1); // 0.083 s
    weapon->Fire();
    EXPECT_EQ(weapon->bulletsLeft, 28);
}

TEST_F(ShootingTest, WithTheDefaultsAHeldTriggerIsRetimedAtEveryShot) {
    arm(); // fireRate 0.097, firingPauseMinimumTime 0.05, schedulingTime 0.1
    input->fireHold = true;
    std::vector<double> releases;
    for (int frame = 0; frame < 60; ++frame) {
        // The clock is read before the step because the step moves it on. The value kept is the
        // audio time at which that frame's shot was released.
        const double audio = engine.time().audioTime();
        if (stepAndShot()) releases.push_back(audio);
    }
    const std::vector<PlayedSound> shots = scheduledShots();
    // The counts must match before the loop walks both lists with one index. Sixty frames at one
    // shot every five give about twelve shots, so ten is a modest minimum.
    ASSERT_EQ(shots.size(), releases.size());
    ASSERT_GE(shots.size(), 10u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Each sound is scheduled for the moment its shot left.
        EXPECT_NEAR(shots[i].startTime, releases[i], 1e-4) << "shot " << i;
        // The first frame at least 0.8 × 0.097 s after the previous shot: five frames at 60 a second.
        if (i > 0) {
            // The limit is 0.8 × 0.097 = 0.0776 s. Four frames make only 0.0667 s, five make
            // 0.0833 s, so the real rhythm is set by the frame rate and is slower than that limit.
            EXPECT_NEAR(releases[i] - releases[i - 1], 5.0 / 60.0, 1e-4) << "shot " << i;
        }
    }
}

TEST_F(ShootingTest, WithALongPauseMinimumAHeldTriggerKeepsAnExactRhythm) {
    arm([](WeaponBehavior& w) {
        w.fireRate = 0.1f;
        // A pause minimum longer than the 0.1 s between shots means a held trigger never counts as
        // paused, so each sound follows the last by exactly the fire rate. With the 0.05 of the
        // previous test every gap counted as a pause and each shot was timed anew.
        w.firingPauseMinimumTime = 0.2;
    });
    input->fireHold = true;
    std::vector<double> releases;
    for (int frame = 0; frame < 60; ++frame) {
        const double audio = engine.time().audioTime();
        if (stepAndShot()) releases.push_back(audio);
    }
    std::vector<PlayedSound> shots = scheduledShots();
    ASSERT_EQ(shots.size(), releases.size());
    // One second at ten shots a second gives about ten. The minimum of nine allows for a shot that
    // falls just beyond the last frame.
    ASSERT_GE(shots.size(), 9u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i].startTime - shots[i - 1].startTime, 0.1, 1e-4) << "shot " << i;
        // Released ahead of its sound by no more than a fifth of the fire rate.
        EXPECT_LE(releases[i], shots[i].startTime + 1e-4);
        // The fire rate of 0.1 s is no whole number of frames, six frames at 60 a second apart
        // from rounding, so a shot may leave up to 0.2 × 0.1 = 0.02 s early and let its sound wait
        // for the exact moment.
        EXPECT_GE(releases[i], shots[i].startTime - 0.02 - 1e-4);
    }

    // After a pause the next shot is timed from the moment it is asked for.
    input->fireHold = false;
    // Half a second is well over the pause minimum of 0.2, so the old rhythm must be dropped.
    // Continuing it would schedule the sound 0.1 s after the last one, a moment already gone.
    seconds(0.5f);
    input->fireHold = true;
    const double asked = engine.time().audioTime();
    ASSERT_TRUE(stepAndShot());
    shots = scheduledShots();
    EXPECT_NEAR(shots.back().startTime, asked, 1e-4);
}

TEST_F(ShootingTest, InBulletTimeShotsLeaveNoFasterThanTheFireRateOfGameTime) {
    arm([](WeaponBehavior& w) { w.fireRate = 0.1f; });
    // At half speed 240 frames last four seconds of real time but two of game time, and
    // shootStartTime is compared in game time.
    engine.time().setTimeScale(0.5f);
    input->fireHold = true;
    std::vector<float> shotTimes;
    for (int frame = 0; frame < 240; ++frame) // two seconds of game time
        if (stepAndShot()) shotTimes.push_back(weapon->shootStartTime);
    ASSERT_GE(shotTimes.size(), 10u);
    // Two seconds hold twenty gaps of 0.1 s, so at most twenty-one shots, counting one at each
    // end.
    EXPECT_LE(shotTimes.size(), 21u);
    for (std::size_t i = 1; i < shotTimes.size(); ++i)
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 0.1f - 1e-4f) << "shot " << i;
    EXPECT_EQ(scheduledShots().size(), 0u) << "off normal speed the shot plays at once";
    EXPECT_EQ(timesPlayed("Shot"), static_cast<int>(shotTimes.size()));
}

// ---- Pellets and spread ----

TEST_F(ShootingTest, EveryShotgunPelletDamagesButOnlyOneBloodBurstShows) {
    arm([](WeaponBehavior& w) {
        w.projectileCount = 8;
        w.damage = 10;
    });
    CharacterDamage& target = zombie();
    step();
    weapon->Fire();
    // Each pellet lands its own damage, 1000 - 8 × 10 = 920, and each adds to the hit count, while
    // the blood is held to one burst for the whole shot.
    EXPECT_FLOAT_EQ(target.hitPoints, 1000.0f - 8 * 10.0f);
    EXPECT_EQ(weapon->hitCount, 8);
    EXPECT_EQ(bloodBursts(), 1);
    EXPECT_EQ(weapon->bulletsLeft, 29) << "one round for all pellets";
    EXPECT_FLOAT_EQ(player->hitTime, now()) << "the hit marker shows";
}

// A stance and the half width it should give from a base spread of 0.1. Single shots halve it only
// where the fire mode can be selected. Zooming divides it by three, but not for a weapon with a
// swing delay. Crouched, zoomed and on single shots it comes to 0.015.
struct SpreadCase {
    std::string name;
    bool crouched;
    bool zoomed;
    bool selectable;
    bool semiAuto;
    float meleeSwingDelay;
    float expected;
};

class SpreadTest : public ShootingTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadTest, TheSpreadIsASquareOfItsHalfWidth) {
    const SpreadCase& c = GetParam();
    arm([&](WeaponBehavior& w) {
        w.shotSpread = 0.1f;
        w.fireModeSelectable = c.selectable;
        w.semiAuto = c.semiAuto;
        w.meleeSwingDelay = c.meleeSwingDelay;
    });
    movement->crouched = c.crouched;
    player->zoomed = c.zoomed;
    float widest = 0.0f;
    // Enough samples to find the edge. If the offsets are spread evenly, the chance that all 10000
    // of them miss the outer half percent is 0.995 to the power 10000, practically nil, so the
    // lower bound below does not fail by chance.
    for (int i = 0; i < 5000; ++i) {
        const Vector3 spray = weapon->SprayDirection();
        // The forward part stays at 1, so x and y are sideways offsets for each unit of distance.
        EXPECT_FLOAT_EQ(spray.z, 1.0f);
        widest = std::max({widest, std::abs(spray.x), std::abs(spray.y)});
    }
    EXPECT_FLOAT_EQ(weapon->shotSpreadAmt, c.expected);
    // The slight excess allowed here is for float rounding alone, since no sample may really leave
    // the square.
    EXPECT_LE(widest, c.expected * 1.0001f);
    EXPECT_GE(widest, c.expected * 0.995f);
}

INSTANTIATE_TEST_SUITE_P(
    Stances, SpreadTest,
    ::testing::Values(SpreadCase{"Hip", false, false, false, false, 0.0f, 0.1f},
                      SpreadCase{"HipSingleShot", false, false, true, true, 0.0f, 0.05f},
                      SpreadCase{"SemiAutoNotSelectable", false, false, false, true, 0.0f, 0.1f},
                      SpreadCase{"Zoomed", false, true, false, false, 0.0f, 0.1f / 3.0f},
                      SpreadCase{"CrouchedZoomedSingleShot", true, true, true, true, 0.0f, 0.015f},
                      SpreadCase{"ZoomedBlade", false, true, false, false, 0.5f, 0.1f}),
    caseName<SpreadCase>);

// The factor on the base spread after a number of shots already fired. With four shots allowed
// before the recoil, 0 to 4 fired give 1.2. After that it is a power of 0.6: base 2 after five
// shots, about 1.52, and base 4 after seven, about 2.30.
struct RecoilCase {
    std::string name;
    int bulletsJustFired;
    float factor;
};

class SpreadRecoilTest : public ShootingTest, public ::testing::WithParamInterface<RecoilCase> {};

TEST_P(SpreadRecoilTest, ALongStringOfFireSpreadsWider) {
    const RecoilCase& c = GetParam();
    arm([](WeaponBehavior& w) {
        w.shotSpread = 0.1f;
        w.useRecoilIncrease = true;
        w.shotsBeforeRecoil = 4;
        w.aimDirRecoilIncrease = 2.0f;
    });
    // The string is set by hand after arming instead of being fired, so the factor is tested apart
    // from the shot rhythm.
    weapon->bulletsJustFired = c.bulletsJustFired;
    float widest = 0.0f;
    for (int i = 0; i < 5000; ++i)
        widest = std::max(widest, std::abs(weapon->SprayDirection().x));
    // For the sixth shot the bound is 0.1 × 1.52 = 0.152. Only x is sampled here, and 5000 values
    // are still plenty to reach the outer half percent.
    EXPECT_LE(widest, 0.1f * c.factor * 1.0001f);
    EXPECT_GE(widest, 0.1f * c.factor * 0.995f);
}

INSTANTIATE_TEST_SUITE_P(Shots, SpreadRecoilTest,
                         ::testing::Values(RecoilCase{"First", 0, 1.2f}, RecoilCase{"Fifth", 4, 1.2f},
                                           RecoilCase{"Sixth", 5, std::pow(2.0f, 0.6f)},
                                           RecoilCase{"Eighth", 7, std::pow(4.0f, 0.6f)}),
                         caseName<RecoilCase>);

TEST_F(ShootingTest, TheNthShotOfAStringSeesTheShotsBeforeIt) {
    arm([](WeaponBehavior& w) { w.useWeaponKick = false; });
    input->fireHold = true;
    // The loop header has no increment because most frames only wait for the fire rate. The
    // expected number rises only on a frame that fired.
    for (int expected = 1; expected <= 6;) {
        if (stepAndShot()) {
            // Read after the step, the count already includes the shot just fired: 1 after the
            // first, 6 after the sixth.
            EXPECT_EQ(weapon->bulletsJustFired, expected);
            ++expected;
        }
    }
    input->fireHold = false;
    seconds(0.5f);
    EXPECT_EQ(weapon->bulletsJustFired, 0) << "a pause ends the string";
}

// ---- What a hit damages ----

RaycastHit hitOn(GameObject& object) {
    // Builds a hit by hand so that HitObject can be tested without a ray. The rigidbody is not
    // filled in, so a test about pushing must set it.
    RaycastHit hit;
    hit.gameObject = &object;
    hit.collider = object.getComponent<Collider>();
    hit.point = object.transform().position();
    // The normal faces back along z, against the forward direction that the tests pass to
    // HitObject.
    hit.normal = {0, 0, -1};
    hit.distance = 5.0f;
    return hit;
}

TEST_F(ShootingTest, AZombieColliderThatIsAlsoALimbTakesTheHitTwice) {
    arm([](WeaponBehavior& w) { w.damage = 10; });
    CharacterDamage& target = zombie();
    LimbDamage& limb = target.gameObject().addComponent<LimbDamage>();
    // A chance of zero keeps a random slow-motion roll from disturbing the test.
    limb.bulletTimeChance = 0.0f;
    step();
    weapon->Fire();
    // The same object carries both damage components and the single shot reaches each: 1000 - 10 -
    // 10 = 980. The blood still bursts once.
    EXPECT_FLOAT_EQ(target.hitPoints, 980.0f);
    EXPECT_EQ(bloodBursts(), 1);
}

TEST_F(ShootingTest, ALimbAloneForwardsTheHitToItsZombie) {
    arm([](WeaponBehavior& w) { w.damage = 10; });
    CharacterDamage& body = zombie(20.0f);
    GameObject& head = target("Head", kZombieLayer);
    head.setTag("Flesh");
    // The parent link is all that ties the head to the body in this test, so the limb has to find
    // its zombie through it.
    head.transform().setParent(&body.transform());
    LimbDamage& limb = head.addComponent<LimbDamage>();
    limb.damageMultiplier = 2.0f;
    limb.bulletTimeChance = 0.0f;
    step();
    weapon->Fire();
    // One hit of 10 doubled by the limb makes 980. If the body had been struck as well, 970 would
    // be left.
    EXPECT_FLOAT_EQ(body.hitPoints, 980.0f);
}

// Which props share one object, its layer, and what a single hit of 10 takes from each. On layer 0
// fruit and crate are both hurt, and a barrel takes the hit in place of a mine. On layer 1 the
// crate is hurt but the fruit spared, and layer 5 spares the crate. The marker shows only when
// something was hurt.
struct PropCase {
    std::string name;
    int layer;
    bool fruit, breakable, explosive, mine;
    // Damage each prop takes, in the order above (0 for a prop that is not there or is spared).
    float fruitHit, breakableHit, explosiveHit, mineHit;
    bool marker;
};

class PropDamageTest : public ShootingTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(PropDamageTest, PropsTakeTheDamageByTheirLayer) {
    const PropCase& c = GetParam();
    arm([](WeaponBehavior& w) { w.damage = 10; });
    GameObject& prop = target("Prop", c.layer);
    FallingFruit* fruit = c.fruit ? &prop.addComponent<FallingFruit>() : nullptr;
    BreakableProp* breakable = c.breakable ? &prop.addComponent<BreakableProp>() : nullptr;
    ExplosiveProp* explosive = c.explosive ? &prop.addComponent<ExplosiveProp>() : nullptr;
    LandMine* mine = c.mine ? &prop.addComponent<LandMine>() : nullptr;
    // Every prop present starts at 1000, so none runs out and the loss reads off directly. A prop
    // that is not there gives a null entry, which the loop skips.
    for (float* hp : {fruit ? &fruit->hitPoints : nullptr, breakable ? &breakable->hitPoints : nullptr,
                      explosive ? &explosive->hitPoints : nullptr, mine ? &mine->hitPoints : nullptr})
        if (hp) *hp = 1000.0f;
    step();
    weapon->HitObject(hitOn(prop), {0, 0, 1}, false);
    if (fruit) {
        EXPECT_FLOAT_EQ(fruit->hitPoints, 1000.0f - c.fruitHit);
    }
    if (breakable) {
        EXPECT_FLOAT_EQ(breakable->hitPoints, 1000.0f - c.breakableHit);
    }
    if (explosive) {
        EXPECT_FLOAT_EQ(explosive->hitPoints, 1000.0f - c.explosiveHit);
    }
    if (mine) {
        EXPECT_FLOAT_EQ(mine->hitPoints, 1000.0f - c.mineHit);
    }
    // No step lies between the hit and this check, so the clock has not moved and the two times
    // can be compared exactly.
    EXPECT_EQ(player->hitTime == now(), c.marker);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PropDamageTest,
    ::testing::Values(PropCase{"FruitAndCrateOnLayer0", 0, true, true, false, false, 10, 10, 0, 0, true},
                      PropCase{"BarrelBeforeMineOnLayer0", 0, false, false, true, true, 0, 0, 10, 0, true},
                      PropCase{"MineOnLayer0", 0, false, false, false, true, 0, 0, 0, 10, true},
                      PropCase{"CrateOnLayer1", 1, false, true, false, false, 0, 10, 0, 0, true},
                      PropCase{"FruitOnLayer1IsSpared", 1, true, false, false, false, 0, 0, 0, 0, false},
                      PropCase{"CrateOnAnotherLayerIsSpared", 5, false, true, false, false, 0, 0, 0, 0,
                               false}),
    caseName<PropCase>);

TEST_F(ShootingTest, AHitPushesALooseBodyAndMarksTheWall) {
    arm([](WeaponBehavior& w) { w.force = 200; });
    GameObject& crate = target("Crate", 0);
    Rigidbody& body = crate.addComponent<Rigidbody>();
    step();
    RaycastHit hit = hitOn(crate);
    // The push acts on this body along the direction given to HitObject, which is why the check
    // looks at the velocity's z.
    hit.rigidbody = &body;
    weapon->HitObject(hit, {0, 0, 1}, false);
    step();
    EXPECT_GT(body.velocity().z, 0.0f);
    EXPECT_EQ(effects->markCount(), 1);
}

TEST_F(ShootingTest, TheLiquidRayDamagesButShowsNothing) {
    arm([](WeaponBehavior& w) { w.damage = 10; });
    CharacterDamage& target = zombie();
    step();
    // The last argument marks the hit as coming from the liquid ray. It takes the normal 10 points
    // but adds no blood and no hit count, so a shot traced by both rays does not show its effects
    // twice.
    weapon->HitObject(hitOn(target.gameObject()), {0, 0, 1}, true);
    EXPECT_FLOAT_EQ(target.hitPoints, 990.0f);
    EXPECT_EQ(bloodBursts(), 0);
    EXPECT_EQ(weapon->hitCount, 0);
}

// ---- Automatic firing ----

class AutomaticFiringTest : public ShootingTest {
public:
    HudTextureElement* crosshair = nullptr;
    HudTextureElement* hitmarker = nullptr;
    GameObject* aimPoint = nullptr;

    // Wires up the aim point, crosshair and hit marker inside the arming callback, so they are in
    // place before the weapon's first frame looks for them. The pickup's name matters because the
    // bow is treated differently.
    void armAutomatic(const std::string& pickupName) {
        arm(
            [&](WeaponBehavior&) {
                input->AutomaticFiring = true;
                // A child of the camera, so the aim ray turns with the view.
                aimPoint = &engine.createObject("Aim Point", &camera->transform());
                input->AutomaticFiringRaycastStartPoint = aimPoint;
                crosshair = &engine.createObject("Crosshair").addComponent<HudTextureElement>();
                hitmarker = &engine.createObject("Hit Marker").addComponent<HudTextureElement>();
                player->CrosshairGuiTexture = crosshair;
                player->hitmarkerGuiTexture = hitmarker;
                hitmarker->setEnabled(false); // as the player shows them at the start
            },
            pickupName);
    }
};

TEST_F(AutomaticFiringTest, AZombieOnTheAimRayHoldsTheTrigger) {
    armAutomatic("Pickup_MP5");
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_FALSE(hitmarker->enabled());

    CharacterDamage& target = zombie();
    step();
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(crosshair->enabled());
    EXPECT_TRUE(hitmarker->enabled());
    seconds(0.5f);
    EXPECT_LT(target.hitPoints, 1000.0f);

    // Lifting the zombie 50 units takes it off the ray without destroying it. One step later the
    // trigger, crosshair and marker must all be back.
    target.gameObject().transform().setPosition({0, 50, 0});
    step();
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_FALSE(hitmarker->enabled());
}

TEST_F(AutomaticFiringTest, WhileTheTargetStaysTheHitMarkerIsPutBackEveryFrame) {
    armAutomatic("Pickup_Sniper");
    zombie();
    step();
    for (int frame = 0; frame < 5; ++frame) {
        // The test plays the player's part and undoes both changes before each step. A weapon that
        // set them only when the target first appeared would fail on the first frame.
        hitmarker->setEnabled(false); // the player's marker runs out 0.3 s after a hit
        crosshair->setEnabled(true);
        step();
        EXPECT_TRUE(hitmarker->enabled()) << "frame " << frame;
        EXPECT_FALSE(crosshair->enabled()) << "frame " << frame;
    }
}

TEST_F(AutomaticFiringTest, WithNoTargetThePlayerKeepsHisCrosshairRules) {
    armAutomatic("Pickup_MP5");
    crosshair->setEnabled(false); // hidden down the sights
    // With no target before or now there is nothing to restore, so the weapon must leave the
    // crosshair hidden. Switching it on in every idle frame would spoil the view down the sights.
    step(5);
    EXPECT_FALSE(crosshair->enabled());
    EXPECT_FALSE(input->fireHold);
}

TEST_F(AutomaticFiringTest, AWeaponDrawnAfterOneThatHadATargetGivesTheCrosshairBack) {
    armAutomatic("Pickup_MP5");
    step();
    // The weapon put away was firing at a zombie: it left the hit marker up, the crosshair down.
    crosshair->setEnabled(false);
    hitmarker->setEnabled(true);
    // The fresh draw must not assume that the screen is clean: its first frame without a target
    // resets trigger, crosshair and marker once. Later frames leave them alone, which the last
    // step checks.
    drawBySwitch();
    step();
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_FALSE(hitmarker->enabled());
    crosshair->setEnabled(false); // then hidden down the sights
    step(5);
    EXPECT_FALSE(crosshair->enabled()) << "after the first frame the player's rules hold again";
}

TEST_F(AutomaticFiringTest, AnExplosiveBarrelCountsAsATarget) {
    armAutomatic("Pickup_MP5");
    // The test adds no zombie and no explosive component of its own; the barrel made here is
    // enough to hold the trigger.
    target("ExplosiveBarrel", 0);
    step();
    EXPECT_TRUE(input->fireHold);
}

TEST_F(AutomaticFiringTest, TheBowIsNeverFiredAutomatically) {
    armAutomatic("Pickup_Bow");
    zombie();
    input->fireHold = true;
    crosshair->setEnabled(false);
    hitmarker->setEnabled(true);
    step();
    EXPECT_TRUE(input->fireHold) << "the bow's own button holds fire";
    EXPECT_FALSE(crosshair->enabled());
    EXPECT_TRUE(hitmarker->enabled());
    // The zombie is still on the ray, so the MP5 of the first test would press the trigger again
    // here. The bow must leave it released.
    input->fireHold = false;
    step();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(crosshair->enabled()) << "the crosshair is left as it is";
}

TEST_F(AutomaticFiringTest, WhileTimeStandsStillTheRayStillHoldsFireButNothingShoots) {
    armAutomatic("Pickup_MP5");
    engine.time().setTimeScale(0.0f);
    zombie();
    // Frames still run at time scale zero, and so does the ray, but ten of them leave the magazine
    // at 30. The pitch of all three sources follows the time scale down to 0.
    step(10);
    EXPECT_TRUE(input->fireHold);
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_FLOAT_EQ(shotSource->pitch, 0.0f);
    EXPECT_FLOAT_EQ(otherSource->pitch, 0.0f);
    EXPECT_FLOAT_EQ(secondShotSource->pitch, 0.0f);
}

// ---- The offhand strike ----

TEST_F(ShootingTest, AStrikeWhileSprintingSweepsOnceAfterTheWeaponComesUp) {
    arm([](WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        // Eight pellets would show up if the strike ran once for each pellet. The single sweep
        // below takes 100 points, not several times that.
        w.projectileCount = 8;
    });
    CharacterDamage& target = zombie(1.0f);
    movement->sprintActive = true;
    movement->moving = true;
    movement->inputY = 1.0f;
    // The gun has to be lowered by the sprint before the strike is asked for, otherwise the wait
    // for it to come up would not be part of the timing.
    step();
    ASSERT_FALSE(weapon->canShoot) << "sprinting lowers the gun";

    input->meleePress = true;
    step();
    input->meleePress = false;
    const float asked = now();
    EXPECT_TRUE(weapon->meleeActive);
    // The limit of one second ends the loop even if the strike never lands, so the checks below
    // fail instead of the test hanging.
    while (target.hitPoints == 1000.0f && now() < asked + 1.0f)
        step();
    // The wait comes to 0.3 s. The sweep can only land on a frame, so one and a half frames of
    // error are allowed.
    EXPECT_NEAR(now() - asked, 0.15f + 0.15f, 1.5f * kStep) << "the sprint's wait, then the strike's";
    EXPECT_FLOAT_EQ(target.hitPoints, 900.0f) << "one sweep of the offhand damage";
    EXPECT_EQ(weapon->bulletsLeft, 30) << "a strike costs no round";
    // Waiting on would let a second sweep show as a further loss of health.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(target.hitPoints, 900.0f);
    EXPECT_FALSE(weapon->meleeActive);
}

TEST_F(ShootingTest, AStrikeThatRunsOutBeforeItsSweepStillStrikes) {
    arm([](WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        // The strike's time of 0.2 s is over before the sweep falls due at 0.15 + 0.15 = 0.3 s, so
        // the sweep must not depend on the strike still being active.
        w.meleeAttackTime = 0.2f; // shorter than the sprint's wait and the strike's together
        // The gun's 10 differs from the strike's 100, so the health left tells which damage was
        // used: 990 for a shot, 900 for the strike.
        w.damage = 10;
    });
    CharacterDamage& target = zombie(1.0f);
    movement->sprintActive = true;
    movement->moving = true;
    movement->inputY = 1.0f;
    input->meleePress = true;
    step();
    input->meleePress = false;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(target.hitPoints, 900.0f) << "the strike's damage, not a gun shot's";
    EXPECT_EQ(weapon->bulletsLeft, 30);
}

// Looking down is a negative angle. A strike is allowed at -60 and blocked at -80, unless the
// weapon permits downward strikes, so the limit lies between the two.
struct LookCase {
    std::string name;
    float lookAngle;
    bool allowDownward;
    bool strikes;
};

class StrikeLookTest : public ShootingTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(StrikeLookTest, LookingSteeplyDownBlocksTheStrike) {
    const LookCase& c = GetParam();
    arm([&](WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        w.allowDownwardMelee = c.allowDownward;
    });
    look->inputY = c.lookAngle;
    input->meleePress = true;
    step();
    EXPECT_EQ(weapon->meleeActive, c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Angles, StrikeLookTest,
                         ::testing::Values(LookCase{"Ahead", -60.0f, false, true},
                                           LookCase{"SteeplyDown", -80.0f, false, false},
                                           LookCase{"SteeplyDownAllowed", -80.0f, true, true}),
                         caseName<LookCase>);

TEST_F(ShootingTest, AStrikeEndsAfterItsTimeEvenWhenThePlayerLooksDown) {
    arm([](WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        w.allowDownwardMelee = false;
    });
    input->meleePress = true;
    step();
    input->meleePress = false;
    ASSERT_TRUE(weapon->meleeActive);
    // This angle is past the limit that blocks a new strike. It is set only once the strike is
    // running, because the end of a strike must not hang on the same check, or meleeActive would
    // stay on while the player looks down.
    look->inputY = -85.0f;
    seconds(0.4f);
    EXPECT_FALSE(weapon->meleeActive);
}

} // namespace
} // namespace weapontest
