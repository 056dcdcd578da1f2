/*
 * Checks how raw SDL events become the named buttons and axes that the game reads. Small builders
 * fill in an event, send() hands it to SdlControls, a step runs one frame, and the assertions read
 * the outcome from the shared TouchControls. Events only gather until the next step, so which
 * sends fall between two steps is part of what each test says. Mouse and finger events are also
 * offered to on-screen widgets and sticks, and a press taken there must not reach the game's
 * controls as well. Where handleEvent's result is checked, it tells whether the event was used or
 * is left to the window loop.
 */
#include "platform/input/SdlControls.h"

#include "platform/input/TouchStick.h"
#include "platform/ui/Button.h"
#include "tests/platform/input/InputFixture.h"

// SDL events are built by hand and handed over as the window loop would; SDL is never started.

namespace input_test {
namespace {

// SDL keeps sending key-down events while a key is held and marks them with the repeat flag, so a
// test can tell a fresh press from a repeat.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// The last argument is the mouse's id. SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
// from a finger.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

// Position and movement are separate fields: widgets and sticks go by x and y, looking goes by dx
// and dy. A test that drags should keep the two in agreement, as (300, 400) to (300, 350) with dy
// = -50 does.
SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    event.motion.which = which;
    return event;
}

SDL_Event wheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The finger id
// is what ties down, motion and up together.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// The value runs from -32768 to 32767, and a negative value on a stick's Y axis means up.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

SDL_Event padButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// The two numbers carry the new width and height for a size change; a focus event has no use for
// them and leaves them at 0.
SDL_Event window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = w;
    event.window.data2 = h;
    return event;
}

class SdlControlsTest : public InputTest {
protected:
    // The controls own the source. The reference is bound after the base fixture has built the
    // controls, which the SdlControls constructor needs.
    SdlControls& desktop = controls.addSource(std::make_unique<SdlControls>(controls));

    void send(const SDL_Event& event) { desktop.handleEvent(event); }
};

struct KeyCase {
    SDL_Scancode key;
    const char* control;
};

// Joins the desktop fixture with a parameter, so that each key and control pair runs as a test of
// its own with a fresh engine.
class KeyMappingTest : public SdlControlsTest, public ::testing::WithParamInterface<KeyCase> {};

// Three steps walk through the whole life of a press. The middle one sends a repeat, which must
// not give a second "d".
TEST_P(KeyMappingTest, AKeyHoldsItsControlUntilReleased) {
    send(key(SDL_KEYDOWN, GetParam().key));
    step();
    EXPECT_EQ(edges(GetParam().control), "dh");
    send(key(SDL_KEYDOWN, GetParam().key, true)); // repeats change nothing
    step();
    EXPECT_EQ(edges(GetParam().control), "h");
    send(key(SDL_KEYUP, GetParam().key));
    step();
    EXPECT_EQ(edges(GetParam().control), "u");
}

// Escape is listed twice because one key can hold two controls, and "Escape" and "Submit" are each
// listed with two keys.
INSTANTIATE_TEST_SUITE_P(
    Standard, KeyMappingTest,
    ::testing::Values(KeyCase{SDL_SCANCODE_W, "Forward"}, KeyCase{SDL_SCANCODE_S, "Back"},
                      KeyCase{SDL_SCANCODE_A, "Left"}, KeyCase{SDL_SCANCODE_D, "Right"},
                      KeyCase{SDL_SCANCODE_R, "Reload"}, KeyCase{SDL_SCANCODE_LSHIFT, "Sprint"},
                      KeyCase{SDL_SCANCODE_SPACE, "Jump"}, KeyCase{SDL_SCANCODE_C, "Crouch"},
                      KeyCase{SDL_SCANCODE_F, "Use"}, KeyCase{SDL_SCANCODE_G, "Throw Grenade"},
                      KeyCase{SDL_SCANCODE_Q, "Lean Left"}, KeyCase{SDL_SCANCODE_E, "Lean Right"},
                      KeyCase{SDL_SCANCODE_1, "Select Weapon 1"}, KeyCase{SDL_SCANCODE_7, "Select Weapon 7"},
                      KeyCase{SDL_SCANCODE_ESCAPE, "Escape"}, KeyCase{SDL_SCANCODE_ESCAPE, "Pause"},
                      KeyCase{SDL_SCANCODE_AC_BACK, "Escape"}, KeyCase{SDL_SCANCODE_RETURN, "Submit"},
                      KeyCase{SDL_SCANCODE_KP_ENTER, "Submit"}),
    [](const auto& param) {
        // GoogleTest wants unique names made of letters, digits and underscores. The index keeps
        // the two "Escape" cases apart, as 14_Escape and 16_Escape, and the loop turns "Lean Left"
        // into 10_Lean_Left.
        std::string name = std::to_string(param.index) + "_" + param.param.control;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// Press and release arrive before the same step, so the key is already up when the frame is read.
// The press must still be seen, and for one frame only.
TEST_F(SdlControlsTest, ThePhonesBackButtonIsTheBackKey) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    send(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK)); // within one frame
    step();
    EXPECT_TRUE(controls.backPressed());
    step();
    EXPECT_FALSE(controls.backPressed());
}

TEST_F(SdlControlsTest, KeysMakeTheDigitalAxesAndOppositeKeysCancel) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
    step();
    EXPECT_EQ(controls.getAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(controls.getAxisRaw("Horizontal"), 1.0f);
    // D is still down, so the left arrow brings Horizontal to 1 - 1 = 0. Vertical loses W and
    // gains S in the same frame and goes straight to -1. Letters and arrows feed the same axes.
    send(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_S));
    send(key(SDL_KEYUP, SDL_SCANCODE_W));
    step();
    EXPECT_EQ(controls.getAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(controls.getAxisRaw("Vertical"), -1.0f);
}

// Movements within a frame add up and count a tenth each: 30 + 10 gives 4.0. Y is turned round
// because SDL counts downwards, so -20 becomes 2.0. The smoothed reading equals the raw one, as
// mouse movement is not eased.
TEST_F(SdlControlsTest, MouseMovementLooksAndUpIsPositive) {
    send(mouseMotion(10, 10, 30, -20));
    send(mouseMotion(40, 0, 10, 0));
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Mouse Y"), 2.0f);
    EXPECT_FLOAT_EQ(controls.getAxis("Mouse X"), 4.0f);
    step();
    EXPECT_EQ(controls.getAxisRaw("Mouse X"), 0.0f); // deltas are for one frame
}

// No widget lies under (600, 300), so both presses go to the game. Releasing the left button must
// end Fire alone and leave Zoom held.
TEST_F(SdlControlsTest, MouseButtonsFireAndZoomAwayFromTheUi) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 300));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 600, 300));
    step();
    EXPECT_EQ(edges("Fire"), "dh");
    EXPECT_EQ(edges("Zoom"), "dh");
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 600, 300));
    step();
    EXPECT_EQ(edges("Fire"), "u");
    EXPECT_EQ(edges("Zoom"), "h");
}

TEST_F(SdlControlsTest, AClickOnAWidgetIsTheUisAndFiresNothing) {
    struct Menu : Component {
        int plays = 0;
        void PlayFunc() { ++plays; }
        const HandlerTable* handlers() const override {
            // The name registered here is the one that the binding below asks for, so the two
            // strings have to stay the same.
            static const auto table = HandlerTable::of<Menu>({{"PlayFunc", &Menu::PlayFunc}});
            return &table;
        }
    };
    Menu& menu = engine.createObject("Menu").addComponent<Menu>();
    Button& play = engine.createObject("Play").addComponent<Button>();
    // Centred on the 1280x720 screen, the button covers x from 540 to 740 and y from 320 to 400.
    play.rect = UiRect::centered({0, 0}, {200, 80});
    play.onClick.add(HandlerBinding::call(menu, "PlayFunc"));

    // The window is half the screen's size in window coordinates (a high-density display).
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    // The window is 640x360, so positions are doubled: (320, 180) becomes (640, 360), the middle
    // of the button. Taken unscaled, the point would miss the button and fire the weapon.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 180));
    send(mouseMotion(330, 180, 10, 0)); // held by the button: no looking
    step();
    EXPECT_EQ(edges("Fire"), "-");
    EXPECT_EQ(controls.getAxisRaw("Mouse X"), 0.0f);
    // The release lands on (660, 360) in screen pixels, still on the button, so it completes the
    // click. Fire must stay silent on the release too.
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 330, 180));
    step();
    EXPECT_EQ(menu.plays, 1);
    EXPECT_EQ(edges("Fire"), "-");
}

TEST_F(SdlControlsTest, TheMouseCanDriveAnOnScreenStick) {
    TouchStick& look = engine.createObject("LookStick").addComponent<TouchStick>();
    look.axisX = "Joystick Look X";
    look.axisY = "Joystick Look Y";
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 400));
    // The drag goes 50 pixels up, half of the stick's 100 pixel radius on this screen, which gives
    // 0.5. The stick has taken the press, so the same movement must not show up on Mouse Y or as
    // Fire.
    send(mouseMotion(300, 350, 0, -50));
    step();
    EXPECT_NEAR(controls.getAxisRaw("Joystick Look Y"), 0.5f, 1e-5f);
    EXPECT_EQ(controls.getAxisRaw("Mouse Y"), 0.0f);
    EXPECT_EQ(edges("Fire"), "-");

    // The switch is thrown in the middle of a drag. The stick must still get the release, or it
    // would stay engaged with no pointer left to end it; only the next press at that spot goes to
    // Fire.
    desktop.mouseDrivesTouchControls = false;
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 350)); // the held press still ends
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 400));
    step();
    EXPECT_FALSE(look.engaged());
    EXPECT_EQ(edges("Fire"), "dh");
}

// Each notch is worth 0.1 on the axis. A wheel has no release event, so the weapon button is held
// for one frame and let go by itself: the next frame reads "u" for one direction while the other
// goes down.
TEST_F(SdlControlsTest, TheWheelScrollsAndSwitchesWeapons) {
    send(wheel(2));
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Mouse Scroll Wheel"), 0.2f);
    EXPECT_EQ(edges("Select Next Weapon"), "dh");
    send(wheel(-1));
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Mouse Scroll Wheel"), -0.1f);
    EXPECT_EQ(edges("Select Next Weapon"), "u");
    EXPECT_EQ(edges("Select Previous Weapon"), "dh");
}

TEST_F(SdlControlsTest, FingersAreTrackedByIdAcrossTheScreen) {
    TouchStick& move = engine.createObject("MoveStick").addComponent<TouchStick>();
    TouchStick& look = engine.createObject("LookStick").addComponent<TouchStick>();
    look.axisX = "Joystick Look X";
    look.axisY = "Joystick Look Y";
    look.area = UiRect::stretched({0.5f, 0}, {1, 1});
    device.setScreenSize(2560, 1440); // fractions of the window become these pixels; radius 200 px

    send(finger(SDL_FINGERDOWN, 11, 0.1f, 0.8f));
    send(finger(SDL_FINGERDOWN, 12, 0.8f, 0.5f));
    // Finger 11 moves 100 pixels right, half of the 200 pixel radius, which reads 0.5. Finger 12
    // moves 200 pixels down, the full radius, which reads -1 because up is positive.
    send(finger(SDL_FINGERMOTION, 11, 0.1f + 100.0f / 2560, 0.8f));
    send(finger(SDL_FINGERMOTION, 12, 0.8f, 0.5f + 200.0f / 1440));
    step();
    EXPECT_NEAR(controls.getAxisRaw("Joystick Move X"), 0.5f, 1e-4f);
    EXPECT_NEAR(controls.getAxisRaw("Joystick Look Y"), -1.0f, 1e-4f);
    // The finger is lifted somewhere other than its last motion, so the id and not the position
    // must find the stick to release. The other finger's stick stays engaged.
    send(finger(SDL_FINGERUP, 12, 0.8f, 0.6f));
    step();
    EXPECT_TRUE(move.engaged());
    EXPECT_FALSE(look.engaged());
}

// SDL can report a finger a second time as a mouse, and a mouse as a finger. Counting both would
// let one touch on a stick also fire the weapon, so the made-up copies are refused, whichever way
// they go.
TEST_F(SdlControlsTest, InputThatSdlMadeUpFromAnotherDeviceIsIgnored) {
    TouchStick& move = engine.createObject("MoveStick").addComponent<TouchStick>();
    EXPECT_FALSE(
        desktop.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 300, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(desktop.handleEvent(mouseMotion(0, 0, 50, 50, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(desktop.handleEvent(finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f, SDL_MOUSE_TOUCHID)));
    step();
    EXPECT_EQ(edges("Fire"), "-");
    EXPECT_EQ(controls.getAxisRaw("Mouse X"), 0.0f);
    EXPECT_FALSE(move.engaged());
}

TEST_F(SdlControlsTest, APadDrivesSticksTriggersButtonsAndTheDirectionPad) {
    // No event announces this pad first: its id is simply taken from the events that carry it.
    const SDL_JoystickID pad = 3;
    send(padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    send(padAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -16384)); // half up
    send(padAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 1000));  // inside the pad's dead zone
    send(padAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    send(padButton(SDL_CONTROLLERBUTTONDOWN, pad, SDL_CONTROLLER_BUTTON_A));
    send(padButton(SDL_CONTROLLERBUTTONDOWN, pad, SDL_CONTROLLER_BUTTON_DPAD_UP));
    send(padButton(SDL_CONTROLLERBUTTONDOWN, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Move X"), 1.0f);
    // The dead zone of 0.1 is cut off and the rest stretched back to the full range: (0.5 - 0.1) /
    // 0.9 is about 0.444. The right stick's 1000 / 32767 is about 0.03, inside the dead zone, and
    // reads exactly 0.
    EXPECT_NEAR(controls.getAxisRaw("Joystick Move Y"), (16384.0f / 32767 - 0.1f) / 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(controls.getAxisRaw("Joystick Look X"), 0.0f);
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Xbox R Trigger"), 1.0f);
    EXPECT_EQ(controls.getAxisRaw("Xbox Dpad Y"), 1.0f);
    EXPECT_EQ(controls.getAxisRaw("Xbox Dpad X"), -1.0f);
    EXPECT_EQ(edges("Jump"), "dh");
    EXPECT_EQ(edges("Submit"), "dh") << "A also presses a menu's focused button";

    send(padButton(SDL_CONTROLLERBUTTONDOWN, pad, SDL_CONTROLLER_BUTTON_B));
    step();
    EXPECT_TRUE(controls.backPressed()) << "B is the back key, as Escape is";
    EXPECT_EQ(edges("Crouch"), "dh");

    // A pad that is pulled out sends no releases for what it held. Its removal has to let go of
    // the A button and the stick, or Jump would stay held. For this event, which holds the same id
    // that the pad's other events carry.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = pad;
    EXPECT_TRUE(desktop.handleEvent(removed));
    step();
    EXPECT_EQ(edges("Jump"), "u");
    EXPECT_EQ(controls.getAxisRaw("Joystick Move X"), 0.0f);
}

TEST_F(SdlControlsTest, APadButtonTappedWithinAFrameIsHeldForIt) {
    send(padButton(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_START));
    send(padButton(SDL_CONTROLLERBUTTONUP, 0, SDL_CONTROLLER_BUTTON_START));
    step();
    EXPECT_EQ(edges("Pause"), "dh");
    step();
    EXPECT_EQ(edges("Pause"), "u");
}

// Key and button releases that happen while another window has the focus may never arrive, so
// losing it must end both presses without their own up events.
TEST_F(SdlControlsTest, LosingFocusLetsGoOfEveryKey) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 300));
    step();
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    step();
    EXPECT_EQ(edges("Forward"), "u");
    EXPECT_EQ(edges("Fire"), "u");
}

// A false result hands the event back: the loop still has to act on a quit, and F12 is bound to
// nothing here.
TEST_F(SdlControlsTest, EventsItDoesNotUseAreLeftToTheWindowLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(desktop.handleEvent(quit));
    EXPECT_FALSE(desktop.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_F12)));
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED; // SDL's pad part is not running: nothing is opened
    EXPECT_FALSE(desktop.handleEvent(added));
}

} // namespace
} // namespace input_test
