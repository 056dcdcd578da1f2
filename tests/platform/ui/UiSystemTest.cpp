/*
 * Drives a UI system with invented touches, clicks by widget name and layout queries, and checks
 * what the handlers were called with and what would be drawn where. A touch is handed in between
 * frames, takes effect when the runner steps, and ends in a handler that adds a line of text such
 * as "PlayFunc(MainPanelPlay)" to the menu's call list. Taking that list also empties it, so each
 * check sees just the calls since the last one. Clicks by name skip the pointer and the frame
 * step. Draw order ties the tests together, because the widget drawn last is the one that gets the
 * press.
 */
#include "platform/core/Log.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

using Calls = std::vector<std::string>;

// Gives each test one panel with one button at the centre of the canvas. The panel has no
// background, so a press beside the button meets nothing.
class PointerTest : public UiTest {
protected:
    // Must stay declared before the button, whose initialiser uses it: members are built in the
    // order of their declaration.
    GameObject& mainPanel = panel("MainPanel");
    Button& play = button("PlayButton", mainPanel, {0, 0},
                          HandlerBinding::call(menu, "PlayFunc", std::string("MainPanelPlay")));
};

TEST_F(PointerTest, ATapClicksAtTheNextFramesInputStep) {
    // True means the UI took the event; the click itself is still to come.
    EXPECT_TRUE(ui.pointerDown(1, at({0, 0})));
    EXPECT_TRUE(ui.pointerUp(1, at({0, 0})));
    EXPECT_TRUE(menu.calls.empty()); // not between frames
    runner.step();
    EXPECT_EQ(menu.take(), Calls{"PlayFunc(MainPanelPlay)"});
    // A second frame without new input shows that the click was used up and does not fire again.
    runner.step();
    EXPECT_TRUE(menu.calls.empty());
}

TEST_F(PointerTest, APressThatSlidesOffBeforeReleaseDoesNothing) {
    ui.pointerDown(1, at({0, 0}));
    // The press shows on the button only after a step, so one is run before the finger moves away.
    runner.step();
    EXPECT_TRUE(play.isPressed());
    // The point is off the button, yet the UI still answers true because it holds this pointer
    // since the press.
    EXPECT_TRUE(ui.pointerMove(1, at({300, 0})));
    ui.pointerUp(1, at({300, 0}));
    runner.step();
    EXPECT_FALSE(play.isPressed());
    EXPECT_TRUE(menu.calls.empty());
}

TEST_F(PointerTest, PressesOutsideEveryWidgetAreNotTheUis) {
    EXPECT_FALSE(ui.pointerDown(1, at({400, 200})));
    EXPECT_FALSE(ui.holdsPointer(1));
    // A pointer the UI did not take on the way down is refused on the way up too.
    EXPECT_FALSE(ui.pointerUp(1, at({400, 200})));
}

TEST_F(PointerTest, TheLastDrawnWidgetUnderThePointTakesThePress) {
    // The settings panel opens over the main panel, which stays active underneath.
    GameObject& settings = panel("SettingPanel");
    // The image has no handler, but being drawn over the play button is enough to stop presses
    // meant for it.
    Image& background = settings.addComponent<Image>();
    background.rect = UiRect::fullScreen();
    Button& back = button("BackButton", settings, {0, 150}, HandlerBinding::call(menu, "LevelsFunc", 2));

    tap(at({0, 0})); // on the main panel's play button, covered by the settings background
    EXPECT_TRUE(menu.calls.empty());
    tap(at({0, 150}));
    EXPECT_EQ(menu.take(), Calls{"LevelsFunc(2)"});

    // Hiding the panel takes its background and button out of the hit test, so the same tap now
    // reaches the main panel.
    settings.setActive(false);
    tap(at({0, 0}));
    EXPECT_EQ(menu.take(), Calls{"PlayFunc(MainPanelPlay)"});
    EXPECT_EQ(ui.widgetAt(at({0, 150})), nullptr);
    (void)back;
}

TEST_F(PointerTest, ARootKeptOnTopStaysOverPanelsThatJoinLater) {
    // An ad's full-screen card, then the next scene's panel made after it, each a root of its own.
    GameObject& card = engine.createObject("AdCard");
    Button& close = button("AdClose", card, {0, 0}, HandlerBinding::call(menu, "LevelsFunc", 9));
    // Without this the later root would be drawn over the card and its cover would take the tap.
    ui.keepOnTop(card);
    GameObject& later = engine.createObject("LaterPanel");
    Image& cover = later.addComponent<Image>();
    cover.rect = UiRect::fullScreen();

    // The back of the list is the widget drawn last, and so the first to be offered a press.
    EXPECT_EQ(ui.widgetsInDrawOrder().back(), &close);
    tap(at({0, 0}));
    EXPECT_EQ(menu.take(), Calls{"LevelsFunc(9)"});

    // Once the card is gone the order is the plain one again.
    engine.destroy(card);
    // With the card gone this tap lands on the full-screen cover, which has no handler, so neither
    // button reports anything.
    tap(at({0, 0}));
    EXPECT_TRUE(menu.calls.empty()); // the later panel's backdrop is over the play button
}

TEST_F(PointerTest, SwitchedOffWidgetsSwallowOrPassPressesAsTheyShould) {
    // A button that is not interactable stays in the draw order and still takes the press; a
    // disabled one, further down, leaves the order and lets the press through.
    play.interactable = false;
    EXPECT_TRUE(ui.pointerDown(1, at({0, 0}))); // stops the press...
    ui.pointerUp(1, at({0, 0}));
    runner.step();
    EXPECT_TRUE(menu.calls.empty()); // ...and does nothing with it

    play.interactable = true;
    play.setEnabled(false); // like a promotion card that hides its button
    // Uses a new pointer id, so nothing left from the first press can affect the answer.
    EXPECT_FALSE(ui.pointerDown(2, at({0, 0})));
    EXPECT_TRUE(ui.widgetsInDrawOrder().empty());
}

TEST_F(PointerTest, AButtonHiddenWhileHeldDoesNotClickWhenReleased) {
    ui.pointerDown(1, at({0, 0}));
    runner.step();
    // Hidden and shown again with no frame in between, so at release the button is active and
    // under the finger once more. The click must still be lost, which means the press has to be
    // dropped when the button is hidden, not judged by its state at release.
    mainPanel.setActive(false);
    mainPanel.setActive(true);
    ui.pointerUp(1, at({0, 0}));
    runner.step();
    EXPECT_TRUE(menu.calls.empty());
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
    Button& pause = button("PauseButton", mainPanel, {0, 200}, HandlerBinding::call(menu, "PauseFunc"));
    // Each pointer id keeps its own press. The second finger lifts first, and its click must leave
    // the first button held.
    ui.pointerDown(1, at({0, 0}));
    ui.pointerDown(2, at({0, 200}));
    runner.step();
    EXPECT_TRUE(play.isPressed());
    EXPECT_TRUE(pause.isPressed());
    ui.pointerUp(2, at({0, 200}));
    runner.step();
    EXPECT_EQ(menu.take(), Calls{"PauseFunc()"});
    EXPECT_TRUE(play.isPressed());
    ui.pointerUp(1, at({0, 0}));
    runner.step();
    EXPECT_EQ(menu.take(), Calls{"PlayFunc(MainPanelPlay)"});
}

TEST_F(PointerTest, SliderFollowsAPressAndADrag) {
    Slider& sensitivity =
        engine.createObject("SensitivitySlider", &mainPanel.transform()).addComponent<Slider>();
    // The y offset grows downwards as on the screen: -200 is above the centre, and at scale 2 it
    // becomes 720 - 400 = 320 pixels from the top.
    sensitivity.rect = UiRect::centered({0, -200}, {400, 40}); // x from 440 to 840 on the reference screen
    sensitivity.minValue = 0;
    sensitivity.maxValue = 10;
    sensitivity.wholeNumbers = true;
    sensitivity.onValueChanged.add(HandlerBinding::callWithValue(menu, "MusicFunc"));
    device.setScreenSize(2560, 1440); // scale 2: x from 880 to 1680

    // A quarter along the track is x = 880 + 200 = 1080, which gives 0.25 * 10 = 2.5 before
    // rounding.
    ui.pointerDown(3, {880 + 800 * 0.25f, 720 - 400});
    runner.step();
    EXPECT_EQ(sensitivity.value(), 3.0f); // 2.5 rounds to 3
    // Move and release are handed in before one step and handled in order. The point has left the
    // slider's rectangle in both directions, but the slider keeps following the pointer that
    // pressed it.
    ui.pointerMove(3, {5000, 0});         // dragged far off: held at the end
    ui.pointerUp(3, {5000, 0});
    runner.step();
    EXPECT_EQ(sensitivity.value(), 10.0f);
    EXPECT_EQ(menu.take(), (Calls{"MusicFunc(3.000000)", "MusicFunc(10.000000)"}));
}

TEST_F(PointerTest, AHandlerMayHideItsPanelAndRemoveItsOwnButton) {
    // Stands for a popup's close button: its handler hides the parent panel and then destroys the
    // object the component itself sits on.
    class Closer : public Component {
    public:
        // Between frames the removal happens at once, so this is the handler's last word.
        void Close() {
            // The object must have a parent, since the parent is the panel to hide. It is reached
            // before the destroy call, after which nothing of this component may be used.
            gameObject().transform().parentObject()->setActive(false);
            engine().destroy(gameObject());
        }
        const HandlerTable* handlers() const override {
            // Static, so the returned pointer stays valid after the call and all instances share
            // one table. The table is what lets a binding find the method by the name "Close".
            static const auto table = HandlerTable::of<Closer>({{"Close", &Closer::Close}});
            return &table;
        }
    };
    GameObject& popup = panel("Popup");
    // The button is made with an empty binding because the real one needs a component that can be
    // added only once the button's object exists. The list is then cleared and filled.
    Button& close = button("Close", popup, {0, 300}, {});
    Closer& closer = close.gameObject().addComponent<Closer>();
    close.onClick.clear();
    close.onClick.add(HandlerBinding::call(closer, "Close"));
    close.onClick.add(HandlerBinding::call(menu, "PauseFunc")); // still called: the list was copied
    tap(at({0, 300}));
    EXPECT_EQ(menu.take(), Calls{"PauseFunc()"});
    EXPECT_EQ(engine.find("Close"), nullptr);

    // Between frames the same click removes the button at once; nothing may touch it afterwards.
    GameObject& popup2 = panel("Popup2");
    Button& close2 = button("Close2", popup2, {0, 300}, {});
    close2.onClick.clear();
    close2.onClick.add(HandlerBinding::call(close2.gameObject().addComponent<Closer>(), "Close"));
    // Runs the handler at once, without a step. From here on the reference to the button is dead,
    // so the check looks the object up by name.
    EXPECT_TRUE(ui.click("Close2"));
    EXPECT_EQ(engine.find("Close2"), nullptr);
}

// ---- Bots and tests using widgets by name ----

class ClickByNameTest : public PointerTest {};

TEST_F(ClickByNameTest, UsesEachKindOfWidget) {
    // A new toggle starts switched on, so the first click below reports 0.
    Toggle& autoFire = engine.createObject("AutoFireToggle", &mainPanel.transform()).addComponent<Toggle>();
    autoFire.onValueChanged.add(HandlerBinding::callWithValue(menu, "ToggleValue"));
    Slider& music = engine.createObject("MusicSlider", &mainPanel.transform()).addComponent<Slider>();
    music.onValueChanged.add(HandlerBinding::callWithValue(menu, "MusicFunc"));

    EXPECT_TRUE(ui.click("PlayButton"));
    EXPECT_TRUE(ui.click("AutoFireToggle")); // flips
    // Reports 1 only because the click before it switched the toggle off; setting the state it
    // already has would call nothing.
    EXPECT_TRUE(ui.setToggle("AutoFireToggle", true));
    EXPECT_TRUE(ui.setSlider("MusicSlider", 4.0f)); // clamped to 1
    // No frame has been stepped since the first click: each of these calls reached its handler
    // before returning, in the order made.
    EXPECT_EQ(menu.take(),
              (Calls{"PlayFunc(MainPanelPlay)", "ToggleValue(0)", "ToggleValue(1)", "MusicFunc(1.000000)"}));
}

// One way a click by name can fail. The first text picks the setup and also names the test; the
// second is a part of the warning that must be logged.
struct Refusal {
    const char* what;
    const char* warning;
};

class ClickRefusalTest : public ClickByNameTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ClickRefusalTest, ReturnsFalseAndSaysWhy) {
    const std::string what = GetParam().what;
    // The hidden panel and the label are built for each case, though only one case clicks on each.
    // They do not disturb the others, because widgets are looked up by name here.
    GameObject& hiddenPanel = panel("LevelManagerPanel");
    button("LevelButton", hiddenPanel, {0, 0}, HandlerBinding::call(menu, "LevelsFunc", 3));
    // The button's own object stays active and only its panel is off, so the warning has to name
    // the panel.
    hiddenPanel.setActive(false);
    engine.createObject("Label", &mainPanel.transform()).addComponent<Text>();
    if (what == "disabled") play.setEnabled(false);
    if (what == "not interactable") play.interactable = false;
    if (what == "inactive itself") play.gameObject().setActive(false);

    // The last branch serves the three cases that change the play button itself: disabled, not
    // interactable and inactive.
    const std::string name = what == "missing"        ? "NoSuchButton"
                             : what == "hidden panel" ? "LevelButton"
                             : what == "not a button" ? "Label"
                                                      : "PlayButton";
    // Capturing starts after the setup, so what is searched comes from the click alone.
    ScopedLogCapture log;
    EXPECT_FALSE(ui.click(name));
    EXPECT_TRUE(log.contains(GetParam().warning, LogLevel::Warning)) << log.text();
    EXPECT_TRUE(menu.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, ClickRefusalTest,
    ::testing::Values(Refusal{"missing", "click: no active object named \"NoSuchButton\""},
                      Refusal{"hidden panel",
                              "\"LevelButton\" is hidden (\"LevelManagerPanel\" is inactive)"},
                      Refusal{"inactive itself", "click: \"PlayButton\" is inactive"},
                      Refusal{"not a button", "click: \"Label\" has no button"},
                      Refusal{"disabled", "\"PlayButton\" has its button disabled"},
                      Refusal{"not interactable", "\"PlayButton\" is not interactable"}),
    [](const auto& param) {
        // GoogleTest allows only letters, digits and underscores in these names, so "hidden panel"
        // becomes "hidden_panel".
        std::string name = param.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(ClickByNameTest, SliderAndToggleByNameNeedThatWidget) {
    ScopedLogCapture log;
    // The object exists and is active, so the refusal is about the missing widget and not about
    // the name.
    EXPECT_FALSE(ui.setSlider("PlayButton", 0.5f));
    EXPECT_FALSE(ui.setToggle("PlayButton", true));
    EXPECT_TRUE(log.contains("setSlider: \"PlayButton\" has no slider", LogLevel::Warning));
    EXPECT_TRUE(log.contains("setToggle: \"PlayButton\" has no toggle", LogLevel::Warning));
}

// ---- What is drawn, and where ----

TEST_F(UiTest, DrawsRootsInTheOrderTheyJoinedAndEachTreeDepthFirst) {
    // Made before the panels but without a widget so far. It is drawn last below, because a root's
    // place depends on when it joined the UI and not on when its object was made.
    GameObject& hudRoot = engine.createObject("Hud");
    GameObject& first = panel("First");
    Image& firstBack = first.addComponent<Image>();
    Text& firstChild = engine.createObject("FirstChild", &first.transform()).addComponent<Text>();
    GameObject& second = panel("Second");
    Image& secondBack = second.addComponent<Image>();
    Image& hudIcon = hudRoot.addComponent<Image>(); // its root joined after the canvas
    Image& firstLater =
        first.addComponent<Image>(); // same object: after its first component, before children

    // The first panel comes with both its images, then its child, then the second panel beside it,
    // and the other root last.
    EXPECT_EQ(ui.widgetsInDrawOrder(),
              (std::vector<Widget*>{&firstBack, &firstLater, &firstChild, &secondBack, &hudIcon}));
    // Switching off the parent removes its child's text as well.
    first.setActive(false);
    EXPECT_EQ(ui.widgetsInDrawOrder(), (std::vector<Widget*>{&secondBack, &hudIcon}));
}

TEST_F(UiTest, ElementsMadeBeforeTheUiSystemJoinIt) {
    // A separate engine, because the fixture's own already has a UI system.
    Engine other;
    GameObject& root = other.createObject("Canvas");
    Image& early = root.addComponent<Image>();
    UiSystem& late = other.provide(std::make_unique<UiSystem>(other));
    EXPECT_EQ(late.widgetsInDrawOrder(), std::vector<Widget*>{&early});
    EXPECT_EQ(late.screenSize(), UiSystem::kDefaultReferenceResolution); // no device: the reference
}

TEST_F(UiTest, TheCrosshairIsASquareCentredOnItsViewportPoint) {
    device.setScreenSize(1080, 1920);
    GameObject& crosshair = engine.createObject("Crosshair");
    crosshair.transform().setPosition({0.5f, 0.5f, 0});
    HudTextureElement& texture = crosshair.addComponent<HudTextureElement>();
    const float size = 0.04f * 1080; // crosshairSize x screen width
    // The inset is measured from the element's point, so starting at minus half the size, -21.6,
    // puts the middle of the 43.2 pixel square on that point.
    texture.pixelInset = {-size / 2, -size / 2, size, size};

    const Rect drawn = texture.screenRect(ui.screenSize());
    EXPECT_FLOAT_EQ(drawn.width, 43.2f);
    EXPECT_FLOAT_EQ(drawn.height, 43.2f);
    EXPECT_FLOAT_EQ(drawn.center().x, 540.0f);
    EXPECT_FLOAT_EQ(drawn.center().y, 960.0f);

    // Viewport y goes up, screen y down: a marker a quarter up the screen is drawn low.
    crosshair.transform().setPosition({0.25f, 0.25f, 0});
    texture.pixelInset = {0, 0, 10, 20}; // its bottom-left corner at the point
    // The point is 250 from the left and 1000 - 250 = 750 from the top. The rectangle's y is its
    // top edge, so a height of 20 gives 730.
    EXPECT_EQ(texture.screenRect({1000, 1000}), (Rect{250, 730, 10, 20}));
}

TEST_F(UiTest, HudElementsAreListedWhileEnabled) {
    GameObject& marker = engine.createObject("HitMarker");
    HudTextureElement& texture = marker.addComponent<HudTextureElement>();
    HudTextElement& health = engine.createObject("Health").addComponent<HudTextElement>();
    health.transform().setPosition({0.1f, 0.9f, 0});
    health.pixelOffset = {5, -5};

    // HUD elements have lists of their own and do not show up among the widgets, as the empty draw
    // order below confirms.
    EXPECT_EQ(ui.hudTextures(), std::vector<HudTextureElement*>{&texture});
    EXPECT_EQ(ui.hudTexts(), std::vector<HudTextElement*>{&health});
    texture.setEnabled(false);
    EXPECT_TRUE(ui.hudTextures().empty());
    texture.setEnabled(true);
    EXPECT_EQ(ui.hudTextures(), std::vector<HudTextureElement*>{&texture});
    EXPECT_TRUE(ui.widgetsInDrawOrder().empty());

    const Vector2 point = health.screenPoint({1280, 720});
    // 0.1 * 1280 = 128, plus the offset of 5.
    EXPECT_FLOAT_EQ(point.x, 133.0f);
    // 0.9 up is 72 pixels from the top of a 720 pixel screen. The offset's y also points up, so -5
    // moves the text down to 77.
    EXPECT_FLOAT_EQ(point.y, 77.0f);
}

TEST_F(UiTest, RefusesAReferenceResolutionThatCannotScale) {
    ScopedLogCapture log;
    // A width of 0 leaves nothing to work out a scale from, so the call warns and the earlier
    // resolution stays.
    ui.setReferenceResolution({0, 720});
    EXPECT_EQ(ui.referenceResolution(), UiSystem::kDefaultReferenceResolution);
    EXPECT_TRUE(log.contains("reference resolution", LogLevel::Warning));
}

} // namespace
} // namespace ui_test
