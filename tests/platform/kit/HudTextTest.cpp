/*
 * Sets the numbers on a HUD display, steps the engine and reads the text, colour and offset that
 * reach the text element beside it. The display writes the text afresh as its numbers change, but
 * colour and placement are shared with other code, which may alter the element between frames. The
 * tests therefore check what the display must leave alone as well as what it writes.
 */
#include "platform/kit/HudText.h"

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/ui/HudTextElement.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace platform {
namespace {

class HudTextTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessRunner runner{engine};

    struct Display {
        HudText& number;
        HudTextElement& element;
    };

    Display display(HudTextKind kind, Color textColor = Color::white()) {
        // Kind, colour and offset are all set inside the scope, so they are in place when the
        // display starts. The colour test depends on this: it reads the element without running a
        // step.
        Engine::BuildScope build(engine);
        GameObject& object = engine.createObject("Display");
        HudTextElement& element = object.addComponent<HudTextElement>();
        element.pixelOffset = {10, 20};
        HudText& number = object.addComponent<HudText>();
        number.kind = kind;
        number.textColor = textColor;
        return {number, element};
    }
};

// Halves go to the even neighbour: 36.5 shows 36, 37.5 shows 38 and 2.5 shows 2. A health of -150
// shows 0.
TEST_F(HudTextTest, VitalsShowWholeNumbersRoundedHalfToEvenAndTheHealthNeverBelowNothing) {
    struct Case {
        HudTextKind kind;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {HudTextKind::Health, 100.0f, "100"}, {HudTextKind::Health, 37.4f, "37"},
        {HudTextKind::Health, 36.5f, "36"},   {HudTextKind::Health, 37.5f, "38"},
        {HudTextKind::Health, -150.0f, "0"},  {HudTextKind::Hunger, 64.6f, "65"},
        {HudTextKind::Thirst, 2.5f, "2"},
    };
    for (const Case& c : cases) {
        Display shown = display(c.kind);
        // The two vitals not under test keep -999, so a display that reads the wrong field shows a
        // wrong number.
        shown.number.healthGui = shown.number.hungerGui = shown.number.thirstGui = -999.0f;
        if (c.kind == HudTextKind::Health) shown.number.healthGui = c.value;
        if (c.kind == HudTextKind::Hunger) shown.number.hungerGui = c.value;
        if (c.kind == HudTextKind::Thirst) shown.number.thirstGui = c.value;
        runner.step();
        EXPECT_EQ(shown.element.text, c.shown) << c.value;
    }
}

TEST_F(HudTextTest, AmmunitionShowsMagazineAndReserveOnlyWithMagazines) {
    Display ammo = display(HudTextKind::Ammo);
    ammo.number.ammoGui = 12;
    ammo.number.ammoGui2 = 150;
    ammo.number.showMags = true;
    runner.step();
    EXPECT_EQ(ammo.element.text, "12 / 150");

    // The magazine still holds 12 here, and that number must not appear.
    ammo.number.showMags = false; // grenades: the stock is the count
    ammo.number.ammoGui2 = 3;
    runner.step();
    EXPECT_EQ(ammo.element.text, "3");

    ammo.number.showMags = true; // the widest numbers there are
    // The longest text this display can make, 24 characters: 11 for the lowest int, 3 for the
    // separator and 10 for the highest. Cutting it short would lose digits.
    ammo.number.ammoGui = std::numeric_limits<int>::min();
    ammo.number.ammoGui2 = std::numeric_limits<int>::max();
    runner.step();
    EXPECT_EQ(ammo.element.text, "-2147483648 / 2147483647");
    ammo.number.ammoGui = 30;
    ammo.number.ammoGui2 = 90;
    runner.step();
    EXPECT_EQ(ammo.element.text, "30 / 90") << "a shorter text replaces a longer one whole";
}

TEST_F(HudTextTest, TakesItsNormalColourOnceAndThenKeepsTheGamesColour) {
    const Color shadow{0, 0, 0, 0.8f};
    Display health = display(HudTextKind::Health, shadow);
    EXPECT_EQ(health.element.color, shadow) << "the element starts in the display's normal colour";

    health.element.color = Color::red(); // the game's low-health rule
    health.number.healthGui = 20;
    // Several frames with a changed number give the display every chance to write its own colour
    // back over the red.
    runner.step(3);
    EXPECT_EQ(health.element.color, Color::red());
    EXPECT_EQ(health.element.text, "20");
}

TEST_F(HudTextTest, OffsetsMoveTheTextByTheirChangeOnly) {
    Display ammo = display(HudTextKind::Ammo);
    ammo.number.horizontalOffsetAmt = 5;
    ammo.number.verticalOffsetAmt = -3;
    // The first frame moves the element from (10, 20) by (5, -3) to (15, 17). The second finds the
    // offsets unchanged and must add nothing.
    runner.step(2);
    EXPECT_EQ(ammo.element.pixelOffset, (Vector2{15, 17})) << "added once, not every frame";

    // The layout's move takes x to 115. Setting the offsets back to 0 is a change of -5 and +3,
    // giving (110, 20); working from a remembered start position would lose the 100.
    ammo.element.pixelOffset.x += 100; // placed anew by the HUD layout
    ammo.number.horizontalOffsetAmt = 0;
    ammo.number.verticalOffsetAmt = 0;
    runner.step();
    EXPECT_EQ(ammo.element.pixelOffset, (Vector2{110, 20}));
}

TEST_F(HudTextTest, BadOffsetsAndMissingElementAreWarnedAndHarmless) {
    ScopedLogCapture log;
    Display ammo = display(HudTextKind::Ammo);
    ammo.number.horizontalOffsetAmt = std::numeric_limits<float>::quiet_NaN();
    // With no element to write to, the display still works out its text, which can be read through
    // displayedText().
    HudText& alone = engine.createObject("Lonely").addComponent<HudText>();
    runner.step(2);
    EXPECT_EQ(ammo.element.pixelOffset, (Vector2{10, 20}));
    EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
    EXPECT_TRUE(log.contains("'Lonely' has no HudTextElement", LogLevel::Warning));
    EXPECT_EQ(alone.displayedText(), "0");
}

TEST_F(HudTextTest, ACopyWritesItsOwnElement) {
    Display original = display(HudTextKind::Health);
    original.number.healthGui = 50;
    runner.step();
    // Copied after the original has run a frame and found its element. If the copy held on to that
    // same element, the 75 would overwrite the original's 50.
    GameObject& copy = engine.instantiate(original.number.gameObject());
    copy.getComponent<HudText>()->healthGui = 75;
    runner.step();
    EXPECT_EQ(original.element.text, "50");
    EXPECT_EQ(copy.getComponent<HudTextElement>()->text, "75");
}

} // namespace
} // namespace platform
