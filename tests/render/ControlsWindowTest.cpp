// The game's controls, settings and focus handling in a real window, with SDL's own events as
// the desktop and a phone send them: keys and the mouse reaching the controls by name, a
// rebinding and every extra setting kept over a restart of the game, a finger on the fire
// button firing while another moves, the focus lost and found again. The pictures of the touch
// controls and of the two panels are kept beside the test program for a person to look at.

#include "content/MenuPrefab.h"
#include "frontend/ControlsPanel.h"
#include "frontend/ExtraSettingsPanel.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/SdlControls.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"
#include "platform/kit/CameraController.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/render/GameWindow.h"
#include "platform/render/PngFile.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SceneView.h"
#include "platform/services/GameServices.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/CrosshairStyle.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "tests/render/DemoScene.h"
#include "weapons/WeaponBehavior.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace demo {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// The step handed to each frame in seconds, whatever the real time taken: 100 frames are about
// 1.67 s of game time.
constexpr double kFrame = 1.0 / 60.0;

// SDL copies the event into its queue, so the callers' local variables may go out of scope.
// Nothing reacts until the next GameRun::frames(), which polls the queue.
void push(SDL_Event event) {
    SDL_PushEvent(&event);
}

// Fills in the scancode, the key's place on the keyboard, and leaves keysym.sym at zero. A control
// looked up by sym would not see these presses.
void key(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    push(event);
}

// `at` is in window pixels from the top left corner; the casts drop fractions.
void mouseButton(Uint8 button, bool down, Vector2 at) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    push(event);
}

// The position stays at the middle of a 1280 by 720 window, and the relative part carries the
// movement. SDL's y grows downwards, so a negative `dy` is the mouse moving up.
void mouseMotion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 640;
    event.motion.y = 360;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    push(event);
}

// SDL gives touch positions as fractions of the window, hence the division: {200, 560} on 1280 by
// 720 becomes about {0.156, 0.778}. The same `id` must be used from down to up, since it tells one
// finger from another.
void finger(Uint32 type, SDL_FingerID id, Vector2 at, Vector2 screen) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = at.x / screen.x;
    event.tfinger.y = at.y / screen.y;
    push(event);
}

// Queues the notice alone; the real window is neither minimised nor deprived of the focus.
void windowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

/// One run of the game: an engine with its services on the data folder, a hidden window, the
/// demo level or the main menu.
class GameRun {
public:
    // `services` is initialised from `engine`, which works because `engine` is declared before it.
    // A window that fails to open is reported with EXPECT, since ASSERT returns from the function
    // and cannot be used in a constructor; the fixture's start() then stops the test.
    explicit GameRun(const fs::path& folder)
        : services(provideGameServices(engine, {.preferences = {.file = folder / "prefs.json"}})) {
        std::string error;
        window = render::GameWindow::open(
            engine, {.width = 1280, .height = 720, .vsync = true, .hidden = true}, error);
        EXPECT_TRUE(window) << error;
    }
    // The window goes first, while the engine and services it was opened on still exist. The
    // remaining members are destroyed after this body, in reverse order of declaration, so the
    // engine goes last.
    ~GameRun() {
        window.reset();
        engine.shutdown();
    }
    // The scene builders capture `this`, so a copy would leave them filling the members of another
    // run.
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The builder stores what it made in `demo`, through which the tests reach the player, weapons
    // and touch buttons. It holds three zombies.
    void level() {
        engine.scenes().setBuildList({{"Demo Level", [this](Engine& e) { demo = buildDemoLevel(e, 3); }}});
        ASSERT_TRUE(engine.scenes().loadScene(0));
        // Past the fade-in and the automatic-firing setting, which shows the fire button.
        frames(100);
    }
    // Fills `mainMenu` as level() fills `demo`; a run that loads one scene leaves the other member
    // empty.
    void menu() {
        engine.scenes().setBuildList(
            {{"Main Menue", [this](Engine& e) { mainMenu = content::buildMainMenu(e); }}});
        ASSERT_TRUE(engine.scenes().loadScene(0));
        frames(2);
    }

    /// Runs frames as the window's loop does; the picture of the last one.
    render::Rgba8Image frames(int count) {
        // Events are polled before the engine's frame, so whatever a test pushed is seen in the
        // very next frame. The pixels are read before present(), while the finished frame is still
        // there to read. A count of 0 runs nothing and returns an empty picture.
        render::Rgba8Image picture;
        for (int i = 0; i < count; ++i) {
            window->pollEvents();
            engine.runFrame(kFrame);
            if (i + 1 == count) picture = window->readPixels();
            window->present();
        }
        return picture;
    }
    // Writes below the working directory and not into the run's data folder, which TearDown()
    // deletes.
    void keep(const render::Rgba8Image& picture, const std::string& name) {
        std::string error;
        const fs::path folder = fs::current_path() / "pictures";
        fs::create_directories(folder);
        EXPECT_TRUE(render::writePng(folder / (name + ".png"), picture, error)) << error;
    }

    // Asked of the window at each call, so it follows the WindowSize setting.
    Vector2 screen() const {
        return {static_cast<float>(window->width()), static_cast<float>(window->height())};
    }
    // An unknown name records a failure and returns the first button, so that the caller still has
    // a valid reference. The rig must therefore have at least one touch button.
    TouchButton& touchButton(std::string_view control) {
        for (TouchButton* button : demo.rig.touchButtons)
            if (button->control == control) return *button;
        ADD_FAILURE() << "no touch button " << control;
        return *demo.rig.touchButtons.front();
    }
    // Taken from the overlay's present layout, so a finger aimed here follows a mirrored or
    // resized screen.
    Vector2 centreOf(const TouchButton& button) {
        return services.controls.overlay().screenRect(button).center();
    }
    bool held(std::string_view control) const { return services.controls.getButton(control); }
    float axis(std::string_view name) const { return services.controls.getAxisRaw(name); }
    DeviceSettings& settings() { return services.settings; }
    // Also used for buttons inside an open panel. The frame after the click lets the new panel
    // come up before the next button is clicked.
    void openSettings(const char* settingsButton) {
        ASSERT_TRUE(services.ui.click(settingsButton));
        frames(1);
    }

    // The order of these members matters: `services` is built on `engine`, and must be destroyed
    // before it.
    Engine engine{EngineOptions{1, static_cast<float>(kFrame)}};
    GameServices services;
    std::unique_ptr<render::GameWindow> window;
    DemoLevel demo;
    content::MainMenuScene mainMenu;
};

class ControlsWindowTest : public ::testing::Test {
protected:
    fs::path folder;
    std::unique_ptr<GameRun> game;

    // After a skip the test body does not run but TearDown() does, with `game` null and `folder`
    // empty.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        // The final 0 keeps a driver already chosen in the environment. It has to be set before
        // start() brings up the game.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // mkdtemp replaces the X's in place and creates the folder, so it needs a writable buffer.
        // A folder of its own gives each test default settings to begin with.
        std::string pattern = (fs::temp_directory_path() / "zs-controls-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        start();
    }
    void TearDown() override {
        // The game goes before its folder, because it still writes its preferences on the way out.
        // The error_code form of remove_all keeps a failed removal from throwing.
        game.reset();
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    /// Quits the game (its preferences written through) and starts it again on the same folder.
    void start() {
        // The old run must end before the new one is built. With the assignment alone, the new
        // game would be constructed first and read the preferences before the old one had written
        // them.
        game.reset();
        game = std::make_unique<GameRun>(folder);
        ASSERT_TRUE(game->window);
    }
};

TEST_F(ControlsWindowTest, KeysAndTheMouseReachTheControlsByTheirNames) {
    game->level();
    game->engine.time().setTimeScale(0.0f); // the player stands still while the keys are tried
    struct Case {
        const char* control;
        std::function<void(bool)> press;
    };
    const std::vector<Case> cases = {
        {"Forward", [](bool down) { key(SDL_SCANCODE_W, down); }},
        {"Reload", [](bool down) { key(SDL_SCANCODE_R, down); }},
        {"Jump", [](bool down) { key(SDL_SCANCODE_SPACE, down); }},
        {"Crouch", [](bool down) { key(SDL_SCANCODE_C, down); }},
        {"Sprint", [](bool down) { key(SDL_SCANCODE_LSHIFT, down); }},
        {"Use", [](bool down) { key(SDL_SCANCODE_F, down); }},
        {"Throw Grenade", [](bool down) { key(SDL_SCANCODE_G, down); }},
        {"Select Weapon 3", [](bool down) { key(SDL_SCANCODE_3, down); }},
        {"Zoom",
         [](bool down) {
             mouseButton(SDL_BUTTON_RIGHT, down, {800, 300});
         }},
    };
    // Each control is released before the next is pressed, so one that stuck would be noticed at
    // its own name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        c.press(true);
        game->frames(1);
        EXPECT_TRUE(game->held(c.control));
        c.press(false);
        game->frames(1);
        EXPECT_FALSE(game->held(c.control));
    }

    // The mouse looks once a click into the level has taken it; that click fires nothing.
    SdlControls& desktop = game->window->controls();
    // The same push to the right is made before and after the capture, so the capture is the sole
    // difference.
    mouseMotion(30, 0);
    game->frames(1);
    EXPECT_EQ(game->axis("Mouse X"), 0.0f) << "a free cursor does not turn the view";
    mouseButton(SDL_BUTTON_LEFT, true, {800, 300});
    // Press and release arrive in one frame; the click takes the mouse and must not reach "Fire".
    mouseButton(SDL_BUTTON_LEFT, false, {800, 300});
    game->frames(1);
    EXPECT_TRUE(desktop.mouseCaptured());
    EXPECT_FALSE(game->held("Fire"));
    // The axes carry a tenth of the pixels, with y turned over: 30 to the right gives 3.0, and
    // -20, which is upwards, gives +2.0.
    mouseMotion(30, -20);
    game->frames(1);
    EXPECT_FLOAT_EQ(game->axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(game->axis("Mouse Y"), 2.0f) << "moving the mouse up looks up";
    // The mouse is captured by now, so the same button that took it fires this time.
    mouseButton(SDL_BUTTON_LEFT, true, {640, 360});
    game->frames(1);
    EXPECT_TRUE(game->held("Fire"));
    mouseButton(SDL_BUTTON_LEFT, false, {640, 360});
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    game->frames(1);
    EXPECT_FALSE(desktop.mouseCaptured()) << "Escape gives the cursor back";
}

TEST_F(ControlsWindowTest, ARebindingMadeInTheControlsPanelSurvivesARestartOfTheGame) {
    game->menu();
    game->openSettings("Settings Button");
    game->openSettings("Controls Button");
    ASSERT_TRUE(game->services.ui.click("Bind Reload"));
    game->frames(1);
    // The label is fetched once and watched through the change from the waiting text to "J". It
    // belongs to this run, so it must not be used after start() below.
    const Text* shown = game->mainMenu.device.controls->InputTexts.at("Reload").get();
    EXPECT_EQ(shown->text, ControlsPanel::kWaiting);
    key(SDL_SCANCODE_J, true);
    key(SDL_SCANCODE_J, false);
    game->frames(2);
    EXPECT_EQ(shown->text, "J");
    game->keep(game->frames(1), "controls-panel");

    start();
    // A level is loaded this time, so the binding has to come from the saved preferences and not
    // from the panel.
    game->level();
    game->engine.time().setTimeScale(0.0f);
    key(SDL_SCANCODE_J, true);
    game->frames(1);
    EXPECT_TRUE(game->held("Reload")) << "J reloads after the restart";
    key(SDL_SCANCODE_J, false);
    // J's release and R's press reach the same frame, so if "Reload" is still held there, R is
    // what holds it.
    key(SDL_SCANCODE_R, true);
    game->frames(1);
    EXPECT_FALSE(game->held("Reload")) << "R reloads no more";
    key(SDL_SCANCODE_R, false);
    game->frames(1);
}

TEST_F(ControlsWindowTest, AFingerOnTheFireButtonFiresWhileAnotherMovesThePlayer) {
    game->level();
    TouchButton& fire = game->touchButton("Fire");
    ASSERT_TRUE(fire.isActiveAndEnabled()) << "automatic firing is off: the fire button shows";
    game->keep(game->frames(1), "touch-controls");
    auto* weapon = game->demo.rig.inventory->currentWeaponAs<WeaponBehavior>();
    ASSERT_NE(weapon, nullptr);
    // Read before the finger goes down; the shot is proved by comparison with it.
    const int loaded = weapon->bulletsLeft;

    const Vector2 screen = game->screen();
    finger(SDL_FINGERDOWN, 7, game->centreOf(fire), screen);
    // A point in the left half of the window. The drag of 90 pixels from y 560 to 470 is upwards
    // on the screen and must read as a positive move axis.
    const Vector2 thumb{200, 560};
    finger(SDL_FINGERDOWN, 8, thumb, screen);
    finger(SDL_FINGERMOTION, 8, thumb + Vector2{0, -90}, screen);
    // Twenty frames, about a third of a second, give the weapon time to fire with both fingers
    // down.
    game->keep(game->frames(20), "touch-controls-held");
    EXPECT_TRUE(game->held("Fire"));
    EXPECT_GT(game->axis("Joystick Move Y"), 0.5f) << "the left thumb walks forward meanwhile";
    EXPECT_LT(weapon->bulletsLeft, loaded) << "the weapon fired";

    finger(SDL_FINGERUP, 7, game->centreOf(fire), screen);
    // Lifted at the place where it first touched, not where it was dragged to; lifting alone must
    // bring the axis back to zero.
    finger(SDL_FINGERUP, 8, thumb, screen);
    game->frames(1);
    EXPECT_FALSE(game->held("Fire"));
    EXPECT_EQ(game->axis("Joystick Move Y"), 0.0f);
}

TEST_F(ControlsWindowTest, LosingTheFocusOrMinimisingPausesAndMutesAndComingBackRestores) {
    game->level();
    FPSPlayer& player = *game->demo.rig.player;
    // Pairs of the event that takes the player away and the one that brings them back.
    const std::vector<std::pair<SDL_WindowEventID, SDL_WindowEventID>> cases = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    // Both pairs run in one level, so the second also shows that the first return left the game
    // able to pause again.
    for (const auto& [away, back] : cases) {
        SCOPED_TRACE(away);
        windowEvent(away);
        game->frames(2);
        EXPECT_TRUE(game->engine.inBackground());
        EXPECT_TRUE(player.PausePanel->activeSelf()) << "the level's own pause panel";
        EXPECT_EQ(game->engine.time().timeScale(), 0.0f);
        EXPECT_TRUE(game->services.audio.mutedInBackground());

        windowEvent(back);
        game->frames(2);
        EXPECT_FALSE(game->engine.inBackground());
        EXPECT_FALSE(player.PausePanel->activeSelf());
        EXPECT_EQ(game->engine.time().timeScale(), 1.0f);
        EXPECT_FALSE(game->services.audio.mutedInBackground());
    }
}

TEST_F(ControlsWindowTest, EachExtraSettingAppliesAtOnceAndSurvivesARestartOfTheGame) {
    // `isApplied` is given the run as an argument instead of capturing it, because the same check
    // is made on a second GameRun after the restart.
    struct Case {
        const char* row;
        std::function<void(GameRun&)> isApplied;
    };
    // Each value is what one click on the row makes of the default: the window goes from 1280 to
    // 1600 wide, and the crosshair takes the colour at index 1.
    const std::vector<Case> cases = {
        {"WindowSize", [](GameRun& g) { EXPECT_EQ(g.window->width(), 1600); }},
        {"FrameCap", [](GameRun& g) { EXPECT_EQ(g.window->frameCap(), 30); }},
        {"Vsync", [](GameRun& g) { EXPECT_FALSE(g.window->vsync()); }},
        {"Graphics", [](GameRun& g) { EXPECT_LE(render::readScene(g.engine).look.fogEnd, 40.0f); }},
        {"FieldOfView", [](GameRun& g) { EXPECT_EQ(CameraController::main(g.engine)->defaultFov, 70.0f); }},
        {"Crosshair",
         [](GameRun& g) {
             const Color c = g.demo.rig.player->CrosshairGuiTexture->color;
             EXPECT_EQ(c.r, kCrosshairColours[1].r);
             EXPECT_EQ(c.g, kCrosshairColours[1].g);
         }},
        {"CentreDot",
         [](GameRun& g) {
             const auto* style = g.demo.rig.playerObject->getComponent<CrosshairStyle>();
             EXPECT_TRUE(style->dot()->isActiveAndEnabled());
         }},
        {"LeftHanded", [](GameRun& g) { EXPECT_LT(g.centreOf(g.touchButton("Fire")).x, g.screen().x / 2); }},
        {"InvertY",
         [](GameRun& g) {
             // A free cursor does not turn the view, so the mouse is captured for this check and
             // let go afterwards. The same -20 gives +2.0 without the setting.
             g.window->controls().setMouseCaptured(true);
             mouseMotion(0, -20);
             g.frames(1);
             EXPECT_LT(g.axis("Mouse Y"), 0.0f) << "moving the mouse up looks down";
             g.window->controls().setMouseCaptured(false);
         }},
    };
    game->level();
    game->openSettings("Setting Button");
    game->openSettings("More Settings");
    // The row's name completes the button's name, as in "Extra Vsync". A missing button ends the
    // test, since the checks below rely on all the clicks.
    for (const Case& c : cases)
        ASSERT_TRUE(game->services.ui.click(std::string("Extra ") + c.row)) << c.row;
    game->frames(3);
    game->keep(game->frames(1), "extra-settings-panel");
    // The panels are left from the inside out, so the checks run in the level itself.
    ASSERT_TRUE(game->services.ui.click("Extra Back"));
    ASSERT_TRUE(game->services.ui.click("Setting Back"));
    game->frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("applied: ") + c.row);
        c.isApplied(*game);
    }

    // A new run on the same folder, with no clicks: whatever holds now was read back from the
    // preferences.
    start();
    game->level();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("after the restart: ") + c.row);
        c.isApplied(*game);
    }
    game->keep(game->frames(1), "left-handed");
}

TEST_F(ControlsWindowTest, TheKeysAndThePadStepThroughAMenusButtonsAndPressTheFocusedOne) {
    game->menu();
    UiSystem& ui = game->services.ui;
    EXPECT_EQ(ui.focused(), nullptr);
    // Press and release fall in separate frames, so a tap is one whole key stroke and moves the
    // focus by one button.
    const auto tap = [&](SDL_Scancode code) {
        key(code, true);
        game->frames(1);
        key(code, false);
        game->frames(1);
    };
    tap(SDL_SCANCODE_DOWN);
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->gameObject().name(), "Play Button") << "the first button reading from the top";
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focused()->gameObject().name(), "Store Button");
    game->keep(game->frames(1), "menu-focus");

    // The pad's direction pad and A do the same.
    SDL_Event pad{};
    // One event is reused for the pad: `type` switches between down and up while `which` and
    // `button` keep their values until they are set again.
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.which = 3;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    push(pad);
    game->frames(1);
    pad.type = SDL_CONTROLLERBUTTONUP;
    push(pad);
    game->frames(1);
    // The focus stood on "Store Button" from the keyboard, so the pad goes on from where the keys
    // left it.
    EXPECT_EQ(ui.focused()->gameObject().name(), "Settings Button");
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(pad);
    game->frames(1);
    pad.type = SDL_CONTROLLERBUTTONUP;
    push(pad);
    game->frames(1);
    EXPECT_TRUE(game->mainMenu.settingPanel->activeSelf()) << "A pressed the focused settings button";

    // The pad's B is the back key, as Escape is: on the main panel it asks whether to quit.
    game->mainMenu.settingPanel->setActive(false);
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    push(pad);
    game->frames(1);
    EXPECT_TRUE(game->mainMenu.quitPanel->activeSelf());
}

} // namespace
} // namespace demo
