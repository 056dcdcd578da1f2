// The player's bindings and look settings as the desktop's input layer follows them: a rebound
// control, the wait for a new key, a broken binding, the captured mouse, the inverted look and
// the left-handed touch layout.

#include "platform/core/Log.h"
#include "platform/input/SdlControls.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "tests/platform/input/InputFixture.h"

#include <functional>
#include <vector>

namespace input_test {
namespace {

// Builds a key event by physical position: just the type and the scancode are set, since bindings
// are followed through the scancode here.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    return event;
}

// The default point (900, 300) lies inside the 1280x720 screen. With no widget there, a press
// counts for the game; under a full-screen panel the same press belongs to the UI.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x = 900, int y = 300) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

class BindingsTest : public InputTest {
protected:
    PreferenceStore store{PreferenceStore::Options{}};
    // Both pointers stay null until startWith has run, because the preferences must be written
    // before the settings and the input exist. The engine and the controls take ownership; these
    // only borrow.
    DeviceSettings* settings = nullptr;
    SdlControls* desktop = nullptr;

    /// The settings as saved, then the desktop's input reading them, as a game start does.
    void startWith(const std::function<void(PreferenceStore&)>& saved = {}) {
        // An empty function means nothing was saved, so the default bindings apply. The check is
        // needed because calling an empty std::function throws.
        if (saved) saved(store);
        settings = &engine.provide(std::make_unique<DeviceSettings>(store));
        desktop = &controls.addSource(std::make_unique<SdlControls>(controls));
    }
    void send(const SDL_Event& event) { desktop->handleEvent(event); }
    // Press and release both arrive before the one step, so the control reads "dh" straight after
    // this call. Its "u" comes a step later, which a test that taps twice has to allow for.
    void tapKey(SDL_Scancode code) {
        send(key(SDL_KEYDOWN, code));
        send(key(SDL_KEYUP, code));
        step();
    }
    void tapMouse(Uint8 button) {
        send(mouseButton(SDL_MOUSEBUTTONDOWN, button));
        send(mouseButton(SDL_MOUSEBUTTONUP, button));
        step();
    }
};

// Fire and Reload trade inputs here: R is Reload's by default and the left button is Fire's. Each
// input must move over whole, driving its new control and no longer the old one.
TEST_F(BindingsTest, ASavedBindingDrivesItsControlAndTakesTheInputFromWhatHadIt) {
    startWith([](PreferenceStore& s) {
        s.setString("zs.bind.Fire", "R");
        s.setString("zs.bind.Reload", "Mouse Left");
        s.setString("zs.bind.Jump", "K");
    });
    struct Case {
        const char* what;
        std::function<void()> press;
        // Control expected to read "dh" in the frame of the press, or null when there is none to
        // check.
        const char* held;
        const char* notHeld;
    };
    const std::vector<Case> cases = {
        {"R fires", [&] { tapKey(SDL_SCANCODE_R); }, "Fire", "Reload"},
        {"the left button reloads", [&] { tapMouse(SDL_BUTTON_LEFT); }, "Reload", "Fire"},
        {"K jumps only", [&] { tapKey(SDL_SCANCODE_K); }, "Jump", "Toggle Deadzone Aiming"},
        {"Space jumps no more", [&] { tapKey(SDL_SCANCODE_SPACE); }, nullptr, "Jump"},
        {"the arrows still walk", [&] { tapKey(SDL_SCANCODE_UP); }, "Forward", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step matters more than the event: it gives the previous case's control its "u"
        // frame. Without it, Fire would still read "u" while the left button is tested for Reload,
        // and the "-" check would fail.
        send(key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN)); // nothing
        step();
        c.press();
        if (c.held) {
            EXPECT_EQ(edges(c.held), "dh");
        }
        if (c.notHeld) {
            EXPECT_EQ(edges(c.notHeld), "-");
        }
    }
}

TEST_F(BindingsTest, ABindingThatNamesNoKeyIsWarnedAboutAndTheControlKeepsItsKeys) {
    // The capture has to start before startWith, because the warning is expected by the time that
    // returns, before any frame has run.
    ScopedLogCapture log;
    startWith([](PreferenceStore& s) { s.setString("zs.bind.Jump", "Hyperspace"); });
    EXPECT_TRUE(log.contains("\"zs.bind.Jump\"", LogLevel::Warning)) << log.text();
    tapKey(SDL_SCANCODE_SPACE);
    EXPECT_EQ(edges("Jump"), "dh");
}

TEST_F(BindingsTest, TheNextInputAfterTheWaitIsBoundAndNotUsedAndEscapeEndsTheWait) {
    startWith();
    // The first J is swallowed as the answer to the wait. The second must read "dh", which takes
    // an earlier frame with Jump up, so it also shows that the first tap did not jump.
    settings->awaitInputFor("Jump");
    tapKey(SDL_SCANCODE_J);
    EXPECT_EQ(settings->inputFor("Jump"), "J");
    EXPECT_EQ(settings->awaitedControl(), "");
    tapKey(SDL_SCANCODE_J);
    EXPECT_EQ(edges("Jump"), "dh") << "from the next press on";

    // The right button is Zoom's when the wait starts. Binding it to Fire swaps the two, so
    // neither control ends up without an input, and the press itself drives neither of them.
    settings->awaitInputFor("Fire");
    tapMouse(SDL_BUTTON_RIGHT);
    EXPECT_EQ(edges("Fire"), "-") << "the binding press fires nothing";
    EXPECT_EQ(edges("Zoom"), "-");
    EXPECT_EQ(settings->inputFor("Fire"), "Mouse Right");
    EXPECT_EQ(settings->inputFor("Zoom"), "Mouse Left") << "zoom takes fire's old button";

    // Escape is never bound by the wait: Reload keeps R, and the same press is kept from the back
    // key, so cancelling does not also leave a menu.
    settings->awaitInputFor("Reload");
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(settings->awaitedControl(), "");
    EXPECT_EQ(settings->inputFor("Reload"), "R");
    EXPECT_FALSE(controls.backPressed()) << "the Escape that ended the wait is not the back key";
}

TEST_F(BindingsTest, ACapturedMouseLooksAndAMenuComingUpLetsItGo) {
    startWith();
    desktop->captureMouseForLook = true;
    // With capture asked for but not yet taken, movement is dropped. Only the click below takes
    // the mouse, and that click is used up by doing so.
    send(mouseMotion(20, 0));
    step();
    EXPECT_EQ(controls.getAxisRaw("Mouse X"), 0.0f);
    tapMouse(SDL_BUTTON_LEFT);
    EXPECT_TRUE(desktop->mouseCaptured());
    EXPECT_EQ(edges("Fire"), "-") << "the capturing click fires nothing";
    send(mouseMotion(20, 0));
    step();
    // Movement counts a tenth per unit, so 20 units give 2.0.
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Mouse X"), 2.0f);

    // A full-screen image is enough to count as a menu. The capture is let go in the step after it
    // appears, with no event from the mouse.
    GameObject& panel = engine.createObject("Pause Panel");
    panel.addComponent<Image>().rect = UiRect::fullScreen();
    step();
    EXPECT_FALSE(desktop->mouseCaptured());
    tapMouse(SDL_BUTTON_LEFT);
    EXPECT_FALSE(desktop->mouseCaptured()) << "a click on a menu does not take the mouse";
}

TEST_F(BindingsTest, InvertedLookTurnsEveryLookUpsideDownAndLeavesWalkingAlone) {
    startWith([](PreferenceStore& s) { s.setInt("zs.look.invertY", 1); });
    // The values come from the scripted source and not from SDL events, so the inversion has to
    // hold for look axes whatever source sets them. Only the vertical look axes change sign.
    const std::vector<std::pair<const char*, float>> cases = {
        {"Mouse Y", -0.5f}, {"Joystick Look Y", -0.5f}, {"Joystick Move Y", 0.5f}, {"Mouse X", 0.5f}};
    for (const auto& [axis, expected] : cases) {
        SCOPED_TRACE(axis);
        script.setAxis(axis, 0.5f);
        step();
        EXPECT_FLOAT_EQ(controls.getAxisRaw(axis), expected);
        script.setAxis(axis, 0.0f);
    }
}

TEST_F(BindingsTest, TheLeftHandedLayoutMirrorsTheTouchControls) {
    startWith([](PreferenceStore& s) { s.setInt("zs.touch.leftHanded", 1); });
    TouchButton& fire = engine.createObject("Fire Button").addComponent<TouchButton>();
    // Anchored to the bottom right corner, the button is centred on (1280 - 100, 720 - 100) =
    // (1180, 620). Mirrored, the centre moves to x = 1280 - 1180 = 100 at the same height, which
    // is where pointer 2 presses.
    fire.rect = UiRect::anchored({1, 1}, {-100, -100}, {120, 120});
    TouchStick& look = engine.createObject("Look Area").addComponent<TouchStick>();
    look.axisX = "Joystick Look X";
    look.axisY = "Joystick Look Y";
    // The right half of the screen becomes the left half when mirrored, so (300, 200) is inside
    // the area only in this layout. The same point is then tried with the mouse, which takesMouse
    // refuses, and with a finger.
    look.area = UiRect::stretched({0.5f, 0.0f}, {1.0f, 1.0f});
    look.takesMouse = false;
    step();
    TouchOverlay& overlay = controls.overlay();
    EXPECT_FALSE(overlay.pointerDown(1, {1180, 620})) << "nothing left where a right thumb would reach";
    EXPECT_TRUE(overlay.pointerDown(2, {100, 620}));
    step();
    EXPECT_TRUE(controls.getButton("Fire"));
    EXPECT_FALSE(overlay.pointerDown(kMousePointer, {300, 200}))
        << "the mouse looks by itself, not on the look area";
    EXPECT_TRUE(overlay.pointerDown(3, {300, 200})) << "a finger does";
}

} // namespace
} // namespace input_test
