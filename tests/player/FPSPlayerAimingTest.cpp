// The aiming aids and the use ray: the crosshair's rectangle, visibility and place, the hit
// marker, taps on pickups and usable objects, reticles, backstabs and orders to followers.

#include "platform/core/MathUtil.h"
#include "platform/device/Device.h"
#include "platform/kit/AmmoPickup.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/LimbDamage.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/WeaponPickup.h"
#include "platform/kit/WeaponPivotController.h"
#include "platform/physics/BoxCollider.h"
#include "tests/player/LevelFlowFixture.h"
#include "zombies/CharacterDamage.h"

#include <cmath>

namespace player_testing {
namespace {

// A usable scene object: counts what the use ray sends it.
class Lever : public Component {
public:
    // A count and not a flag, so a use sent twice is noticed.
    int activations = 0;
    // Keeps who was passed in on each call, so both the number of calls and the user can be
    // checked.
    std::vector<GameObject*> pickedUpBy;
    void ActivateObject() { ++activations; }
    void PickUpItem(GameObject* user) { pickedUpBy.push_back(user); }
    // Makes the two methods reachable by name, which is how a caller that does not know this class
    // can send them.
    const HandlerTable* handlers() const override {
        // Built once and kept for the whole run, so the pointer handed out stays valid.
        static const auto table = HandlerTable::of<Lever>({
            {"ActivateObject", &Lever::ActivateObject},
            {"PickUpItem", &Lever::PickUpItem},
        });
        return &table;
    }
};

// The members are public because the functions in the case tables below are not members of the
// fixture and reach into it from outside.
class AimingTest : public LevelFlowTest {
public:
    Device& device = services.device;
    // In line with the player's view along +z. With the usual half-unit box the near face is at z
    // = 1.25.
    const Vector3 kAhead{0.0f, 0.0f, 1.5f};

    void startAiming() {
        // Each texture gets its own short name, so a test can tell from the crosshair's texture
        // which reticle was chosen.
        startIn("Level 3", [](FPSPlayer& p) {
            p.aimingReticle = "aim";
            p.pickupReticle = "pickup";
            p.swapReticle = "swap";
            p.noPickupReticle = "noPickup";
            p.hitMarker = clip("hitmarker");
            p.crosshairSize = 0.04f;
        });
        // The weapons' own steps are off: they look straight ahead.
        for (WeaponBehavior* each : weapons)
            each->weaponLookDirection = Vector3::forward();
        weapon->weaponLookDirection = Vector3::forward();
        // One frame with the new look directions, so tests begin from an updated player.
        step();
    }

    /// A box in front of the player; `tag` "Usable" makes it a thing to use.
    GameObject& thing(const std::string& name, Vector3 at, const std::string& tag = "Usable", int layer = 0,
                      Vector3 size = {0.5f, 0.5f, 0.5f}) {
        Engine::BuildScope scope(engine);
        GameObject& object = engine.createObject(name);
        object.transform().setPosition(at);
        object.setTag(tag);
        object.setLayer(layer);
        // The ray needs a collider to hit. Its size is centred on the position, so a box 0.5 deep
        // reaches 0.25 towards the player.
        object.addComponent<BoxCollider>().size = size;
        return object;
    }
    template <class T>
    T& thingWith(const std::string& name, Vector3 at, const std::string& tag = "Usable", int layer = 0) {
        // The collider and tag are there before the component is added. thing() ends its own build
        // scope when it returns, so a second one is opened for the component.
        GameObject& object = thing(name, at, tag, layer);
        Engine::BuildScope scope(engine);
        return object.addComponent<T>();
    }

    /// The use button down for `seconds`, then up, and the frame after.
    void holdUse(double seconds) {
        input->useHold = true;
        runFor(seconds);
        input->useHold = false;
        // Whether a press was a tap is known only at its release, so the result can be checked
        // only after the frames that follow it.
        step(2);
    }
    // Valid only after startAiming(), like the two below, since they go through pointers that
    // exist once the level runs.
    HudTextureElement& crosshair() const { return *player->CrosshairGuiTexture; }
    HudTextureElement& hitmarker() const { return *player->hitmarkerGuiTexture; }
    // Asks the inventory each time, so it follows a change of weapon.
    WeaponBehavior& inHand() const { return *inventory->currentWeaponAs<WeaponBehavior>(); }
};

// ---- Crosshair and hit marker ----

TEST_F(AimingTest, CrosshairIsASquareShareOfTheScreenWidthCentredOnItsPoint) {
    // Set before the level starts, so the first sizing already uses it: 0.04 * 1080 = 43.2, and
    // half of that, 21.6, is the shift to the left and up.
    device.setScreenSize(1080, 1920);
    startAiming();
    EXPECT_NEAR(player->crossRect.width, 43.2f, 1e-4f);
    EXPECT_NEAR(player->crossRect.height, 43.2f, 1e-4f);
    EXPECT_NEAR(player->crossRect.x, -21.6f, 1e-4f);
    EXPECT_NEAR(player->crossRect.y, -21.6f, 1e-4f);
    EXPECT_EQ(crosshair().pixelInset, player->crossRect);
    // The hit marker shares the crosshair's rectangle, so the two cover each other exactly.
    EXPECT_EQ(hitmarker().pixelInset, player->crossRect);
    EXPECT_EQ(player->oldWidth, 1080.0f);

    device.setScreenSize(720, 1280); // turned, or another phone
    step();
    // 0.04 * 720 = 28.8 after a single frame; the hit marker's inset follows as -14.4.
    EXPECT_NEAR(crosshair().pixelInset.width, 28.8f, 1e-4f);
    EXPECT_NEAR(hitmarker().pixelInset.x, -14.4f, 1e-4f);
}

TEST_F(AimingTest, HitMarkerShowsForAThirdOfASecondAndASecondHitRestartsIt) {
    startAiming();
    player->UpdateHitTime();
    step();
    EXPECT_TRUE(hitmarker().enabled());
    EXPECT_EQ(soundsOn(*hitmarkSource), std::vector<std::string>{"hitmarker"});
    runFor(0.2);
    EXPECT_TRUE(hitmarker().enabled());
    EXPECT_EQ(timesPlayed("hitmarker"), 1) << "one sound per hit";

    player->UpdateHitTime();
    step();
    EXPECT_EQ(timesPlayed("hitmarker"), 2);
    // About 0.46 s after the first hit, past its third of a second, but only about 0.24 s after
    // the second.
    runFor(0.22);
    EXPECT_TRUE(hitmarker().enabled()) << "the second hit started its own window";
    // Now about 0.34 s after the second hit, just over the limit.
    runFor(0.1);
    EXPECT_FALSE(hitmarker().enabled());
}

TEST_F(AimingTest, MeleeWeaponsGetNoHitMarker) {
    startAiming();
    // A swing delay above 0 is what makes the weapon in hand count as a melee weapon, here and in
    // the tests below.
    inHand().meleeSwingDelay = 0.4f;
    player->UpdateHitTime();
    step(5);
    EXPECT_FALSE(hitmarker().enabled());
    EXPECT_EQ(timesPlayed("hitmarker"), 0);
}

TEST_F(AimingTest, CrosshairComesBackNoSoonerThanAFifthOfASecondAfterZoomingOut) {
    startAiming();
    runFor(1.3); // past the opening reload time
    input->zoomHold = true;
    step();
    // An assertion that stops the test, because the waiting time means nothing unless the zoom
    // really began.
    ASSERT_TRUE(player->zoomed);
    EXPECT_FALSE(crosshair().enabled());
    runFor(0.5);
    input->zoomHold = false;
    step();
    ASSERT_FALSE(player->zoomed);
    const float zoomedOut = now();
    // Checks each frame up to 0.19 s and not 0.2, which leaves room for the frame that falls on
    // the limit itself.
    while (now() < zoomedOut + 0.19f) {
        EXPECT_FALSE(crosshair().enabled()) << now() - zoomedOut << " s after zooming out";
        step();
    }
    // Two more frames carry the clock safely past 0.2 s.
    runFor(0.04);
    EXPECT_TRUE(crosshair().enabled());
}

TEST_F(AimingTest, ReticleAlphaFollowsTheCrosshairSwitch) {
    startAiming();
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.25f);
    // Turns the crosshair off for this weapon alone; the effect is seen in the alpha after the
    // next frame.
    inHand().showAimingCrosshair = false;
    step();
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.0f);
}

// One situation and its outcome. The setup is a plain function pointer, so the lambdas in the
// table capture nothing and get the test as their argument.
struct VisibilityCase {
    const char* name;
    void (*set)(AimingTest&);
    // Where this differs from the end state, the update has to switch the crosshair; where they
    // are equal, it has to leave it alone.
    bool startsShown;
    bool endsShown;
};

class CrosshairVisibility : public AimingTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(CrosshairVisibility, FollowsZoomReloadAndTheView) {
    const VisibilityCase& c = GetParam();
    startAiming();
    WeaponBehavior& held = inHand();
    // This and the next line clear the two other reasons for hiding it, a reload and the wait
    // after zooming, so that the case's own setting decides.
    held.bulletsToReload = held.bulletsPerClip; // no reload under way
    player->zoomStopTime = now() - 1.0f;
    // The flag and the element are set alike, because the update is expected to keep them in step
    // and both are checked.
    player->crosshairVisibleState = c.startsShown;
    crosshair().setEnabled(c.startsShown);
    // Comes after the neutral setup, so a case may override it, as the unfinished reload does.
    c.set(*this);
    // Called directly and not through a frame, so it reads the fields exactly as the case left
    // them.
    player->UpdateCrosshairVisibility();
    EXPECT_EQ(crosshair().enabled(), c.endsShown);
    EXPECT_EQ(player->crosshairVisibleState, c.endsShown);
}

INSTANTIATE_TEST_SUITE_P(
    Crosshair, CrosshairVisibility,
    ::testing::Values(
        VisibilityCase{"ZoomedHidesIt", [](AimingTest& l) { l.player->zoomed = true; }, true, false},
        VisibilityCase{"DeadzoneAimingKeepsItWhileZoomed",
                       [](AimingTest& l) { l.player->zoomed = l.player->dzAiming = true; }, false, true},
        VisibilityCase{"DeadzoneAimingWithABlockWeaponHidesIt",
                       [](AimingTest& l) {
                           // Deadzone aiming alone would keep the crosshair, as in the case above;
                           // the block weapon takes that away.
                           l.player->zoomed = l.player->dzAiming = true;
                           l.inHand().zoomIsBlock = true;
                       },
                       true, false},
        VisibilityCase{"WeaponWithAZoomedCrosshair",
                       [](AimingTest& l) {
                           l.player->zoomed = true;
                           l.inHand().showZoomedCrosshair = true;
                       },
                       false, true},
        VisibilityCase{"ReloadingHidesIt", [](AimingTest& l) { l.aim->reloading = true; }, true, false},
        VisibilityCase{"ThirdPersonShowsItWhileReloading",
                       [](AimingTest& l) {
                           l.aim->reloading = true;
                           // The same reload hides the crosshair in first person, so this shows
                           // that third person goes before it.
                           l.cameraController->thirdPersonActive = true;
                       },
                       false, true},
        VisibilityCase{"ReloadStillUnderWay",
                       [](AimingTest& l) {
                           // The bullet count no longer matches the clip and the reload began just
                           // now, so its time has not passed. The crosshair stays hidden although
                           // nothing is zoomed.
                           l.inHand().bulletsToReload = l.inHand().bulletsPerClip + 1;
                           l.inHand().reloadLastStartTime = l.now();
                       },
                       false, false},
        VisibilityCase{"MeleeWeaponKeepsItWhileZoomed",
                       [](AimingTest& l) {
                           l.player->zoomed = true;
                           l.inHand().meleeSwingDelay = 0.3f;
                       },
                       true, true},
        VisibilityCase{"RaisedBlockHidesIt",
                       [](AimingTest& l) {
                           // Differs from the melee case above only in that zooming raises a
                           // block, which turns shown into hidden.
                           l.player->zoomed = true;
                           l.inHand().meleeSwingDelay = 0.3f;
                           l.inHand().zoomIsBlock = true;
                       },
                       true, false},
        VisibilityCase{"UnarmedKeepsIt",
                       [](AimingTest& l) {
                           l.player->zoomed = true;
                           // Empty hands keep the crosshair even though the zoom flag is set.
                           l.inHand().unarmed = true;
                       },
                       true, true}),
    CaseName());

struct AlphaCase {
    const char* name;
    bool deadzoneZooming;
    bool deadzoneLooking;
    bool thirdPerson;
    bool zoomed;
    bool swayLeading;
    // The expected opacity: 0.25 in the plain case, 0.5 when looking or zoomed with the deadzone,
    // and 0 for unzoomed deadzone zooming without sway leading or third person.
    float alpha;
};

class ReticleAlpha : public AimingTest, public ::testing::WithParamInterface<AlphaCase> {};

// Deadzone zooming alone hides the reticle. The table then adds one thing at a time: being zoomed
// raises it to 0.5, while sway leading, or third person even when zoomed, gives the plain 0.25.
TEST_P(ReticleAlpha, FollowsTheDeadzoneAimingState) {
    const AlphaCase& c = GetParam();
    startAiming();
    WeaponPivotController* pivot = nullptr;
    {
        Engine::BuildScope scope(engine);
        pivot = &engine.createObject("Weapon Pivot").addComponent<WeaponPivotController>();
    }
    // Assigned after the level has started, so the flags set next on this pivot are the ones the
    // player reads.
    player->WeaponPivotComponent = pivot;
    pivot->deadzoneZooming = c.deadzoneZooming;
    pivot->deadzoneLooking = c.deadzoneLooking;
    pivot->swayLeadingMode = c.swayLeading;
    cameraController->thirdPersonActive = c.thirdPerson;
    player->zoomed = c.zoomed;
    player->UpdateReticleAlpha();
    // The colour kept by the player and the one on the element must agree, so both are compared.
    EXPECT_FLOAT_EQ(player->reticleColor.a, c.alpha);
    EXPECT_FLOAT_EQ(crosshair().color.a, c.alpha);

    // The switch goes before all the states above, so the result is 0 whichever case is running.
    player->crosshairEnabled = false;
    player->UpdateReticleAlpha();
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.0f) << "a switched-off crosshair stays unseen";
}

INSTANTIATE_TEST_SUITE_P(
    Crosshair, ReticleAlpha,
    ::testing::Values(AlphaCase{"NoDeadzone", false, false, false, false, false, 0.25f},
                      AlphaCase{"DeadzoneLooking", false, true, false, false, false, 0.5f},
                      AlphaCase{"ThirdPerson", true, false, true, true, false, 0.25f},
                      AlphaCase{"Zoomed", true, false, false, true, false, 0.5f},
                      AlphaCase{"SwayLeading", true, false, false, false, true, 0.25f},
                      AlphaCase{"DeadzoneZoomingOnly", true, true, false, false, false, 0.0f}),
    CaseName());

// ---- Use button ----

struct TapCase {
    // Also becomes the last part of the test's name, through CaseName().
    const char* name;
    // Seconds the button stays down. The table puts 0.2 on the tap side and 0.5 on the hold side.
    double held;
    bool taken;
};

class TapOnPickup : public AimingTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapOnPickup, OnlyAShortTapPicksUp) {
    const TapCase& c = GetParam();
    startAiming();
    // Below full health, so that the kit has something to heal. It gives 25, hence 75 when taken.
    player->hitPoints = 50.0f;
    // A Ref reads as null once its object is destroyed, so it can be tested after the kit is gone,
    // which a plain reference could not.
    const Ref<HealthPickup> kit = &thingWith<HealthPickup>("First Aid", kAhead);
    // Lets the player's ray find the kit before the button goes down.
    step();
    holdUse(c.held);
    EXPECT_EQ(player->hitPoints, c.taken ? 75.0f : 50.0f);
    EXPECT_EQ(!kit, c.taken) << "a kit taken is gone";
}

INSTANTIATE_TEST_SUITE_P(Use, TapOnPickup,
                         ::testing::Values(TapCase{"Tap", 0.2, true}, TapCase{"OneFrame", kFrame, true},
                                           TapCase{"Hold", 0.5, false}),
                         CaseName());

TEST_F(AimingTest, PressOnOneItemAndReleaseOnAnotherPicksUpNothing) {
    startAiming();
    player->hitPoints = 50.0f;
    const Ref<HealthPickup> first = &thingWith<HealthPickup>("First Aid", kAhead);
    // Off to the right and just as near, so turning the view is enough to bring it under the ray.
    const Ref<HealthPickup> second = &thingWith<HealthPickup>("Second Aid", {1.5f, 0.0f, 0.0f});
    step();
    input->useHold = true;
    runFor(0.1);
    // The button is still down here. In total it is held for about 0.2 s, short enough for a tap,
    // so only the change of target can be what prevents the pickup.
    inHand().weaponLookDirection = Vector3::right(); // turned to the other one
    runFor(0.1);
    input->useHold = false;
    step(3);
    EXPECT_EQ(player->hitPoints, 50.0f);
    // The reference is tested first, because used() can be called only on a kit that still exists.
    EXPECT_TRUE(first && !first->used());
    EXPECT_TRUE(second && !second->used());
}

TEST_F(AimingTest, TapActivatesAUsableObjectOnceAndHandsItThePlayer) {
    startAiming();
    Lever& lever = thingWith<Lever>("Lever", kAhead);
    // Cleared first, so that finding it set afterwards proves the use did it.
    walker->cancelSprint = false;
    step();
    holdUse(0.1);
    // Further frames with the button up would expose an activation that repeats.
    step(5);
    EXPECT_EQ(lever.activations, 1);
    EXPECT_EQ(lever.pickedUpBy, std::vector<GameObject*>{playerObject});
    EXPECT_TRUE(walker->cancelSprint);
    EXPECT_EQ(crosshair().texture, "pickup");
}

struct BusyCase {
    const char* name;
    // Puts the player into the busy state; it needs only the level's members, hence the base type.
    void (*busy)(LevelFlow&);
};

class BusyHands : public AimingTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyHands, UseNothing) {
    startAiming();
    Lever& lever = thingWith<Lever>("Lever", kAhead);
    step();
    // Set after the lever has come under the ray, so the player could have used it until this
    // moment.
    GetParam().busy(*this);
    holdUse(0.1);
    EXPECT_EQ(lever.activations, 0);
    // The lever is still in front, but the reticle must not promise a use that would be refused.
    EXPECT_EQ(crosshair().texture, "aim");
}

INSTANTIATE_TEST_SUITE_P(
    Use, BusyHands,
    ::testing::Values(
        BusyCase{"Reloading", [](LevelFlow& l) { l.aim->reloading = true; }},
        BusyCase{"Sprinting",
                 [](LevelFlow& l) {
                     // Running takes both the permission and forward input, so the case sets the
                     // two together.
                     l.walker->canRun = true;
                     l.walker->inputY = 1.0f;
                 }},
        BusyCase{"JustStoppedSprinting", [](LevelFlow& l) { l.walker->sprintStopTime = l.now() + 0.1f; }},
        BusyCase{"Switching", [](LevelFlow& l) { l.inventory->SelectWeapon(4, false, false); }}),
    CaseName());

// ---- Reticles ----

struct ReticleCase {
    const char* name;
    void (*make)(AimingTest&);
    // The texture expected on the crosshair: one of the names from startAiming(), or a name the
    // pickup carries itself.
    const char* shown;
};

class Reticle : public AimingTest, public ::testing::WithParamInterface<ReticleCase> {
public:
    // Removal on use matters when the weapon is already owned: a pickup that stays shows
    // "noPickup", while one that is used up is taken for its ammunition and shows its own reticle.
    WeaponPickup& weaponPickup(int weaponNumber, bool removeOnUse, const std::string& reticle = "weapon") {
        WeaponPickup& pickup = thingWith<WeaponPickup>("Weapon Pickup", kAhead);
        pickup.weaponNumber = weaponNumber;
        pickup.removeOnUse = removeOnUse;
        pickup.weaponPickupReticle = reticle;
        return pickup;
    }
    // Takes a weapon away, then sets the limit so that the inventory counts as full at 6 or has
    // room at 10.
    void notOwned(int index, bool full) {
        weapons[static_cast<std::size_t>(index)]->haveWeapon = false;
        inventory->maxWeapons = full ? 6 : 10;
    }
};

TEST_P(Reticle, ShowsWhatTheThingUnderTheRayWouldDo) {
    startAiming();
    GetParam().make(*this);
    step(2);
    EXPECT_EQ(crosshair().texture, GetParam().shown);
    // True while the crosshair shows something other than the aiming reticle; it has to fall back
    // together with the texture below.
    EXPECT_TRUE(player->crosshairTextureState);
    EXPECT_EQ(crosshair().color, player->pickupReticleColor);

    // Straight up there is nothing to hit, so one frame must bring the aiming reticle back.
    inHand().weaponLookDirection = Vector3::up(); // looking away
    step();
    EXPECT_EQ(crosshair().texture, "aim");
    EXPECT_FALSE(player->crosshairTextureState);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, Reticle,
    ::testing::Values(
        ReticleCase{"UsableObject", [](AimingTest& level) { level.thingWith<Lever>("Lever", level.kAhead); },
                    "pickup"},
        ReticleCase{"HealthWithItsOwn",
                    [](AimingTest& level) {
                        // A reticle set on the pickup itself wins over the general "pickup"; the
                        // next case leaves it unset and gets the general one.
                        level.thingWith<HealthPickup>("Kit", level.kAhead).healthPickupReticle = "heal";
                    },
                    "heal"},
        ReticleCase{"HealthWithoutItsOwn",
                    [](AimingTest& level) { level.thingWith<HealthPickup>("Kit", level.kAhead); }, "pickup"},
        ReticleCase{"Ammo",
                    [](AimingTest& level) {
                        level.thingWith<AmmoPickup>("Box", level.kAhead).ammoPickupReticle = "ammo";
                    },
                    "ammo"},
        ReticleCase{"OwnedWeaponThatStays",
                    [](AimingTest& level) { static_cast<Reticle&>(level).weaponPickup(2, false); },
                    "noPickup"},
        ReticleCase{"OwnedWeaponTakenForAmmo",
                    [](AimingTest& level) { static_cast<Reticle&>(level).weaponPickup(2, true); }, "weapon"},
        ReticleCase{"NewWeaponFullInventory",
                    [](AimingTest& level) {
                        // The cast holds because this table is used only with the Reticle fixture,
                        // although the function's type names its base.
                        auto& r = static_cast<Reticle&>(level);
                        r.notOwned(4, true);
                        r.weaponPickup(4, true);
                    },
                    "swap"},
        ReticleCase{"NewWeaponFullInventoryNoSwapReticle",
                    [](AimingTest& level) {
                        auto& r = static_cast<Reticle&>(level);
                        r.notOwned(4, true);
                        // Without the swap reticle the full inventory no longer matters to the
                        // crosshair, and the pickup's own picture is shown.
                        r.player->useSwapReticle = false;
                        r.weaponPickup(4, true);
                    },
                    "weapon"},
        ReticleCase{"NewWeaponRoomLeft",
                    [](AimingTest& level) {
                        auto& r = static_cast<Reticle&>(level);
                        r.notOwned(4, false);
                        // With an empty reticle name the crosshair falls back to the general
                        // "pickup".
                        r.weaponPickup(4, true, "");
                    },
                    "pickup"}),
    CaseName());

TEST_F(AimingTest, ThingsThatAreNotUsableKeepTheAimingReticle) {
    startAiming();
    // In the same place as the usable things, so the tag is the only difference.
    thing("Crate", kAhead, "Untagged");
    step(2);
    EXPECT_EQ(crosshair().texture, "aim");
    EXPECT_FALSE(player->crosshairTextureState);
}

TEST_F(AimingTest, ThirdPersonUseRayStartsAheadOfTheCameraAndLooksWhereItLooks) {
    startAiming();
    // The near face is at z = 3.75, too far for the ray in first person.
    thingWith<Lever>("Far Lever", {0.0f, 0.0f, 4.0f});
    step(2);
    EXPECT_EQ(crosshair().texture, "aim") << "out of reach from the camera";

    cameraController->thirdPersonActive = true;
    // In third person the start of the ray moves forward with the camera's distances, which brings
    // the lever within reach.
    cameraController->zoomDistance = 1.0f;
    cameraController->currentDistance = 1.5f;
    inHand().weaponLookDirection = Vector3::right(); // the view, not the weapon, aims the ray
    step(2);
    EXPECT_EQ(crosshair().texture, "pickup");
    // 4 less half the box's depth, 0.25.
    EXPECT_NEAR(player->hit.point.z, 3.75f, 1e-3f);
}

// ---- NPCs ----

class NpcTest : public AimingTest {
protected:
    /// An NPC just ahead with its back to the player (it faces away, along +z).
    NpcBrain& npcAhead(int faction = 2, bool followOnUse = false) {
        // This tag and layer are what make the box count as a character's body for the player's
        // ray.
        GameObject& object = thing("Npc", kAhead, "Flesh", 13);
        Engine::BuildScope scope(engine);
        // Kept so that a test can take the hit points away later; each call replaces it.
        receiver = &object.addComponent<CharacterDamage>();
        NpcBrain& brain = object.addComponent<NpcBrain>();
        // The tests use 1 for a friendly NPC and 2 for a hostile one.
        brain.factionNum = faction;
        brain.followOnUse = followOnUse;
        return brain;
    }
    CharacterDamage* receiver = nullptr;
};

TEST_F(NpcTest, MeleeWeaponMayBackstabALivingNpcFromBehind) {
    startAiming();
    NpcBrain& npc = npcAhead();
    step(2);
    // The player must be known to be behind, or the refusal with a gun below would prove nothing.
    ASSERT_TRUE(npc.playerIsBehind);
    EXPECT_FALSE(player->canBackstab) << "not with a gun";
    inHand().meleeSwingDelay = 0.3f;
    step();
    EXPECT_TRUE(player->canBackstab);
    // The player also remembers which NPC was found, not just that a backstab is possible.
    EXPECT_EQ(player->AIComponent.get(), &npc);

    // Half a turn makes it face the player, so the backstab is no longer open even with the melee
    // weapon.
    npc.transform().setRotation(Quaternion::fromEuler({0.0f, 180.0f, 0.0f})); // turns round
    step(2);
    EXPECT_FALSE(player->canBackstab);
    // Turned back first, so that the lost hit points are the only reason left to refuse.
    npc.transform().setRotation(Quaternion::identity());
    receiver->hitPoints = 0.0f;
    step(2);
    EXPECT_FALSE(player->canBackstab) << "the dead are not stabbed";
}

TEST_F(NpcTest, BackstabThroughALimbFindsItsNpc) {
    startAiming();
    NpcBrain* brain = nullptr;
    {
        Engine::BuildScope scope(engine);
        GameObject& body = engine.createObject("Npc");
        body.transform().setPosition(kAhead);
        body.setLayer(13);
        body.addComponent<CharacterDamage>();
        brain = &body.addComponent<NpcBrain>();
        // Only this child has a collider and the "Flesh" tag. The ray therefore hits the limb, and
        // the brain must be found from there on the parent body.
        GameObject& limb = engine.createObject("Back", &body.transform());
        limb.setTag("Flesh");
        limb.setLayer(13);
        limb.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        limb.addComponent<LimbDamage>();
    }
    inHand().meleeSwingDelay = 0.3f;
    step(2);
    ASSERT_TRUE(brain->playerIsBehind);
    EXPECT_TRUE(player->canBackstab);
    // The NPC found is the parent's brain, although the object hit has none.
    EXPECT_EQ(player->AIComponent.get(), brain);
}

TEST_F(NpcTest, UseOrdersAFriendlyNpcOncePerPressAndLeavesHostileOnes) {
    startAiming();
    NpcBrain& friendly = npcAhead(1, true);
    step(2);
    EXPECT_EQ(crosshair().texture, "pickup");
    input->useHold = true;
    // About 25 frames with the button down. An order repeated during the hold would keep switching
    // the following on and off.
    runFor(0.5);
    EXPECT_TRUE(friendly.following) << "a press is an order; holding does not repeat it";
    input->useHold = false;
    step();
    // A second press is a new order and ends the following.
    holdUse(0.1);
    EXPECT_FALSE(friendly.following);

    // The same NPC becomes hostile, so neither its place nor its other settings can explain the
    // changed reticle.
    friendly.factionNum = 2;
    step();
    EXPECT_EQ(crosshair().texture, "aim");
    holdUse(0.1);
    EXPECT_FALSE(friendly.following);
}

TEST_F(NpcTest, UseWithNothingInReachSendsFollowersToTheGroundLookedAt) {
    startAiming();
    // Large enough to be under the ray and not usable: it only provides the point to go to. Its
    // near face is at 10 - 0.25 = 9.75.
    thing("Far Wall", {0.0f, 0.0f, 10.0f}, "Untagged", 0, {20.0f, 20.0f, 0.5f});
    // Well off to the side, so the ray passes it and reaches the wall.
    GameObject& object = thing("Follower", {5.0f, 0.0f, 0.0f}, "Untagged", 13);
    NpcBrain* follower = nullptr;
    {
        Engine::BuildScope scope(engine);
        follower = &object.addComponent<NpcBrain>();
        follower->following = true;
    }
    runFor(0.6); // orders come at most twice a second
    input->useHold = true;
    step();
    // Read right after the frame with the press, because the order goes out on the press and must
    // carry this very time.
    const float ordered = now();
    input->useHold = false;
    step();
    ASSERT_TRUE(follower->hasMoveOrder);
    EXPECT_NEAR(follower->moveOrder.z, 9.75f, 1e-3f);
    EXPECT_EQ(player->moveCommandedTime, ordered);
}

// ---- Crosshair placement ----

TEST_F(AimingTest, CrosshairStaysCentredUnlessItFollowsTheWeaponsAim) {
    startAiming();
    // Points the weapon a little to the right, which must not move the crosshair while ray
    // placement is off.
    inHand().weaponLookDirection = Vector3{0.1f, 0.0f, 1.0f}.normalized();
    step();
    EXPECT_EQ(player->crosshairPos, (Vector3{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(player->CrosshairGuiObjInstance->transform().position(), (Vector3{0.5f, 0.5f, 0.0f}));

    // Gives the ray something to hit, so the crosshair can be placed over a real point.
    thing("Far Wall", {0.0f, 0.0f, 10.0f}, "Untagged", 0, {20.0f, 20.0f, 0.5f});
    player->raycastCrosshair = true;
    step();
    // The expected x is worked out here by hand: half the view is tan(32.5 degrees) * 16 / 9,
    // about 1.133 wide at distance 1, so 0.05 / 1.133 adds about 0.044 to the centre, giving
    // 0.544.
    const Vector2 screen{static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
    // A tenth to the right, through a 65 degree view on a 16:9 screen.
    const float expectedX = 0.5f + 0.05f / (std::tan(32.5f * math::kDegToRad) * screen.x / screen.y);
    EXPECT_NEAR(player->crosshairPos.x, expectedX, 1e-4f) << "aimed to the right";
    EXPECT_NEAR(player->crosshairPos.y, 0.5f, 1e-4f);
    // One position is in pixels and the other in shares of the screen, so dividing by the width
    // must bring them together.
    EXPECT_NEAR(player->crosshairPos.x, player->camCrosshairPos.x / screen.x, 1e-5f);
    EXPECT_NEAR(player->hit.point.z, 9.75f, 1e-3f) << "on the wall";
    const Vector3 placed = player->CrosshairGuiObjInstance->transform().position();
    EXPECT_NEAR(placed.x, player->crosshairPos.x, 1e-4f) << "at 50 frames a second it gets there in a frame";
    // The hit marker has to move with the crosshair, or hits would be shown beside the point aimed
    // at.
    EXPECT_EQ(player->hitmarkerGuiObjInstance->transform().position(), placed);
    EXPECT_FLOAT_EQ(hitmarker().color.a, 0.2f);
}

TEST_F(AimingTest, CrosshairAimedAtNothingFollowsThePivotAndUnarmedStaysCentred) {
    startAiming();
    WeaponPivotController* pivot = nullptr;
    {
        Engine::BuildScope scope(engine);
        pivot = &engine.createObject("Weapon Pivot").addComponent<WeaponPivotController>();
    }
    // The pivot has not been turned, so straight along it is the middle of the screen.
    player->WeaponPivotComponent = pivot;
    player->raycastCrosshair = true;
    // The weapon points to the right, yet the ray hits nothing. The result at the centre therefore
    // comes from the pivot and not from the weapon's direction.
    inHand().weaponLookDirection = Vector3{0.1f, 0.0f, 1.0f}.normalized();
    step();
    EXPECT_NEAR(player->crosshairPos.x, 0.5f, 1e-4f) << "the far point lies straight along the pivot";
    EXPECT_NEAR(player->crosshairPos.y, 0.5f, 1e-4f);

    // With a wall in place a ray would hit, so the empty result below shows that none was kept for
    // an unarmed player.
    thing("Far Wall", {0.0f, 0.0f, 10.0f}, "Untagged", 0, {20.0f, 20.0f, 0.5f});
    inHand().unarmed = true;
    step();
    EXPECT_EQ(player->crosshairPos, (Vector3{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(player->hit.collider, nullptr) << "no crosshair ray with empty hands";
}

} // namespace
} // namespace player_testing
