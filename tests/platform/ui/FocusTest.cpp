// The keys' and the pad's focus on a menu: which widgets it reaches, where each step goes, what
// pressing the focused one does, and a press of a finger ending it.

#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

using Move = UiSystem::FocusMove;

// The members are built in the order they are declared, so the panel has to come before the
// backdrop and the buttons placed on it.
class FocusTest : public UiTest {
protected:
    // A menu's backdrop covers the screen's centre; two columns of two buttons on it.
    GameObject& menuPanel = panel("Menu Panel");
    Image& backdrop = menuPanel.addComponent<Image>();
    Button& play =
        button("Play", menuPanel, {-150, -60}, HandlerBinding::call(menu, "PlayFunc", std::string("P")));
    Button& store =
        button("Store", menuPanel, {150, -60}, HandlerBinding::call(menu, "PlayFunc", std::string("S")));
    Button& settings = button("Settings", menuPanel, {-150, 60}, HandlerBinding::call(menu, "PauseFunc"));
    Button& quit = button("Quit", menuPanel, {150, 60}, HandlerBinding::call(menu, "LevelsFunc", 9));

    // The backdrop has to fill the screen because menuShown depends on what covers the centre; the
    // last test checks the opposite case.
    FocusTest() { backdrop.rect = UiRect::fullScreen(); }
    // Gives a name instead of a pointer, so a failed check prints which widget had the focus.
    std::string focused() const { return ui.focused() ? ui.focused()->gameObject().name() : "none"; }
};

TEST_F(FocusTest, EachStepGoesToTheNearestWidgetThatWay) {
    ASSERT_TRUE(ui.menuShown());
    EXPECT_EQ(focused(), "none");
    struct Case {
        Move move;
        const char* lands;
    };
    // Each step starts where the one before ended. Y grows downwards: from Play at (-150, -60),
    // Right reaches Store at (150, -60), and Down then reaches Quit at (150, 60).
    const std::vector<Case> steps = {
        {Move::Down, "Play"}, // the first reading from the top left
        {Move::Right, "Store"},   {Move::Down, "Quit"},
        {Move::Left, "Settings"}, {Move::Left, "Settings"}, // nothing farther: it stays
        {Move::Up, "Play"},
    };
    for (const Case& c : steps) {
        ui.moveFocus(c.move);
        EXPECT_EQ(focused(), c.lands);
    }
}

TEST_F(FocusTest, AWidgetCoveredByAPanelOverItOrSwitchedOffIsNotReached) {
    GameObject& over = panel("Quit Panel");
    Image& dim = over.addComponent<Image>();
    // Spans x 0 to 300 and so hides Store and Quit. Play reaches from -250 to -50 and stays clear.
    dim.rect = UiRect::centered({150, 0}, {300, 400}); // covers the right column
    Button& yes = button("Yes", over, {150, 0}, HandlerBinding::call(menu, "PauseFunc"));
    settings.interactable = false;
    std::vector<std::string> reached;
    for (Selectable* widget : ui.focusable())
        reached.push_back(widget->gameObject().name());
    // Store and Quit are covered and Settings is switched off, which leaves two of the five
    // buttons. Comparing vectors checks their order as well.
    EXPECT_EQ(reached, (std::vector<std::string>{"Play", "Yes"}));
    ui.moveFocus(Move::Down);
    ui.moveFocus(Move::Right);
    EXPECT_EQ(focused(), "Yes");
    // The panel is switched off, not the button, and the focus has to go without another move.
    over.setActive(false);
    EXPECT_EQ(focused(), "none") << "a hidden widget loses the focus";
    (void)yes;
}

TEST_F(FocusTest, SubmittingPressesAButtonFlipsAToggleAndSlidersMoveByATenth) {
    ui.moveFocus(Move::Down);
    EXPECT_TRUE(ui.submitFocused());
    EXPECT_EQ(menu.take(), std::vector<std::string>{"PlayFunc(P)"});

    Toggle& toggle = engine.createObject("Auto Fire", &menuPanel.transform()).addComponent<Toggle>();
    // At y 180 and 280 the toggle and the slider continue the left column below Settings at 60,
    // which sets the path of the Down steps.
    toggle.rect = UiRect::centered({-150, 180}, {80, 60});
    toggle.setIsOnWithoutNotify(false);
    Slider& music = engine.createObject("Music", &menuPanel.transform()).addComponent<Slider>();
    music.rect = UiRect::centered({-150, 280}, {300, 40});
    music.setValueWithoutNotify(0.5f);
    ui.moveFocus(Move::Left); // stays on play
    // The first Down reaches Settings, the second the toggle.
    ui.moveFocus(Move::Down);
    ui.moveFocus(Move::Down);
    ASSERT_EQ(focused(), "Auto Fire");
    EXPECT_TRUE(ui.submitFocused());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FALSE(ui.nudgeFocusedSlider(1.0f)) << "a toggle is no slider";
    ui.moveFocus(Move::Down);
    ASSERT_EQ(focused(), "Music");
    // An argument of 1 moves the slider up by a tenth of its range: 0.5 + 0.1 = 0.6.
    EXPECT_TRUE(ui.nudgeFocusedSlider(1.0f));
    EXPECT_FLOAT_EQ(music.normalizedValue(), 0.6f);
    EXPECT_FALSE(ui.submitFocused()) << "a slider is not pressed";
}

TEST_F(FocusTest, AFingerPressEndsTheFocusAndNoMenuIsUpInPlay) {
    ui.moveFocus(Move::Down);
    // The finger lands on Play, the very widget that has the focus, and the focus still ends.
    ui.pointerDown(1, at({-150, -60}));
    EXPECT_EQ(focused(), "none");
    menuPanel.setActive(false);
    GameObject& hud = panel("HUD");
    // At (540, -300) the button is far from the centre, so menuShown has to be false although a
    // panel and a button are active.
    button("Pause", hud, {540, -300}, HandlerBinding::call(menu, "PauseFunc"));
    EXPECT_FALSE(ui.menuShown()) << "the screen's centre is the crosshair's";
}

} // namespace
} // namespace ui_test
