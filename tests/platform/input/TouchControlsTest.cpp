/*
 * Checks how TouchControls merges its sources into one reading per frame, with scripted sources
 * standing in for real devices. What a source holds when a step runs decides the buttons and raw
 * axes of that frame, and comparing a button with the frame before gives its down and up edges.
 * Smoothed axes then move towards the raw value at a rate set for each axis. The script can be
 * changed by hand between steps or given a timeline keyed to the engine's frame numbers. Unknown
 * names and bad values are covered too: they warn and read as nothing held.
 */
#include "platform/core/Log.h"
#include "platform/input/ControlFrame.h"
#include "platform/input/ControlNames.h"
#include "tests/platform/input/InputFixture.h"

#include <limits>

namespace input_test {
namespace {

using Frames = std::vector<std::string>;

// Turns a button's life into a list with one entry per frame, so a test can compare the whole
// sequence at once and catch an edge that lasts too long or comes a frame late.
class ButtonEdgeTest : public InputTest {
protected:
    /// The readings of `button` over `frames` frames, running `each` before every frame.
    template <class Before>
    Frames record(std::string_view button, int frames, Before each) {
        Frames seen;
        for (int i = 0; i < frames; ++i) {
            // The callback runs before the step, so a press made at index i already shows in entry
            // i of the result.
            each(i);
            step();
            seen.push_back(edges(button));
        }
        return seen;
    }
};

// Pressed before entry 1 and released before entry 4, so the button is held in entries 1 to 3 and
// the up edge falls in the first frame without it.
TEST_F(ButtonEdgeTest, DownAndUpEachLastExactlyOneFrame) {
    const Frames seen = record("Fire", 6, [&](int i) {
        if (i == 1) script.press("Fire");
        if (i == 4) script.release("Fire");
    });
    EXPECT_EQ(seen, (Frames{"-", "dh", "h", "h", "u", "-"}));
}

// The button is up again by the time the step reads it. The press is kept for that one frame, and
// its up edge moves to the next, so a quick tap is not lost.
TEST_F(ButtonEdgeTest, APressAndReleaseWithinOneFrameIsHeldForThatFrame) {
    const Frames seen = record("Use", 4, [&](int i) {
        if (i == 1) {
            script.press("Use");
            script.release("Use");
        }
    });
    EXPECT_EQ(seen, (Frames{"-", "dh", "u", "-"}));
}

// The other order within a frame gives no edge: the button was held in the frame before and is
// held now, and what lay between is not reported.
TEST_F(ButtonEdgeTest, AReleaseAndPressWithinOneFrameIsNotSeen) {
    const Frames seen = record("Jump", 4, [&](int i) {
        if (i == 0) script.press("Jump");
        if (i == 2) {
            script.release("Jump");
            script.press("Jump");
        }
    });
    EXPECT_EQ(seen, (Frames{"dh", "h", "h", "h"}));
}

// A button is down while at least one source holds it. The script lets go before entry 2, but the
// pad took hold in entry 1, so the up edge waits until the pad's release before entry 3.
TEST_F(ButtonEdgeTest, TwoSourcesHoldingOneButtonGiveOneDownAndOneUp) {
    ScriptedControls& pad = controls.addSource(std::make_unique<ScriptedControls>());
    const Frames seen = record("Reload", 5, [&](int i) {
        if (i == 0) script.press("Reload");
        if (i == 1) pad.press("Reload");
        if (i == 2) script.release("Reload");
        if (i == 3) pad.release("Reload");
    });
    EXPECT_EQ(seen, (Frames{"dh", "h", "h", "u", "-"}));

    // With the second source gone, the first must still give a full press on its own.
    controls.removeSource(pad);
    script.press("Reload");
    step();
    EXPECT_EQ(edges("Reload"), "dh");
}

TEST_F(ButtonEdgeTest, ReadingsLastTheWholeFrameAndEveryStandardNameIsKnown) {
    for (std::string_view name : controls::kButtons)
        EXPECT_TRUE(controls.hasButton(name)) << name;
    for (std::string_view name : controls::kAxes)
        EXPECT_TRUE(controls.hasAxis(name)) << name;
    script.press(controls::kBackKey);
    step();
    EXPECT_TRUE(controls.backPressed());
    EXPECT_TRUE(controls.backPressed()); // reading twice changes nothing
    // The key is never released, so this shows that backPressed follows the down edge: it is false
    // in the second frame although Escape still reads as held.
    step();
    EXPECT_FALSE(controls.backPressed());
    EXPECT_TRUE(controls.getButton("Escape"));
}

TEST_F(ButtonEdgeTest, UnknownNamesReadAsUpAndWarnOncePerName) {
    ScopedLogCapture log;
    EXPECT_FALSE(controls.getButton("Fier"));
    EXPECT_FALSE(controls.getButtonDown("Fier"));
    EXPECT_EQ(controls.getAxis("Joystick Mvoe X"), 0.0f);
    EXPECT_EQ(controls.getAxisRaw("Joystick Mvoe X"), 0.0f);
    EXPECT_TRUE(log.contains("no button named \"Fier\"", LogLevel::Warning));
    EXPECT_TRUE(log.contains("no axis named \"Joystick Mvoe X\"", LogLevel::Warning));
    const std::string text = log.text();
    // The first and the last place where the name occurs are the same, so two reads through
    // different methods left one warning between them.
    EXPECT_EQ(text.find("Fier"), text.rfind("Fier")) << text;
}

TEST_F(ButtonEdgeTest, ASourceNamingUnknownControlsOrBadValuesIsWarnedAndIgnored) {
    ScopedLogCapture log;
    script.press("Shoot");
    script.setAxis("Look Sideways", 1.0f);
    script.setAxis("Mouse X", std::numeric_limits<float>::quiet_NaN());
    // Three frames with the same bad input give the warning a chance to repeat, which the check on
    // "Shoot" below rules out.
    step(3);
    EXPECT_TRUE(log.contains("holds unknown button \"Shoot\"", LogLevel::Warning));
    EXPECT_TRUE(log.contains("sets unknown axis \"Look Sideways\"", LogLevel::Warning));
    EXPECT_TRUE(log.contains("\"Mouse X\" to a value that is not a number", LogLevel::Warning));
    EXPECT_EQ(controls.getAxisRaw("Mouse X"), 0.0f);
    const std::string text = log.text();
    EXPECT_EQ(text.find("Shoot"), text.rfind("Shoot")) << "warned more than once";

    // The script has held "Shoot" since the start. Defining the name is enough for the next step
    // to read it, with no new press.
    controls.defineButton("Shoot");
    step();
    EXPECT_TRUE(controls.getButton("Shoot"));
}

// The larger distance from zero wins and keeps its sign: 0.4 and -0.7 give -0.7, not their sum of
// -0.3. Once the stronger source rests at 0, the weaker one shows through again.
TEST_F(InputTest, AxesTakeTheValueFarthestFromZeroOfAllSources) {
    ScriptedControls& second = controls.addSource(std::make_unique<ScriptedControls>());
    script.setAxis("Joystick Move X", 0.4f);
    second.setAxis("Joystick Move X", -0.7f);
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Move X"), -0.7f);
    second.setAxis("Joystick Move X", 0.0f);
    step();
    EXPECT_FLOAT_EQ(controls.getAxisRaw("Joystick Move X"), 0.4f);
}

// ---- The timeline of a bot ----

TEST_F(InputTest, AScriptedTimelineDrivesAWholeRunFrameByFrame) {
    // Frame numbers are the engine's: the first step is frame 1.
    script.holdFor(2, 3, "Fire");                          // held in frames 2, 3, 4
    // A tap holds the button for its own frame only, so Reload reads "dh" in frame 3 and "u" in
    // frame 4.
    script.at(3, ScriptedControls::Action::Tap, "Reload"); // one frame
    script.at(4, ScriptedControls::Action::SetAxis, "Joystick Move Y", 1.0f);
    // Steps given as a list join those already queued. Two of them fall on frame 6 and both must
    // take effect in it. The axis keeps its 1.0 from frame 4 until the first of these sets it
    // back.
    script.play({{6, ScriptedControls::Action::SetAxis, "Joystick Move Y", 0.0f},
                 {6, ScriptedControls::Action::Press, "Sprint"},
                 {7, ScriptedControls::Action::Release, "Sprint"}});

    std::vector<std::string> run;
    for (int frame = 1; frame <= 8; ++frame) {
        step();
        // Each line starts with the engine's own frame number, read after the step, so a timeline
        // that is off by one frame shows up in the comparison.
        run.push_back(std::to_string(engine.time().frameCount()) + " fire " + edges("Fire") + " reload " +
                      edges("Reload") + " sprint " + edges("Sprint") + " move " +
                      std::to_string(static_cast<int>(controls.getAxisRaw("Joystick Move Y"))));
    }
    EXPECT_EQ(run, (std::vector<std::string>{
                       "1 fire - reload - sprint - move 0",
                       "2 fire dh reload - sprint - move 0",
                       "3 fire h reload dh sprint - move 0",
                       "4 fire h reload u sprint - move 1",
                       "5 fire u reload - sprint - move 1",
                       "6 fire - reload - sprint dh move 0",
                       "7 fire - reload - sprint u move 0",
                       "8 fire - reload - sprint - move 0",
                   }));
    // Nothing may stay queued after the last frame, including the release that ends the
    // three-frame hold.
    EXPECT_EQ(script.stepsLeft(), 0u);
}

// The step is asked for at frame 2 when five frames have already run. It is neither dropped nor
// left waiting: it takes effect in frame 6, the next one.
TEST_F(InputTest, StepsForFramesAlreadyPastRunAtTheNextInputStep) {
    step(5);
    script.at(2, ScriptedControls::Action::Press, "Crouch");
    step();
    EXPECT_EQ(edges("Crouch"), "dh");
}

// The script itself releases nothing, so the up edge and the zero come from entering the
// background alone.
TEST_F(InputTest, LeavingTheScreenLetsGoOfEverything) {
    script.press("Sprint");
    script.setAxis("Joystick Move Y", 1.0f);
    step();
    engine.enterBackground();
    step();
    EXPECT_EQ(edges("Sprint"), "u");
    EXPECT_EQ(controls.getAxisRaw("Joystick Move Y"), 0.0f);
}

// ---- Smoothed axes ----

struct Smoothing {
    const char* axis;
    int framesToFull; // at 60 frames a second, from rest to the raw value 1
    int framesBack;   // from 1 back to 0 once released
};

class AxisSmoothingTest : public InputTest, public ::testing::WithParamInterface<Smoothing> {};

// At 60 frames a second, a rate of 3 moves 0.05 a frame and needs 20 frames to reach 1; a rate of
// 10 moves about 0.167 and needs 6. The value has to land on its target without passing it, and
// the way back is timed separately.
TEST_P(AxisSmoothingTest, ConvergesOnTheRawValueAtItsRate) {
    const Smoothing& kind = GetParam();
    script.setAxis(kind.axis, 1.0f);
    int frames = 0;
    // The limit of 100 frames ends the loop if the axis never arrives, so the count below fails
    // instead of the test hanging.
    do {
        step();
        ++frames;
        EXPECT_EQ(controls.getAxisRaw(kind.axis), 1.0f);
        EXPECT_LE(controls.getAxis(kind.axis), 1.0f);
    } while (controls.getAxis(kind.axis) < 1.0f && frames < 100);
    EXPECT_EQ(frames, kind.framesToFull) << kind.axis;

    script.setAxis(kind.axis, 0.0f);
    frames = 0;
    do {
        step();
        ++frames;
        EXPECT_GE(controls.getAxis(kind.axis), 0.0f);
    } while (controls.getAxis(kind.axis) > 0.0f && frames < 100);
    EXPECT_EQ(frames, kind.framesBack) << kind.axis;
}

INSTANTIATE_TEST_SUITE_P(Kinds, AxisSmoothingTest,
                         ::testing::Values(Smoothing{"Horizontal", 20, 20},    // 3 a second
                                           Smoothing{"Xbox Dpad X", 20, 20},   // 3 a second
                                           Smoothing{"Joystick Look X", 6, 6}, // 10 a second
                                           Smoothing{"Xbox R Trigger", 6, 6},  // 10 a second
                                           Smoothing{"Mouse X", 1, 1}),        // not smoothed
                         [](const auto& param) {
                             // Spaces are not allowed in GoogleTest names, so "Mouse X" becomes
                             // Mouse_X. Each axis appears once in the list, so no index is needed
                             // to tell the cases apart.
                             std::string name = param.param.axis;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(InputTest, DigitalAxesSnapToZeroWhenTurnedTheOtherWay) {
    script.setAxis("Horizontal", 1.0f);
    // Thirty frames are more than the 20 needed, so the axis rests at 1 before it is turned.
    step(30);
    script.setAxis("Horizontal", -1.0f);
    step();
    // The snap puts the value at 0 first, and one frame then moves it by 0.05. Without the snap it
    // would read 0.95.
    EXPECT_FLOAT_EQ(controls.getAxis("Horizontal"), -0.05f); // from 0, not from 1
    // Changing the response keeps the current value. The analog kind climbs from -0.05 by 10 / 60
    // to about 0.117; had it snapped, it would read about 0.167.
    controls.setAxisResponse("Horizontal", AxisResponse::analog());
    script.setAxis("Horizontal", 1.0f);
    step();
    EXPECT_NEAR(controls.getAxis("Horizontal"), -0.05f + 10.0f / 60.0f, 1e-5f); // no snap
}

// Ten frames at 0.05 give 0.5 even though scaled time stands still. Smoothing on scaled time would
// leave the axis at 0 for as long as the game is paused.
TEST_F(InputTest, SmoothingRunsOnUnscaledTimeSoPausedMenusStillRespond) {
    engine.time().setTimeScale(0.0f);
    script.setAxis("Vertical", 1.0f);
    step(10);
    EXPECT_NEAR(controls.getAxis("Vertical"), 0.5f, 1e-5f);
}

// A negative or not-a-number time and rates of zero all leave the value where it was, so a bad
// frame time cannot spoil an axis. The immediate kind ignores time and jumps to its target even
// when none has passed.
TEST(AxisResponseStep, HandlesOddRatesAndTimes) {
    EXPECT_EQ(AxisResponse::digital().step(0.2f, 1.0f, -1.0f), 0.2f);
    EXPECT_EQ(AxisResponse::digital().step(0.2f, 1.0f, std::numeric_limits<float>::quiet_NaN()), 0.2f);
    EXPECT_EQ((AxisResponse{0.0f, 0.0f, false}).step(0.2f, 1.0f, 1.0f), 0.2f);
    EXPECT_EQ(AxisResponse::immediate().step(0.2f, -0.5f, 0.0f), -0.5f);
    // Going from 0.8 to 0.5 keeps the sign, so nothing snaps: the value falls by 3 * 0.05 = 0.15
    // to 0.65.
    EXPECT_FLOAT_EQ(AxisResponse::digital().step(0.8f, 0.5f, 0.05f), 0.65f); // eases down to a smaller push
}

} // namespace
} // namespace input_test
