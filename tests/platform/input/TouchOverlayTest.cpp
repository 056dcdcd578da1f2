/*
 * Checks the touch controls at two levels. The stick arithmetic is called directly from a table of
 * finger offsets. The rest builds a small HUD in an engine, feeds fingers in through pointerDown,
 * pointerMove and pointerUp, and after a step reads the results as joystick axes and button edges.
 * A finger's number ties its later moves and its lift to the control that took it, and pointerDown
 * returns whether anything did.
 */
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/platform/input/InputFixture.h"

#include <cmath>
#include <limits>

namespace input_test {
namespace {

// ---- Stick maths ----

struct StickCase {
    // Serves as the failure message and, with its spaces replaced, as the test's name, so each
    // text must be unique and hold only letters, digits and spaces.
    const char* what;
    Vector2 finger; // offset from where it went down, screen pixels (y down)
    // A share of the radius, not pixels: at 0.25 and a radius of 100, the first 25 pixels read 0.
    float deadZone;
    Vector2 expected;
};

class StickMathsTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickMathsTest, GivesTheDeflectionWithinTheRadius) {
    const StickCase& c = GetParam();
    const Vector2 origin{300, 500};
    // With a radius of 100 the offsets in the table read as percentages. The origin is away from
    // zero so that only the difference between the two points can give the right answer.
    const Vector2 reading = TouchStick::deflection(origin, origin + c.finger, 100.0f, c.deadZone);
    EXPECT_NEAR(reading.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(reading.y, c.expected.y, 1e-5f) << c.what;
    EXPECT_LE(reading.magnitude(), 1.0f + 1e-6f) << c.what;
}

// The dead zone is cut out and the rest stretched back to 0..1: 62.5 of 100 pixels is 0.625, and
// (0.625 - 0.25) / (1 - 0.25) = 0.5. A dead zone of exactly 1 would make that divisor 0, hence its
// own case. The cut at the radius keeps the direction: (300, -400) has length 500 and gives (0.6,
// 0.8).
INSTANTIATE_TEST_SUITE_P(
    Cases, StickMathsTest,
    ::testing::Values(StickCase{"at rest", {0, 0}, 0, {0, 0}}, StickCase{"half right", {50, 0}, 0, {0.5f, 0}},
                      StickCase{"up on the screen reads positive", {0, -100}, 0, {0, 1}},
                      StickCase{"down reads negative", {0, 40}, 0, {0, -0.4f}},
                      StickCase{"past the radius is cut to length 1", {300, -400}, 0, {0.6f, 0.8f}},
                      StickCase{"inside the dead zone reads 0", {20, 0}, 0.25f, {0, 0}},
                      StickCase{"beyond the dead zone is rescaled", {0, -62.5f}, 0.25f, {0, 0.5f}},
                      StickCase{"full push still reads 1", {-100, 0}, 0.25f, {-1, 0}},
                      StickCase{"a dead zone of 1 is kept below 1", {0, -100}, 1.0f, {0, 1}}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name.
        std::string name = param.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(StickMathsRadius, ARadiusThatIsNotPositiveReadsZero) {
    EXPECT_EQ(TouchStick::deflection({0, 0}, {50, 0}, 0.0f, 0), (Vector2{}));
    EXPECT_EQ(TouchStick::deflection({0, 0}, {50, 0}, -5.0f, 0), (Vector2{}));
    // NaN fails every comparison, so a guard that only asks whether the radius is <= 0 would let
    // it through.
    EXPECT_EQ(TouchStick::deflection({0, 0}, {50, 0}, std::numeric_limits<float>::quiet_NaN(), 0),
              (Vector2{}));
    // Scaling an infinite offset down to length 1 would divide infinity by infinity and put NaN on
    // the axis.
    EXPECT_EQ(TouchStick::deflection({0, 0}, {std::numeric_limits<float>::infinity(), 0}, 10.0f, 0),
              (Vector2{}));
}

// ---- Fingers on the overlay ----

/// The level's touch layout on the 1280x720 reference screen: a move stick on the left half, a
/// look stick on the right half, a fire button in the bottom-right corner, a pause button at the
/// top centre (a UI button), all on one HUD canvas.
class OverlayTest : public InputTest {
protected:
    // These references are bound in order of declaration, so the HUD has to come before the
    // controls parented to it. The move stick gets no settings in SetUp: its area and axis names
    // are the component's defaults.
    GameObject& hud = engine.createObject("Hud");
    TouchStick& move = engine.createObject("MoveStick", &hud.transform()).addComponent<TouchStick>();
    TouchStick& look = engine.createObject("LookStick", &hud.transform()).addComponent<TouchStick>();
    GameObject& fireObject = engine.createObject("FireButton", &hud.transform());
    TouchButton& fire = fireObject.addComponent<TouchButton>();
    TouchOverlay& overlay = controls.overlay();

    void SetUp() override {
        look.axisX = "Joystick Look X";
        look.axisY = "Joystick Look Y";
        look.area = UiRect::stretched({0.5f, 0}, {1, 1});
        fire.control = "Fire";
        // The corner sits at 1280 - 40 = 1240 and 720 - 40 = 680, and the pivot {1, 1} makes the
        // 160 pixel square extend left and up from there.
        fire.rect = UiRect::anchored({1, 1}, {-40, -40}, {160, 160}, {1, 1}); // x 1080..1240, y 520..680
        Image& art = fireObject.addComponent<Image>();
        art.rect = fire.rect;
        art.raycastTarget = false; // the art must let the finger through to the touch button
    }
};

TEST_F(OverlayTest, TwoThumbsMoveAndLookAtOnce) {
    EXPECT_TRUE(overlay.pointerDown(1, {200, 500}));
    EXPECT_TRUE(overlay.pointerDown(2, {900, 300}));
    overlay.pointerMove(1, {250, 400}); // right 50, up 100: cut to length 1
    overlay.pointerMove(2, {860, 300}); // left 40
    step();
    // The offset (50, -100) is about 111.8 long, over the radius of 100, so it is scaled to (1, 2)
    // / sqrt(5), with y turned to point up.
    EXPECT_NEAR(controls.getAxisRaw("Joystick Move X"), 1 / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(controls.getAxisRaw("Joystick Move Y"), 2 / std::sqrt(5.0f), 1e-5f);
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Look X"), -0.4f);
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Look Y"), 0.0f);
    EXPECT_NEAR(move.knob().x, 200 + 100 / std::sqrt(5.0f), 1e-3f); // drawn on the rim

    // Lifting one thumb must clear its own stick only; the other keeps its last deflection
    // although its finger has not moved since.
    overlay.pointerUp(1, {250, 400});
    step();
    EXPECT_EQ(controls.getAxisRaw("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Look X"), -0.4f);
    EXPECT_FALSE(move.engaged());
    EXPECT_TRUE(look.engaged());
}

TEST_F(OverlayTest, TheStickFollowsTheFingerFromWhereItWentDown) {
    overlay.pointerDown(1, {100, 600});
    step();
    EXPECT_EQ(controls.getAxisRaw("Joystick Move X"), 0.0f); // its centre is where it went down
    // 50 pixels from the touch point at a radius of 100 gives 0.5.
    overlay.pointerMove(1, {150, 600});
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Move X"), 0.5f);
    overlay.pointerMove(1, {1000, 600}); // over on the look side: still the move stick's finger
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Move X"), 1.0f);
    EXPECT_EQ(controls.getAxisRaw("Joystick Look X"), 0.0f);
}

TEST_F(OverlayTest, TheRadiusScalesWithTheScreen) {
    device.setScreenSize(2560, 1440); // scale 2: the 100 px radius is 200 screen pixels
    // Still on the left half of the larger screen. The move of 100 screen pixels is then half of
    // the scaled radius.
    overlay.pointerDown(1, {400, 1000});
    overlay.pointerMove(1, {500, 1000});
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Move X"), 0.5f);
}

TEST_F(OverlayTest, ASecondFingerOnAnEngagedStickPassesThrough) {
    EXPECT_TRUE(overlay.pointerDown(1, {200, 500}));
    EXPECT_FALSE(overlay.pointerDown(2, {300, 300}));
    // Had the second finger taken the stick over, these 100 pixels to the right would read as a
    // full push.
    overlay.pointerMove(2, {400, 300});
    step();
    EXPECT_EQ(controls.getAxisRaw("Joystick Move X"), 0.0f);
}

TEST_F(OverlayTest, TheFireButtonTakesPrecedenceOverTheLookStickBeneathIt) {
    // The middle of the fire button, which also lies inside the look stick's area, so both could
    // claim it.
    EXPECT_TRUE(overlay.pointerDown(7, {1160, 600}));
    step();
    // The letters show what the button reports this frame: "dh" on the frame of the press, "h"
    // while held, "u" on release and "-" when idle.
    EXPECT_EQ(edges("Fire"), "dh");
    EXPECT_FALSE(look.engaged());
    overlay.pointerMove(7, {700, 100}); // slid far off: still firing until the thumb lifts
    step();
    EXPECT_EQ(edges("Fire"), "h");
    overlay.pointerUp(7, {700, 100});
    step();
    EXPECT_EQ(edges("Fire"), "u");
}

// Both events arrive before the step, so the press has to be remembered until a frame has seen it,
// and the release is reported one frame later.
TEST_F(OverlayTest, AQuickTapBetweenTwoFramesStillFiresOneFrame) {
    overlay.pointerDown(3, {1160, 600});
    overlay.pointerUp(3, {1160, 600});
    step();
    EXPECT_EQ(edges("Fire"), "dh");
    step();
    EXPECT_EQ(edges("Fire"), "u");
}

TEST_F(OverlayTest, HidingTheFireButtonLetsGoOfItAndStopsItTakingFingers) {
    overlay.pointerDown(1, {1160, 600});
    step();
    // Deactivating the button counts as a release even though finger 1 is still down; otherwise
    // the control would stay held with nothing left to lift it.
    fireObject.setActive(false); // automatic firing switched on
    step();
    EXPECT_EQ(edges("Fire"), "u");
    overlay.pointerUp(1, {1160, 600});                // the old finger lifting changes nothing
    EXPECT_TRUE(overlay.pointerDown(2, {1160, 600})); // now the look stick's
    step();
    EXPECT_EQ(edges("Fire"), "-");
    EXPECT_TRUE(look.engaged());
    // Only active buttons are listed, so a hidden one cannot be hit. Activating it again puts it
    // back with the same rectangle.
    EXPECT_EQ(overlay.buttons().size(), 0u);

    fireObject.setActive(true);
    EXPECT_EQ(overlay.buttons(), std::vector<TouchButton*>{&fire});
    EXPECT_EQ(overlay.screenRect(fire), (Rect{1080, 520, 160, 160}));
}

TEST_F(OverlayTest, TheUiTakesAPressBeforeTheTouchControls) {
    struct Pauser : Component {
        int pauses = 0;
        void PauseFunc() { ++pauses; }
        const HandlerTable* handlers() const override {
            // The table lets the button's binding find the method by its name. It is static
            // because handlers() returns its address.
            static const auto table = HandlerTable::of<Pauser>({{"PauseFunc", &Pauser::PauseFunc}});
            return &table;
        }
    };
    Pauser& player = engine.createObject("Player").addComponent<Pauser>();
    Button& pause = engine.createObject("PauseButton", &hud.transform()).addComponent<Button>();
    // Centred on 0.75 * 1280 = 960, this covers x 910..1010 and y 20..80, so the finger's small
    // slide to x 1000 stays on the button and still counts as a click.
    pause.rect = UiRect::anchored({0.75f, 0}, {0, 20}, {100, 60}, {0.5f, 0}); // over the look stick
    pause.onClick.add(HandlerBinding::call(player, "PauseFunc"));

    EXPECT_TRUE(overlay.pointerDown(4, {960, 50}));
    overlay.pointerMove(4, {1000, 50});
    overlay.pointerUp(4, {960, 50});
    step();
    EXPECT_EQ(player.pauses, 1);
    EXPECT_FALSE(look.engaged());
    EXPECT_EQ(controls.getAxisRaw("Joystick Look X"), 0.0f);
}

TEST_F(OverlayTest, ControlsShownBeforeTheTouchControlsExistedJoinThem) {
    // A second engine is needed because the fixture's already has its touch controls. Here the
    // button comes first, and the overlay has to pick it up when it is made.
    Engine other;
    TouchButton& early = other.createObject("Jump").addComponent<TouchButton>();
    early.control = "Jump";
    TouchControls& late = other.provide(std::make_unique<TouchControls>(other));
    EXPECT_EQ(late.overlay().buttons(), std::vector<TouchButton*>{&early});
}

TEST_F(OverlayTest, LeavingTheScreenLiftsEveryFinger) {
    overlay.pointerDown(1, {200, 500});
    overlay.pointerMove(1, {250, 500});
    overlay.pointerDown(2, {1160, 600});
    step();
    engine.enterBackground();
    step();
    EXPECT_EQ(controls.getAxisRaw("Joystick Move X"), 0.0f);
    EXPECT_EQ(edges("Fire"), "u");
    // The finger is forgotten, not just released: a late move with its old number finds no control
    // and must not revive the stick.
    EXPECT_FALSE(overlay.pointerMove(1, {300, 500}));
}

} // namespace
} // namespace input_test
