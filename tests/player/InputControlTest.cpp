#include "player/InputControl.h"

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/TouchControls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Stands in for the player: the input step asks it only whether the level is restarting.
class FakePlayer : public Component, public PlayerCharacter {
public:
    // Tests switch this to put the input step into its restarting branch and back.
    bool restarting = false;

    void ApplyDamage(float, Transform*, bool) override {}
    void HealPlayer(float, bool) override {}
    void UpdateHunger(float) override {}
    void UpdateThirst(float) override {}
    void Die() override {}
    void UpdateHitTime() override {}
    void ActivateBulletTime(float) override {}
    void RestartMap() override {}
    float playerHitPoints() const override { return 100.0f; }
    bool playerZoomed() const override { return false; }
    bool playerRestarting() const override { return restarting; }
    bool playerBulletTimeActive() const override { return false; }
    bool playerCanBackstab() const override { return false; }
    void setPlayerDeadzoneAiming(bool) override {}
    void setWeaponInHand(KitWeapon*) override {}
};

// A player object with its input component, stepped at 60 frames a second; the controls come
// after the runner, so what a test scripts before a step is read in that step.
class InputControlTest : public ::testing::Test {
protected:
    // The frame length is a parameter so that a derived fixture can run the same setup at another
    // frame rate.
    explicit InputControlTest(double frameSeconds = 1.0 / 60.0) : runner(engine, {frameSeconds, 1}) {}

    // Members are built in the order they are declared, and each one uses those above it: the
    // runner and the controls need the engine, the script needs the controls, and the components
    // need the player object. Keep the order when adding to them.
    Engine engine;
    HeadlessRunner runner;
    TouchControls& controls = engine.provide(std::make_unique<TouchControls>(engine));
    // The controls take ownership of the source, so this is a reference into an object they keep
    // alive. Whatever a test scripts through it stays in force until it is changed or released.
    ScriptedControls& script = controls.addSource(std::make_unique<ScriptedControls>());
    GameObject& playerObject = engine.createObject("FPS Player");
    FakePlayer& player = playerObject.addComponent<FakePlayer>();
    InputControl& input = playerObject.addComponent<InputControl>();
    // The three weapons are bare objects that differ in nothing but their names, so the name is
    // what the input component has to tell a gun, a bow and a grenade apart by.
    GameObject& gun = engine.createObject("Pickup_M1911");
    GameObject& bow = engine.createObject("Pickup_Bow");
    GameObject& grenade = engine.createObject("Pickup_Grenade");

    void step(int frames = 1) { runner.step(frames); }
    /// Smoothed axes need a few frames to reach what the source sets.
    void settle() { step(12); }
};

// ---- Direction buttons and sticks ----

struct DirectionCase {
    // Buttons pressed together before the single step.
    std::vector<std::string> held;
    // Expected direction as -1, 0 or 1, with right and forward positive.
    float moveXButton;
    float moveYButton;
};

// Lists the held buttons in failure messages, as these cases have no name of their own.
void PrintTo(const DirectionCase& c, std::ostream* out) {
    *out << "held:";
    for (const std::string& button : c.held)
        *out << " " << button;
}

class DirectionButtonTest : public InputControlTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionButtonTest, OppositeButtonsCancel) {
    for (const std::string& button : GetParam().held)
        script.press(button);
    step();
    EXPECT_EQ(input.moveXButton, GetParam().moveXButton);
    EXPECT_EQ(input.moveYButton, GetParam().moveYButton);
    // With no stick scripted, the total movement has to equal the button part alone. One step is
    // enough because button directions are not smoothed.
    EXPECT_EQ(input.moveX, GetParam().moveXButton);
    EXPECT_EQ(input.moveY, GetParam().moveYButton);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DirectionButtonTest,
                         ::testing::Values(DirectionCase{{}, 0, 0}, DirectionCase{{"Left"}, -1, 0},
                                           DirectionCase{{"Right"}, 1, 0},
                                           DirectionCase{{"Left", "Right"}, 0, 0},
                                           DirectionCase{{"Forward"}, 0, 1}, DirectionCase{{"Back"}, 0, -1},
                                           DirectionCase{{"Forward", "Back"}, 0, 0},
                                           DirectionCase{{"Left", "Back"}, -1, -1},
                                           DirectionCase{{"Left", "Right", "Forward"}, 0, 1}));

struct StickCase {
    // Raw deflection, sent to the move stick and the look stick alike.
    Vector2 stick;
    // What should be left of it after the dead zone.
    Vector2 expected;
};

void PrintTo(const StickCase& c, std::ostream* out) {
    *out << "stick (" << c.stick.x << ", " << c.stick.y << ")";
}

class StickDeadzoneTest : public InputControlTest, public ::testing::WithParamInterface<StickCase> {};

// Both sticks get the same raw values in the same run, so a rule applied to one of them and not
// the other fails here. The tolerance covers the rescaling arithmetic and the remainder of the
// smoothing.
TEST_P(StickDeadzoneTest, MoveAndLookSticksShareTheRule) {
    script.setAxis("Joystick Move X", GetParam().stick.x);
    script.setAxis("Joystick Move Y", GetParam().stick.y);
    script.setAxis("Joystick Look X", GetParam().stick.x);
    script.setAxis("Joystick Look Y", GetParam().stick.y);
    settle();
    EXPECT_NEAR(input.moveInput.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(input.moveInput.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(input.lookInput.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(input.lookInput.y, GetParam().expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, StickDeadzoneTest,
                         ::testing::Values(StickCase{{0.0f, 0.0f}, {0.0f, 0.0f}},
                                           StickCase{{0.12f, 0.16f}, {0.0f, 0.0f}}, // length 0.2
                                           StickCase{{0.0f, -0.25f}, {0.0f, 0.0f}}, // on the edge
                                           StickCase{{0.375f, 0.5f}, {0.3f, 0.4f}}, // 0.625 -> 0.5
                                           StickCase{{-0.6f, 0.8f}, {-0.6f, 0.8f}}, // length 1
                                           StickCase{{1.0f, 0.0f}, {1.0f, 0.0f}}));

TEST_F(InputControlTest, AFullStickWithItsButtonOutrunsEither) {
    script.setAxis("Joystick Move X", 1.0f);
    script.press("Right");
    settle();
    // Stick and button together give 2.1, slightly more than the plain sum of 2, and the backward
    // case below mirrors it with a negative sign.
    EXPECT_NEAR(input.moveX, 2.1f, 1e-5f);
    EXPECT_EQ(input.moveY, 0.0f);

    // The first axis is let go before the second is tried, so the near-zero moveX further down
    // also shows that nothing of the earlier input remains.
    script.setAxis("Joystick Move X", 0.0f);
    script.release("Right");
    script.setAxis("Joystick Move Y", -1.0f);
    script.press("Back");
    settle();
    EXPECT_NEAR(input.moveX, 0.0f, 1e-5f);
    EXPECT_NEAR(input.moveY, -2.1f, 1e-5f);
}

TEST_F(InputControlTest, ASceneDeadzoneChangesTheRestingZone) {
    input.deadzone = 0.5f;
    script.setAxis("Joystick Move X", 0.75f);
    settle();
    // With a zone of 0.5 the deflection becomes (0.75 - 0.5) / 0.5 = 0.5. The standard zone would
    // have given about 0.67, so the field set in the scene is really being used.
    EXPECT_NEAR(input.moveInput.x, 0.5f, 1e-5f);
}

TEST_F(InputControlTest, ADeadzoneOutsideTheStickIsReportedAndTheStandardOneUsed) {
    ScopedLogCapture log;
    // A zone of 1 leaves no travel outside it, and rescaling would divide by 1 - 1 = 0. The
    // standard 0.25 takes over instead, which turns 0.625 into 0.5, and the movement must stay
    // finite.
    input.deadzone = 1.0f;
    script.setAxis("Joystick Move X", 0.625f);
    settle();
    EXPECT_TRUE(log.contains("deadzone", LogLevel::Warning));
    EXPECT_NEAR(input.moveInput.x, 0.5f, 1e-5f);
    EXPECT_TRUE(std::isfinite(input.moveX));
}

// ---- Accelerated look ----

TEST_F(InputControlTest, AccelerateInputKeepsTheSignAndSquaresTheDeflection) {
    // Gives the smoothed frame time long enough to settle at the real frame length before it is
    // used as the yardstick.
    step(30);
    // Acceleration is measured against a 60 Hz frame, so this factor is 1 at that rate and grows
    // as frames get longer.
    const float perFrame = engine.time().smoothDeltaTime() * 60.0f;
    ASSERT_NEAR(perFrame, 1.0f, 1e-4f);
    EXPECT_NEAR(input.AccelerateInput(1.0f), perFrame, 1e-6f);
    // Squaring alone would lose the direction. Half a deflection gives 0.5 * 0.5 = 0.25 of a
    // frame's turn, and -0.5 must give -0.25.
    EXPECT_NEAR(input.AccelerateInput(0.5f), 0.25f * perFrame, 1e-6f);
    EXPECT_NEAR(input.AccelerateInput(-0.5f), -0.25f * perFrame, 1e-6f);
    EXPECT_EQ(input.AccelerateInput(0.0f), 0.0f);
}

TEST_F(InputControlTest, LookIsTheMouseDeltaPlusTheAcceleratedStick) {
    script.setAxis("Joystick Look X", 0.625f); // 0.5 beyond the dead zone
    script.setAxis("Mouse X", 3.0f);
    script.setAxis("Mouse Y", -0.5f);
    settle();
    const float perFrame = engine.time().smoothDeltaTime() * 60.0f;
    EXPECT_NEAR(input.lookInput.x, 0.5f, 1e-5f);
    // The stick's 0.625 loses the dead zone to become 0.5, and squared it adds 0.25 of a frame's
    // turn to the mouse's 3. The mouse part is neither squared nor scaled by frame time, because a
    // mouse delta already measures the movement of that frame.
    EXPECT_NEAR(input.lookX, 3.0f + 0.25f * perFrame, 1e-4f);
    EXPECT_EQ(input.lookY, -0.5f);

    script.setAxis("Mouse X", 0.0f);
    script.setAxis("Joystick Look X", -1.0f);
    settle();
    // With the mouse still, a full push to the left is a whole negative frame's turn.
    EXPECT_NEAR(input.lookX, -engine.time().smoothDeltaTime() * 60.0f, 1e-4f);
}

TEST_F(InputControlTest, ThePausedGameStopsTheStickButNotTheMouse) {
    script.setAxis("Joystick Look X", 1.0f);
    script.setAxis("Mouse Y", -2.0f);
    // The stick is first brought to full effect while time runs, so the later zero comes from the
    // pause and not from an axis that had yet to rise.
    settle();
    engine.time().setTimeScale(0.0f);
    step(120); // the smoothed frame time runs down to the paused one
    // Stick look is multiplied by the smoothed frame time, which falls towards zero once the time
    // scale is 0. The mouse does not pass through that factor and keeps its full -2.
    EXPECT_NEAR(input.lookX, 0.0f, 1e-5f);
    EXPECT_EQ(input.lookY, -2.0f);
}

// The same setup at 30 frames a second, to show that the look speed does not depend on the frame
// rate.
class SlowFrameLookTest : public InputControlTest {
protected:
    SlowFrameLookTest() : InputControlTest(1.0 / 30.0) {}
};

TEST_F(SlowFrameLookTest, AFullStickTurnsTheSamePerSecondAtHalfTheFrameRate) {
    script.setAxis("Joystick Look X", 1.0f);
    step(30);
    // Each frame is twice as long, so it turns by (1/30) * 60 = 2. Thirty such frames make 60 a
    // second, the same as sixty frames of 1.
    EXPECT_NEAR(input.lookX, 2.0f, 1e-3f);
}

// ---- Automatic firing ----

enum class Weapon { None, Gun, Bow, Grenade };

// One combination of firing mode, weapon and fire button, together with the fireHold value that
// was there before. The earlier value is needed because some weapons are expected to leave the
// flag untouched, which can be told apart from a fresh reading only by starting from its opposite.
struct FireCase {
    const char* name;
    bool automaticFiring;
    Weapon weapon;
    bool fireHoldBefore;
    // Whether the fire control is down, as a button in one test and as the right trigger in the
    // other.
    bool fireDown;
    bool expected;
};

void PrintTo(const FireCase& c, std::ostream* out) {
    *out << c.name;
}

// Shared by the firing and the restarting tests, which both need to put a kind of weapon in hand.
// None sets a null weapon, which the cases expect to behave like a gun.
class WeaponInHandTest : public InputControlTest {
protected:
    void holdWeapon(Weapon weapon) {
        switch (weapon) {
        case Weapon::None:
            input.CurrentWeapon = nullptr;
            break;
        case Weapon::Gun:
            input.CurrentWeapon = &gun;
            break;
        case Weapon::Bow:
            input.CurrentWeapon = &bow;
            break;
        case Weapon::Grenade:
            input.CurrentWeapon = &grenade;
            break;
        }
    }
};

class AutomaticFiringTest : public WeaponInHandTest, public ::testing::WithParamInterface<FireCase> {};

// In manual mode, guns, bows and empty hands copy the button into fireHold. In automatic mode,
// guns and empty hands leave the flag to whoever set it, while the bow still follows the button.
// Grenades leave it alone in both modes.
TEST_P(AutomaticFiringTest, FireButtonDrivesOnlyTheWeaponsThatFollowIt) {
    const FireCase& c = GetParam();
    step(); // started
    input.AutomaticFiring = c.automaticFiring;
    holdWeapon(c.weapon);
    input.fireHold = c.fireHoldBefore;
    if (c.fireDown) script.press("Fire");
    step();
    EXPECT_EQ(input.fireHold, c.expected);
    // Held on: the reading stays the same frame after frame.
    step(2);
    EXPECT_EQ(input.fireHold, c.expected);
}

TEST_P(AutomaticFiringTest, TheRightTriggerCountsAsTheFireButton) {
    const FireCase& c = GetParam();
    step();
    input.AutomaticFiring = c.automaticFiring;
    holdWeapon(c.weapon);
    input.fireHold = c.fireHoldBefore;
    // The trigger is analogue and needs a threshold: half pulled counts as firing, while 0.1 must
    // be treated as released.
    script.setAxis("Xbox R Trigger", c.fireDown ? 0.5f : 0.1f); // 0.1 is a resting finger
    step();
    EXPECT_EQ(input.fireHold, c.expected);
}

// Each case's expected value either equals the button, which means the weapon follows it, or
// equals the earlier value, which means the flag is kept. Button and earlier value always
// disagree, so the two outcomes cannot be confused.
INSTANTIATE_TEST_SUITE_P(
    Weapons, AutomaticFiringTest,
    ::testing::Values(FireCase{"AutoGunPressKeepsFalse", true, Weapon::Gun, false, true, false},
                      FireCase{"AutoGunReleaseKeepsTrue", true, Weapon::Gun, true, false, true},
                      FireCase{"AutoNoWeaponIsAGun", true, Weapon::None, true, false, true},
                      FireCase{"AutoBowPress", true, Weapon::Bow, false, true, true},
                      FireCase{"AutoBowRelease", true, Weapon::Bow, true, false, false},
                      FireCase{"AutoGrenadePressKeepsFalse", true, Weapon::Grenade, false, true, false},
                      FireCase{"AutoGrenadeReleaseKeepsTrue", true, Weapon::Grenade, true, false, true},
                      FireCase{"ManualGunPress", false, Weapon::Gun, false, true, true},
                      FireCase{"ManualGunRelease", false, Weapon::Gun, true, false, false},
                      FireCase{"ManualNoWeaponPress", false, Weapon::None, false, true, true},
                      FireCase{"ManualBowPress", false, Weapon::Bow, false, true, true},
                      FireCase{"ManualBowRelease", false, Weapon::Bow, true, false, false},
                      FireCase{"ManualGrenadePressKeepsFalse", false, Weapon::Grenade, false, true, false},
                      FireCase{"ManualGrenadeReleaseKeepsTrue", false, Weapon::Grenade, true, false, true}),
    [](const ::testing::TestParamInfo<FireCase>& param) { return std::string(param.param.name); });

// A restarting level has rules of its own for the fire flag, so these cases are kept apart from
// the ones above.
struct RestartCase {
    const char* name;
    bool automaticFiring;
    Weapon weapon;
    bool expected; // fireHold after a frame that began with it set
};

void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.name;
}

class RestartingTest : public WeaponInHandTest, public ::testing::WithParamInterface<RestartCase> {};

// Controls are scripted that would normally change several fields. While the level restarts, none
// of them may come through: the stale jumpHold stays true, the pressed Right stays unseen and
// movement stays zero. fireHold is the one flag that is still decided.
TEST_P(RestartingTest, OnlyTheFireInputIsSettledAndNothingElseRead) {
    const RestartCase& c = GetParam();
    step();
    input.AutomaticFiring = c.automaticFiring;
    holdWeapon(c.weapon);
    input.fireHold = true;
    input.jumpHold = true; // last frame's reading
    player.restarting = true;
    script.press("Fire");
    script.press("Right");
    script.tap("Pause");
    script.setAxis("Joystick Move Y", 1.0f);
    // Twelve frames rather than one, so the smoothed move axis would have had time to show up if
    // it were being read.
    settle();
    EXPECT_EQ(input.fireHold, c.expected);
    EXPECT_TRUE(input.jumpHold);
    EXPECT_FALSE(input.rightHold);
    EXPECT_FALSE(input.pausePress);
    EXPECT_EQ(input.moveX, 0.0f);
    EXPECT_EQ(input.moveY, 0.0f);

    // Normal reading resumes in the very next step. Right is still held and now appears, and the
    // stale jumpHold is replaced by the real state of the Jump button, which nobody pressed.
    player.restarting = false;
    step();
    EXPECT_TRUE(input.rightHold);
    EXPECT_FALSE(input.jumpHold);
}

TEST_P(RestartingTest, AMissingPlayerCountsAsRestarting) {
    const RestartCase& c = GetParam();
    step();
    // The first step lets the input component find the player; destroying him afterwards must
    // empty that link. An input step without a player then has to take the restarting path.
    engine.destroy(player);
    input.AutomaticFiring = c.automaticFiring;
    holdWeapon(c.weapon);
    input.fireHold = true;
    script.press("Fire");
    script.press("Forward");
    step();
    EXPECT_FALSE(input.FPSPlayerComponent);
    EXPECT_EQ(input.fireHold, c.expected);
    EXPECT_FALSE(input.forwardHold);
}

// Fire is held down in all of these cases, so a false result means the flag was cleared against
// the button. Only the gun in automatic mode keeps it. Grenades differ from normal play, where
// their flag is left alone: here it is cleared in both modes.
INSTANTIATE_TEST_SUITE_P(Weapons, RestartingTest,
                         ::testing::Values(RestartCase{"AutoGunKeeps", true, Weapon::Gun, true},
                                           RestartCase{"AutoBowClears", true, Weapon::Bow, false},
                                           RestartCase{"AutoGrenadeClears", true, Weapon::Grenade, false},
                                           RestartCase{"ManualGunClears", false, Weapon::Gun, false},
                                           RestartCase{"ManualGrenadeClears", false, Weapon::Grenade, false}),
                         [](const ::testing::TestParamInfo<RestartCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(InputControlTest, StartFindsThePlayerOnTheSameObject) {
    step();
    EXPECT_EQ(input.FPSPlayerComponent.get(), &player);
}

// ---- Zoom, wheel ----

TEST_F(InputControlTest, ZoomIsHeldByTheButtonOrTheLeftTrigger) {
    script.press("Zoom");
    step();
    EXPECT_TRUE(input.zoomHold);
    // The press reading is true only in the frame the button goes down, while the hold reading
    // lasts.
    EXPECT_TRUE(input.zoomPress);
    step();
    EXPECT_TRUE(input.zoomHold);
    EXPECT_FALSE(input.zoomPress);

    script.release("Zoom");
    script.setAxis("Xbox L Trigger", 0.1f);
    step();
    EXPECT_FALSE(input.zoomHold);
    // A trigger pull of 0.4 counts as holding the zoom and 0.1 does not. Crossing that threshold
    // raises no zoomPress, which belongs to the button alone.
    script.setAxis("Xbox L Trigger", 0.4f);
    step();
    EXPECT_TRUE(input.zoomHold);
    EXPECT_FALSE(input.zoomPress);
}

TEST_F(InputControlTest, TheWheelIsReadEachFrame) {
    script.setAxis("Mouse Scroll Wheel", 1.0f);
    step();
    EXPECT_EQ(input.mouseWheel, 1.0f);
    // The reading must drop back to 0 at once, so wheel movement is neither smoothed nor added up
    // over frames.
    script.setAxis("Mouse Scroll Wheel", 0.0f);
    step();
    EXPECT_EQ(input.mouseWheel, 0.0f);
}

// ---- Direction pad ----

struct Dpad {
    // The order is left, right, up, down, first for the holds and then for the presses. Tests fill
    // the struct by position, so this order and the one in dpad() must stay the same.
    bool leftHold, rightHold, upHold, downHold;
    bool leftPress, rightPress, upPress, downPress;
    // Comparing all eight flags at once means that an unexpected press on another side fails a
    // test too.
    bool operator==(const Dpad&) const = default;
};

// Used by GoogleTest to spell out both sides when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Dpad& d) {
    return out << "hold L" << d.leftHold << " R" << d.rightHold << " U" << d.upHold << " D" << d.downHold
               << " press L" << d.leftPress << " R" << d.rightPress << " U" << d.upPress << " D"
               << d.downPress;
}

class DirectionPadTest : public InputControlTest {
protected:
    // Copies the component's eight flags at this moment, so readings from several frames can be
    // collected and compared afterwards.
    Dpad dpad() const {
        return {input.xboxDpadLeftHold, input.xboxDpadRightHold, input.xboxDpadUpHold,
                input.xboxDpadDownHold, input.xboxDpadLeftPress, input.xboxDpadRightPress,
                input.xboxDpadUpPress,  input.xboxDpadDownPress};
    }
};

TEST_F(DirectionPadTest, HeldToOneSideItIsPressedOnlyInTheFirstFrame) {
    script.setAxis("Xbox Dpad X", 1.0f);
    std::vector<Dpad> seen;
    for (int i = 0; i < 3; ++i) {
        step();
        seen.push_back(dpad());
    }
    // The first frame has both hold and press on the right; the frames after it keep the hold and
    // lose the press.
    const Dpad right{false, true, false, false, false, true, false, false};
    const Dpad rightHeld{false, true, false, false, false, false, false, false};
    EXPECT_EQ(seen, (std::vector<Dpad>{right, rightHeld, rightHeld}));

    // Let go: once the pad is back at rest every reading clears, and a new push presses again.
    script.setAxis("Xbox Dpad X", 0.0f);
    // The axis is smoothed and returns gradually, so it gets two rounds of settling to be back at
    // rest.
    settle();
    settle();
    EXPECT_EQ(dpad(), Dpad{});
    // This flag remembers that the pad was already pushed to the right. It has to clear at rest,
    // or the push below would count as a continued hold and give no new press.
    EXPECT_FALSE(input.xbdpRstate);
    script.setAxis("Xbox Dpad X", 1.0f);
    step();
    EXPECT_TRUE(input.xboxDpadRightPress);
}

TEST_F(DirectionPadTest, TheVerticalAxisPressesUpAndDown) {
    script.setAxis("Xbox Dpad Y", 1.0f);
    step();
    EXPECT_EQ(dpad(), (Dpad{false, false, true, false, false, false, true, false}));
    step();
    EXPECT_EQ(dpad(), (Dpad{false, false, true, false, false, false, false, false}));

    script.setAxis("Xbox Dpad Y", -1.0f);
    step(); // the pad snaps through rest on its way to the other side
    settle();
    // Checked after settling, so the press of the new side is long over and only its hold remains.
    // The remembered state has moved from up to down with it.
    EXPECT_EQ(dpad(), (Dpad{false, false, false, true, false, false, false, false}));
    EXPECT_FALSE(input.xbdpUstate);
    EXPECT_TRUE(input.xbdpDstate);
}

TEST_F(DirectionPadTest, RolledStraightAcrossThePressMovesToTheNewSide) {
    // Without smoothing the axis jumps from -1 to 1 between two frames and the pad is never seen
    // at rest. The change of side itself must then end the left hold and produce a press on the
    // right.
    controls.setAxisResponse("Xbox Dpad X", AxisResponse::immediate());
    script.setAxis("Xbox Dpad X", -1.0f);
    step();
    EXPECT_TRUE(input.xboxDpadLeftPress);
    script.setAxis("Xbox Dpad X", 1.0f);
    step();
    EXPECT_EQ(dpad(), (Dpad{false, true, false, false, false, true, false, false}));
    step();
    EXPECT_EQ(dpad(), (Dpad{false, true, false, false, false, false, false, false}));
    // Going back again shows that the left side was released properly on the first crossing and
    // can be pressed anew.
    script.setAxis("Xbox Dpad X", -1.0f);
    step();
    EXPECT_EQ(dpad(), (Dpad{true, false, false, false, true, false, false, false}));
}

// ---- Button table ----

enum class Reading { Held, Down, Up };

// Ties one named control to the fields it should drive and the kind of reading each one gets.
// Pointers to members let a single test body check any field of the input component.
struct ButtonCase {
    const char* control;
    std::vector<std::pair<bool InputControl::*, Reading>> fields;
};

// Every flag the button table may write, so a press can be checked to reach only its own.
const std::vector<bool InputControl::*> kTableFlags = {
    &InputControl::firePress,        &InputControl::zoomPress,        &InputControl::reloadPress,
    &InputControl::fireModePress,    &InputControl::jumpHold,         &InputControl::jumpPress,
    &InputControl::crouchHold,       &InputControl::proneHold,        &InputControl::sprintHold,
    &InputControl::leanLeftHold,     &InputControl::leanRightHold,    &InputControl::useHold,
    &InputControl::usePress,         &InputControl::usePressUp,       &InputControl::toggleCameraHold,
    &InputControl::toggleCameraDown, &InputControl::grenadeHold,      &InputControl::meleePress,
    &InputControl::flashlightPress,  &InputControl::holsterPress,     &InputControl::dropPress,
    &InputControl::bulletTimePress,  &InputControl::deadzonePress,    &InputControl::helpPress,
    &InputControl::menuPress,        &InputControl::pausePress,       &InputControl::selectNextPress,
    &InputControl::selectPrevPress,  &InputControl::selectGrenPress,  &InputControl::selectWeap1Press,
    &InputControl::selectWeap2Press, &InputControl::selectWeap3Press, &InputControl::selectWeap4Press,
    &InputControl::selectWeap5Press, &InputControl::selectWeap6Press, &InputControl::selectWeap7Press,
    &InputControl::selectWeap8Press, &InputControl::selectWeap9Press, &InputControl::selectWeap0Press,
    &InputControl::moveHold,         &InputControl::movePress,        &InputControl::throwHold,
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.control;
}

// Compares the whole set of flags rather than single fields, so a control wired to a wrong or an
// extra field fails as surely as one that does nothing.
class ButtonTableTest : public InputControlTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    /// Which of the table's flags read true now.
    std::vector<bool InputControl::*> flagsSet() const {
        std::vector<bool InputControl::*> set;
        for (auto flag : kTableFlags)
            if (input.*flag) set.push_back(flag);
        return set;
    }
    // Builds the flags that should be set when the given kinds of reading are active. It walks
    // kTableFlags in the same order as flagsSet(), so the two vectors can be compared directly. A
    // field missing from that list would be left out on both sides and go unchecked, so new flags
    // have to be added there as well.
    std::vector<bool InputControl::*> expected(std::initializer_list<Reading> readings) const {
        std::vector<bool InputControl::*> set;
        for (auto flag : kTableFlags)
            for (const auto& [field, reading] : GetParam().fields)
                if (field == flag && std::find(readings.begin(), readings.end(), reading) != readings.end())
                    set.push_back(flag);
        return set;
    }
};

// Follows one press through its four phases. Going down sets the held and down readings together,
// holding on leaves the held ones, the release frame shows the up reading by itself, and the frame
// after that must be empty.
TEST_P(ButtonTableTest, APressReachesOnlyItsOwnFlagsWithTheirReadings) {
    const char* control = GetParam().control;
    script.press(control);
    step();
    EXPECT_EQ(flagsSet(), expected({Reading::Held, Reading::Down})) << control << " going down";
    step();
    EXPECT_EQ(flagsSet(), expected({Reading::Held})) << control << " held on";
    script.release(control);
    step();
    EXPECT_EQ(flagsSet(), expected({Reading::Up})) << control << " going up";
    step();
    EXPECT_TRUE(flagsSet().empty()) << control << " at rest";
}

using IC = InputControl;
// Fire and Zoom list only their press flags, because their hold flags follow rules of their own
// and are not in kTableFlags. moveHold, movePress and throwHold are in that list but belong to no
// case, so none of these controls may set them.
INSTANTIATE_TEST_SUITE_P(
    Controls, ButtonTableTest,
    ::testing::Values(
        ButtonCase{"Fire", {{&IC::firePress, Reading::Down}}},
        ButtonCase{"Zoom", {{&IC::zoomPress, Reading::Down}}},
        ButtonCase{"Reload", {{&IC::reloadPress, Reading::Down}}},
        ButtonCase{"Fire Mode", {{&IC::fireModePress, Reading::Down}}},
        ButtonCase{"Jump", {{&IC::jumpHold, Reading::Held}, {&IC::jumpPress, Reading::Down}}},
        ButtonCase{"Crouch", {{&IC::crouchHold, Reading::Held}}},
        ButtonCase{"Prone", {{&IC::proneHold, Reading::Held}}},
        ButtonCase{"Sprint", {{&IC::sprintHold, Reading::Held}}},
        ButtonCase{"Lean Left", {{&IC::leanLeftHold, Reading::Held}}},
        ButtonCase{"Lean Right", {{&IC::leanRightHold, Reading::Held}}},
        ButtonCase{
            "Use",
            {{&IC::useHold, Reading::Held}, {&IC::usePress, Reading::Down}, {&IC::usePressUp, Reading::Up}}},
        ButtonCase{"Toggle Camera",
                   {{&IC::toggleCameraHold, Reading::Held}, {&IC::toggleCameraDown, Reading::Down}}},
        ButtonCase{"Throw Grenade", {{&IC::grenadeHold, Reading::Held}}},
        ButtonCase{"Melee Attack", {{&IC::meleePress, Reading::Down}}},
        ButtonCase{"Toggle Flashlight", {{&IC::flashlightPress, Reading::Down}}},
        ButtonCase{"Holster Weapon", {{&IC::holsterPress, Reading::Down}}},
        ButtonCase{"Drop Weapon", {{&IC::dropPress, Reading::Down}}},
        ButtonCase{"Bullet Time", {{&IC::bulletTimePress, Reading::Down}}},
        ButtonCase{"Toggle Deadzone Aiming", {{&IC::deadzonePress, Reading::Down}}},
        ButtonCase{"Help", {{&IC::helpPress, Reading::Down}}},
        ButtonCase{"Main Menu", {{&IC::menuPress, Reading::Down}}},
        ButtonCase{"Pause", {{&IC::pausePress, Reading::Down}}},
        ButtonCase{"Select Next Weapon", {{&IC::selectNextPress, Reading::Down}}},
        ButtonCase{"Select Previous Weapon", {{&IC::selectPrevPress, Reading::Down}}},
        ButtonCase{"Select Next Grenade", {{&IC::selectGrenPress, Reading::Down}}},
        ButtonCase{"Select Weapon 1", {{&IC::selectWeap1Press, Reading::Down}}},
        ButtonCase{"Select Weapon 2", {{&IC::selectWeap2Press, Reading::Down}}},
        ButtonCase{"Select Weapon 3", {{&IC::selectWeap3Press, Reading::Down}}},
        ButtonCase{"Select Weapon 4", {{&IC::selectWeap4Press, Reading::Down}}},
        ButtonCase{"Select Weapon 5", {{&IC::selectWeap5Press, Reading::Down}}},
        ButtonCase{"Select Weapon 6", {{&IC::selectWeap6Press, Reading::Down}}},
        ButtonCase{"Select Weapon 7", {{&IC::selectWeap7Press, Reading::Down}}},
        ButtonCase{"Select Weapon 8", {{&IC::selectWeap8Press, Reading::Down}}},
        ButtonCase{"Select Weapon 9", {{&IC::selectWeap9Press, Reading::Down}}},
        ButtonCase{"Select Weapon 0", {{&IC::selectWeap0Press, Reading::Down}}}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) {
        // GoogleTest names cannot contain spaces, so only letters and digits are kept: "Select
        // Weapon 1" becomes "SelectWeapon1". The cast is needed because std::isalnum is undefined
        // for negative char values.
        std::string name;
        for (const char* c = param.param.control; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(InputControlTest, ATapOfOneFrameIsSeenAsAPress) {
    // Unlike press(), a tap lets go by itself, so no release is scripted and the second step must
    // already read false.
    script.tap("Melee Attack");
    step();
    EXPECT_TRUE(input.meleePress);
    step();
    EXPECT_FALSE(input.meleePress);
}

// ---- What the kit's rig reads ----

TEST_F(InputControlTest, TheRigSeesThisFramesControls) {
    // In automatic mode, with no weapon in hand, fireHold would ignore the button. Switching to
    // manual makes it follow the press below.
    input.AutomaticFiring = false;
    script.press("Fire");
    script.press("Sprint");
    script.press("Select Weapon 0");
    script.press("Select Weapon 3");
    script.press("Right");
    script.setAxis("Mouse X", 2.0f);
    step();
    // Taken after the step, so it holds that frame's readings gathered into one value for the rig.
    const PlayerControlState state = input.controlState();
    EXPECT_TRUE(state.fireHold);
    EXPECT_TRUE(state.sprintHold);
    // The array index is the digit in the control's name, so "Select Weapon 0" sits at index 0 and
    // not after 9. Index 1 is checked as well to show that weapons nobody selected stay false.
    EXPECT_TRUE(state.selectWeapPress[0]);
    EXPECT_TRUE(state.selectWeapPress[3]);
    EXPECT_FALSE(state.selectWeapPress[1]);
    EXPECT_EQ(state.moveX, input.moveX);
    EXPECT_EQ(state.lookX, 2.0f);
    // The rig looks the component up by its interface, and that lookup has to lead to this same
    // input component.
    const PlayerControls* seam = playerObject.getComponent<PlayerControls>();
    EXPECT_EQ(seam, &input);
}

} // namespace
