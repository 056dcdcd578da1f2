// The game's seven weapons as their prefabs build them: each one named, numbered and configured
// for its kind, with the clips, sounds and flash its behaviour plays, and starting cleanly in the
// player's hands.

#include "content/WeaponPrefabs.h"

#include "content/PlayerPrefab.h"
#include "platform/core/Log.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/WeaponPickup.h"
#include "platform/physics/Rigidbody.h"
#include "tests/weapons/WeaponFixture.h"

#include <string>

namespace weapontest {
namespace {

using save::WeaponSlot;

// One row per weapon, the parameter of the suites below. The pickup has a field of its own because
// it does not always follow from the weapon's name: FragGrenade drops Pickup_Grenade.
struct PrefabCase {
    const char* name;
    WeaponSlot slot;
    const char* pickup;
};

// The order matters: the held-trigger suite picks its weapons by position in this array, so a row
// inserted or moved changes which ones it tests.
const PrefabCase kPrefabs[] = {
    {"M1911", WeaponSlot::M1911, "Pickup_M1911"},
    {"Shotgun", WeaponSlot::Shotgun, "Pickup_Shotgun"},
    {"MP5", WeaponSlot::MP5, "Pickup_MP5"},
    {"AK47", WeaponSlot::AK47, "Pickup_AK47"},
    {"M4", WeaponSlot::M4, "Pickup_M4"},
    {"Sniper", WeaponSlot::Sniper, "Pickup_Sniper"},
    {"FragGrenade", WeaponSlot::FragGrenade, "Pickup_Grenade"},
};

// Adds a weapon built by the game's own prefab code to the rig of the weapon fixture, in place of
// one assembled by the test.
class PrefabTest : public WeaponTest {
public:
    GameObject* built = nullptr;
    WeaponBehavior* prefab = nullptr;

    // Sets the fixture's weapon pointer as well, so that its helpers act on the prefab. The weapon
    // is left inactive; a test that wants it running must activate it and step the engine. The
    // ASSERT ends only this helper.
    void make(WeaponSlot slot) {
        buildRigOnly();
        built = &content::buildWeapon(engine, slot, holder->transform());
        prefab = weapon = built->getComponent<WeaponBehavior>();
        ASSERT_NE(prefab, nullptr);
    }
    // A weapon has two Animation components: this one on the model, for firing, reloading and
    // drawing, and another on the weapon object itself, for the sprint poses.
    Animation* modelAnimation() const {
        return prefab->weaponMesh ? prefab->weaponMesh->getComponent<Animation>() : nullptr;
    }
};

// Each TEST_P of this suite runs once for every row of kPrefabs, with a rig and weapon of its own.
class EachPrefabTest : public PrefabTest, public ::testing::WithParamInterface<PrefabCase> {};

TEST_P(EachPrefabTest, NamedNumberedAndDroppedAsTheWeaponTableSays) {
    const PrefabCase& c = GetParam();
    make(c.slot);
    EXPECT_EQ(built->name(), save::weaponName(c.slot));
    EXPECT_EQ(prefab->weaponNumber, save::slotIndex(c.slot));
    ASSERT_TRUE(prefab->weaponDropObj);
    EXPECT_EQ(prefab->weaponDropObj->name(), c.pickup);
    EXPECT_FALSE(prefab->weaponDropObj->activeSelf()) << "the drop is a template";
    auto* give = prefab->weaponDropObj->getComponent<WeaponPickup>();
    ASSERT_NE(give, nullptr);
    // The pickup carries its own copy of the number; if the two differed, picking up a dropped
    // weapon would refer to another one.
    EXPECT_EQ(give->weaponNumber, prefab->weaponNumber);
    EXPECT_FALSE(built->activeSelf()) << "the inventory draws it";
    EXPECT_EQ(built->transform().parent(), &holder->transform());
}

TEST_P(EachPrefabTest, StockAndNumbersAreSane) {
    make(GetParam().slot);
    const WeaponBehavior& w = *prefab;
    EXPECT_GT(w.bulletsPerClip, 0);
    // Zero is allowed here, since a weapon may start with nothing loaded, while the clip size and
    // the reserve must be positive.
    EXPECT_GE(w.bulletsLeft, 0);
    EXPECT_LE(w.bulletsLeft, w.bulletsPerClip);
    EXPECT_GT(w.bulletsToReload, 0);
    EXPECT_LE(w.bulletsToReload, w.bulletsPerClip);
    EXPECT_GT(w.ammo, 0);
    EXPECT_LE(w.ammo, w.maxAmmo);
    EXPECT_GT(w.fireRate, 0.0f);
    EXPECT_GT(w.reloadTime, 0.0f);
    EXPECT_GT(w.readyTime, 0.0f);
    EXPECT_GT(w.range, 0.0f);
    EXPECT_GE(w.shotSpread, 0.0f);
    EXPECT_FALSE(w.unarmed);
    EXPECT_EQ(w.meleeSwingDelay, 0.0f) << "no blades among the game's weapons";
    // The mask has one bit per layer that shots can hit, so the player's bit must be clear and the
    // bit of layer 13 set.
    EXPECT_EQ(w.bulletMask & layerBit(content::kPlayerLayer), 0u) << "the player never stops his own shots";
    EXPECT_NE(w.bulletMask & layerBit(13), 0u) << "shots reach the zombies";
}

TEST_P(EachPrefabTest, CarriesTheClipsItsBehaviourPlays) {
    make(GetParam().slot);
    Animation* clips = modelAnimation();
    ASSERT_NE(clips, nullptr);
    for (const char* name : {"Fire", "Ready", "Reload", "Neutral", "Melee"})
        EXPECT_TRUE(clips->has(name)) << name;
    Animation* pose = built->getComponent<Animation>();
    ASSERT_NE(pose, nullptr);
    EXPECT_TRUE(pose->has("RifleSprinting"));
    if (prefab->PistolSprintAnim) {
        EXPECT_TRUE(pose->has("PistolSprinting"));
    }
    // Only a weapon that fires on release needs the extra clip, for the pull that comes before the
    // throw.
    if (prefab->fireOnRelease) {
        EXPECT_TRUE(clips->has("Pull"));
    }
    // ClampForever keeps applying the last frame once the clip has ended, so the weapon stays
    // lowered for as long as the sprint lasts.
    EXPECT_EQ(pose->state("RifleSprinting")->clip().wrapMode(), WrapMode::ClampForever)
        << "the lowered pose holds until played back";
}

TEST_P(EachPrefabTest, CarriesItsSounds) {
    make(GetParam().slot);
    const WeaponBehavior& w = *prefab;
    ASSERT_TRUE(w.fireSnd);
    EXPECT_GT(w.fireSnd->frames(), 0u);
    ASSERT_TRUE(w.readySnd);
    EXPECT_GT(w.readySnd->frames(), 0u);
    EXPECT_TRUE(w.noammoSnd);
    // From here on a sound is required only if the weapon's settings make use of it, so changing a
    // setting in a prefab can make another sound mandatory.
    if (w.doReload) {
        EXPECT_TRUE(w.reloadSnd);
    }
    // A reload smaller than the clip, as with the shotgun's shells, takes several rounds, and the
    // last of them has its own sound.
    if (w.bulletsToReload < w.bulletsPerClip) {
        EXPECT_TRUE(w.reloadLastSnd);
    }
    if (w.fireOnRelease) {
        EXPECT_TRUE(w.pullSnd);
    }
    if (w.offhandMeleeAttack) {
        EXPECT_TRUE(w.meleeSnd);
    }
}

TEST_P(EachPrefabTest, GunsFlashAndThrowShellsTheGrenadeDoesNot) {
    make(GetParam().slot);
    const WeaponBehavior& w = *prefab;
    // Firing on release marks the thrown weapon, which must have neither flash nor shells; the
    // return skips the gun checks, which would fail on it.
    if (w.fireOnRelease) {
        EXPECT_FALSE(w.muzzleFlash);
        EXPECT_FALSE(w.spawnShell);
        return;
    }
    ASSERT_TRUE(w.muzzleFlash);
    auto* quad = w.muzzleFlash->gameObject().getComponent<Renderer>();
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(quad->material(), nullptr);
    // The fallback color has zero alpha, so a material without this property fails just like one
    // that is fully transparent.
    EXPECT_GT(quad->material()->getColor("_TintColor", Color::clear()).a, 0.0f);
    ASSERT_TRUE(w.muzzleLightObj);
    EXPECT_NE(w.muzzleLightObj->getComponent<Light>(), nullptr);
    EXPECT_TRUE(w.spawnShell);
    EXPECT_TRUE(w.shellEjectPosition);
    // Pool index 0 counts as "none" in these checks: a gun must name a pool for its shells but
    // none for projectiles, as its shots are rays.
    EXPECT_NE(w.shellRBPoolIndex, 0);
    EXPECT_EQ(w.projectilePoolIndex, 0) << "a ray weapon";
    EXPECT_TRUE(w.muzzleFlash->isChildOf(w.weaponMesh->transform())) << "the roll turns about the muzzle";
}

// Automatic firing holds the trigger while a zombie stays under the aim: every gun but the
// pistol (which the game makes automatic itself when the option is on) must keep shooting.
class HeldTriggerTest : public PrefabTest, public ::testing::WithParamInterface<PrefabCase> {};

TEST_P(HeldTriggerTest, KeepsFiringWhileTheTriggerIsHeld) {
    make(GetParam().slot);
    input->AutomaticFiring = false; // the test's hand holds the trigger, as the aim ray would
    built->setActive(true);
    // Time for the draw to finish, so that the count below is taken from a weapon that is ready to
    // fire.
    seconds(2.5f);
    const int before = prefab->bulletsLeft;
    input->fireHold = true;
    // Long enough for the slowest gun: the sniper waits at least a second between shots, and at
    // exactly one second the shots would fall at 0, 1, 2 and 3 s.
    seconds(3.2f);
    input->fireHold = false;
    // With 5 rounds before, at most 3 may be left. A gun that fires once per press would stop at 4
    // and fail.
    EXPECT_LE(prefab->bulletsLeft, before - 2) << "more than the first shot";
}

// Positions 1 to 5 are the shotgun through the sniper; the pistol at 0 and the grenade at 6 are
// left out, one firing once a press, the other on release.
INSTANTIATE_TEST_SUITE_P(Guns, HeldTriggerTest,
                         ::testing::Values(kPrefabs[1], kPrefabs[2], kPrefabs[3], kPrefabs[4], kPrefabs[5]),
                         caseName<PrefabCase>);

TEST_P(EachPrefabTest, StartsCleanlyInThePlayersHands) {
    make(GetParam().slot);
    // Opened after the weapon is built, so only messages logged from its activation onward count.
    ScopedLogCapture log;
    built->setActive(true);
    seconds(0.5f);
    EXPECT_FALSE(log.contains("", LogLevel::Warning)) << log.text();
    EXPECT_EQ(prefab->playerObj.get(), playerObject);
    ASSERT_TRUE(prefab->fireSnd);
    EXPECT_EQ(shotSource->clip, prefab->fireSnd) << "the holder's shot source plays this weapon's shot";
    EXPECT_FALSE(prefab->materialList.empty()) << "the model can be shaded";
    // The grenade has no flash, and so no renderer to look at.
    if (prefab->muzzleFlash) {
        EXPECT_FALSE(prefab->muzzleRendererComponent->enabled()) << "no flash before a shot";
    }
    EXPECT_LE(prefab->bulletsToReload, prefab->bulletsPerClip);
}

TEST_P(EachPrefabTest, ASwitchDrawSoundsAndPlaysItsDrawClip) {
    make(GetParam().slot);
    built->setActive(true);
    // Lets the first draw run out, so that the switch below is a draw of its own.
    seconds(2.5f);
    drawBySwitch();
    // Exactly once: a draw that stays silent fails, and so does one that sounds twice.
    EXPECT_EQ(timesPlayed(prefab->readySnd->name()), 1);
    EXPECT_TRUE(modelAnimation()->isPlaying("Ready"));
}

INSTANTIATE_TEST_SUITE_P(Weapons, EachPrefabTest, ::testing::ValuesIn(kPrefabs), caseName<PrefabCase>);

// ---- What sets the weapons apart ----

TEST_F(PrefabTest, ThePistolFiresOneShotAPressAndSprintsLikeAPistol) {
    make(WeaponSlot::M1911);
    EXPECT_TRUE(prefab->semiAuto);
    EXPECT_TRUE(prefab->PistolSprintAnim);
    EXPECT_EQ(prefab->projectileCount, 1);
}

TEST_F(PrefabTest, TheShotgunLoadsShellByShellAndFiresAHandfulOfPellets) {
    make(WeaponSlot::Shotgun);
    EXPECT_GT(prefab->projectileCount, 1);
    EXPECT_LT(prefab->bulletsToReload, prefab->bulletsPerClip);
    EXPECT_GT(prefab->shotSpread, 0.0f);
    // The two values below are read from the running weapon, after activation and one step, not
    // from the prefab as built.
    built->setActive(true);
    step();
    EXPECT_FLOAT_EQ(prefab->muzzleFlashReduction, 2.0f);
    EXPECT_FLOAT_EQ((*modelAnimation())["Neutral"].speed, 1.5f);
}

// Builds the rig once and puts all three rifles under the same holder; calling make for each would
// build the rig again.
TEST_F(PrefabTest, TheRiflesFireAutomaticallyAndTheM4AlsoInBursts) {
    buildRigOnly();
    for (WeaponSlot slot : {WeaponSlot::MP5, WeaponSlot::AK47, WeaponSlot::M4}) {
        GameObject& rifle = content::buildWeapon(engine, slot, holder->transform());
        const WeaponBehavior& w = *rifle.getComponent<WeaponBehavior>();
        EXPECT_FALSE(w.semiAuto) << rifle.name();
        EXPECT_TRUE(w.fireModeSelectable) << rifle.name();
        EXPECT_EQ(w.bulletsToReload, w.bulletsPerClip) << rifle.name() << " changes whole magazines";
        // Compares two truth values, so it demands burst fire of the M4 and equally forbids it for
        // the MP5 and the AK47.
        EXPECT_EQ(w.burstAndAuto, slot == WeaponSlot::M4) << rifle.name();
    }
}

TEST_F(PrefabTest, TheSniperZoomsFurthestAndHitsHardest) {
    buildRigOnly();
    const auto weapons = content::buildAllWeapons(engine, holder->transform());
    const WeaponBehavior& sniper =
        *weapons[save::slotIndex(WeaponSlot::Sniper)]->getComponent<WeaponBehavior>();
    EXPECT_TRUE(sniper.canZoom);
    EXPECT_GE(sniper.fireRate, 1.0f) << "the bolt paces its shots";
    for (const Ref<GameObject>& other : weapons) {
        const WeaponBehavior& w = *other->getComponent<WeaponBehavior>();
        // Leaves out the sniper itself and every weapon without zoom, whose field of view means
        // nothing here. Damage and range are thus compared only among the weapons that zoom.
        if (&w == &sniper || !w.canZoom) continue;
        // A narrower field of view magnifies more, so the furthest zoom has the smallest value; a
        // tie fails.
        EXPECT_LT(sniper.zoomFOV, w.zoomFOV) << other->name();
        EXPECT_GT(sniper.damage, w.damage) << other->name();
        EXPECT_GT(sniper.range, w.range) << other->name();
    }
}

TEST_F(PrefabTest, TheGrenadeIsPulledReleasedAndThrownFromThePool) {
    make(WeaponSlot::FragGrenade);
    EXPECT_TRUE(prefab->fireOnRelease);
    EXPECT_FALSE(prefab->doReload) << "the stock is the grenades themselves";
    EXPECT_EQ(prefab->projectilePoolIndex, content::kGrenadeProjectilePool);
    EXPECT_GT(prefab->projectileForce, 0.0f);
    // Longer than the 0.2 s for which the next test holds the button.
    EXPECT_GT(prefab->fuseTime, 0.2f);
    EXPECT_FALSE(prefab->canZoom);
    built->setActive(true);
    step();
    EXPECT_TRUE(fireButton->activeSelf()) << "thrown by hand, with the on-screen button";
}

TEST_F(PrefabTest, TheGrenadeButtonsShortHoldThrowsTheGrenadeFastBeforeTheWeaponReturns) {
    make(WeaponSlot::FragGrenade);
    // The thrown grenade is taken from a pool, so the pools must exist before the throw.
    content::buildWeaponPools(engine);
    built->setActive(true);
    seconds(2.5f);
    const int before = prefab->ammo;

    // The button's chain: the pin held 0.2 s, then 0.6 s until the weapon before is drawn again.
    input->fireHold = true;
    seconds(0.2f);
    // The release, not the press, starts the throw.
    input->fireHold = false;
    GrenadeProjectile* thrown = nullptr;
    // Stops at the first step in which a grenade is found, so its speed is read close to the
    // moment of release. If none appears within 0.6 s, the pointer stays null and the assertion
    // after the loop reports it.
    for (int frame = 0; frame < static_cast<int>(0.6f / kStep) && !thrown; ++frame) {
        step();
        const auto flying = engine.findObjectsOfType<GrenadeProjectile>();
        if (!flying.empty()) thrown = flying.front();
    }
    ASSERT_NE(thrown, nullptr) << "the grenade leaves the hand before the weapon is switched back";
    // One throw costs exactly one grenade, taken straight from the reserve because this weapon
    // does not reload.
    EXPECT_EQ(prefab->ammo, before - 1);
    const Rigidbody* body = thrown->gameObject().getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Both limits apply to the length of the velocity vector, whatever the direction: above 12 and
    // below 25.
    EXPECT_GT(body->velocity().magnitude(), 12.0f) << "thrown, not dropped at the thrower's feet";
    EXPECT_LT(body->velocity().magnitude(), 25.0f);
}

// Other code indexes this list by slot number, as the sniper test does, so position, name and
// weaponNumber must agree.
TEST_F(PrefabTest, AllWeaponsComeInTheWeaponTablesOrder) {
    buildRigOnly();
    const auto weapons = content::buildAllWeapons(engine, holder->transform());
    ASSERT_EQ(weapons.size(), save::weaponCount);
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        EXPECT_EQ(weapons[i]->name(), save::weaponNames[i]);
        EXPECT_EQ(weapons[i]->getComponent<WeaponBehavior>()->weaponNumber, static_cast<int>(i));
    }
}

TEST_F(PrefabTest, EachWeaponTintsOnlyItsOwnMaterials) {
    buildRigOnly();
    const auto weapons = content::buildAllWeapons(engine, holder->transform());
    // Compares addresses, not colors: if two weapons shared one material object, shading one would
    // change the other as well. The first renderer of the first two weapons stands for the rest.
    const Material* first = weapons[0]->getComponentsInChildren<MeshRenderer>(true)[0]->material();
    const Material* second = weapons[1]->getComponentsInChildren<MeshRenderer>(true)[0]->material();
    EXPECT_NE(first, second);
}

TEST_F(PrefabTest, TheCameraGetsEveryClipTheWeaponsPlayOnIt) {
    buildRigOnly();
    // These clips go to the camera's own Animation, so "Reload" here is separate from the clip of
    // that name on a weapon's model.
    content::addWeaponCameraClips(*cameraClips);
    for (const char* name :
         {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "Reload",
          "CameraSwitch", "CameraMeleeSwingRight", "CameraMeleeSwingLeft"})
        EXPECT_TRUE(cameraClips->has(name)) << name;
}

TEST_F(PrefabTest, TheHolderGetsThreeQuietSources) {
    // A fresh object instead of the rig's holder, so the count covers only the sources added by
    // this call.
    GameObject& bare = engine.createObject("Bare Holder");
    content::addWeaponSoundSources(bare);
    const auto sources = bare.getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    for (const AudioSource* source : sources)
        EXPECT_FALSE(source->playOnAwake);
}

} // namespace
} // namespace weapontest
