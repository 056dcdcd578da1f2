// The extra settings panel and the controls panel: each row's button steps through its values,
// which apply and are saved at once, and each control's button waits for a new input.

#include "frontend/ControlsPanel.h"
#include "frontend/ExtraSettingsPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Sets up an engine with both panels on one holder object, and the tests call the panels' handlers
// directly instead of clicking buttons. A handler's effect goes into `services.settings` and is
// read back from the row texts, the settings and the stored preferences. Members are initialised
// in the order they are declared, so `engine` must stay first: the runner, the services and the
// objects are made from it. The constructor hands the panels their texts, hides both panels and
// steps one frame, so a test begins with both closed.
class DeviceSettingsPanelsTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessRunner runner{engine};
    GameServices services = provideGameServices(engine);
    GameObject& holder = engine.createObject("Device Settings");
    ExtraSettingsPanel& extra = holder.addComponent<ExtraSettingsPanel>();
    ControlsPanel& controls = holder.addComponent<ControlsPanel>();
    GameObject& extraPanel = engine.createObject("Extra Settings Panel");
    GameObject& controlsPanel = engine.createObject("Controls Panel");

    DeviceSettingsPanelsTest() {
        extra.Panel = &extraPanel;
        controls.Panel = &controlsPanel;
        for (std::string_view row : ExtraSettingsPanel::kRows)
            extra.ValueTexts[std::string(row)] =
                &engine.createObject("Extra " + std::string(row), &extraPanel.transform())
                     .addComponent<Text>();
        controls.InputTexts["Fire"] =
            &engine.createObject("Bind Fire", &controlsPanel.transform()).addComponent<Text>();
        extraPanel.setActive(false);
        controlsPanel.setActive(false);
        runner.step();
    }
    std::string shown(std::string_view row) { return extra.ValueTexts.at(std::string(row))->text; }
};

// Clicks are counted from the defaults, so a case gives the same result wherever it stands in the
// table. The text is checked twice: on the row itself and through `valueText`.
TEST_F(DeviceSettingsPanelsTest, EachRowStepsThroughItsValuesAndComesRoundAgain) {
    struct Case {
        const char* row;
        int clicks;
        const char* shows;
    };
    // Rows with several counts pin down the wrap. FieldOfView shows 100 after seven clicks and
    // drops to 50 on the eighth; Fullscreen goes ON, then OFF again.
    const std::vector<Case> cases = {
        {"WindowSize", 1, "1600 x 900"}, {"WindowSize", 4, "960 x 540"},
        {"WindowSize", 5, "1280 x 720"}, {"Fullscreen", 1, "ON"},
        {"Fullscreen", 2, "OFF"},        {"FrameCap", 1, "30 FPS"},
        {"FrameCap", 6, "NONE"},         {"Vsync", 1, "OFF"},
        {"Graphics", 1, "LOW"},          {"Graphics", 2, "MEDIUM"},
        {"FieldOfView", 1, "70"},        {"FieldOfView", 7, "100"},
        {"FieldOfView", 8, "50"},        {"Crosshair", 1, "GREEN"},
        {"Crosshair", 6, "WHITE"},       {"CentreDot", 1, "ON"},
        {"LeftHanded", 1, "ON"},         {"InvertY", 1, "ON"},
    };
    extra.OpenFunc();
    EXPECT_TRUE(extraPanel.activeSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " x" + std::to_string(c.clicks));
        // Without this reset the clicks would add up across cases: WindowSize x4 would start from
        // the 1600 x 900 left by the x1 case.
        extra.DefaultsFunc();
        for (int i = 0; i < c.clicks; ++i)
            extra.NextValueFunc(c.row);
        EXPECT_EQ(shown(c.row), c.shows);
        EXPECT_EQ(extra.valueText(c.row), c.shows);
    }
    extra.DefaultsFunc();
    // The whole set of values is compared with a default-constructed one, so a row that the
    // defaults button missed would show up here.
    EXPECT_EQ(services.settings.values(), DeviceSettings::Values{});
    extra.BackFunc();
    EXPECT_FALSE(extraPanel.activeSelf());
}

TEST_F(DeviceSettingsPanelsTest, AChangeIsSavedAtOnceAndAnUnknownRowOnlyWarns) {
    extra.NextValueFunc("FieldOfView");
    // Read from the preferences without a step in between, which proves that the click itself
    // saves.
    EXPECT_EQ(services.preferences.getFloat(DeviceSettings::kFieldOfView), 70.0f);
    ScopedLogCapture log;
    // An unchanged revision afterwards shows that the unknown row did not count as a settings
    // change.
    const auto revision = services.settings.revision();
    extra.NextValueFunc("Brightness");
    EXPECT_TRUE(log.contains("Brightness", LogLevel::Warning));
    EXPECT_EQ(services.settings.revision(), revision);
}

TEST_F(DeviceSettingsPanelsTest, TheOpenPanelShowsAChangeMadeElsewhere) {
    extra.OpenFunc();
    // `change` takes a full set of values, so the current ones are copied and one field altered;
    // the other settings stay as they were.
    DeviceSettings::Values v = services.settings.values();
    v.graphics = GraphicsPreset::Medium;
    services.settings.change(v);
    // The change bypasses the panel, so its texts catch up in the frame step and not in the call.
    runner.step();
    EXPECT_EQ(shown("Graphics"), "MEDIUM");
}

TEST_F(DeviceSettingsPanelsTest, AControlsButtonWaitsForTheNextInputAndShowsWhatItGot) {
    controls.OpenFunc();
    // A reference to the live text, so the checks below see each later update.
    const Text& fire = *controls.InputTexts.at("Fire");
    EXPECT_EQ(fire.text, "MOUSE LEFT");
    controls.RebindFunc("Fire");
    EXPECT_EQ(fire.text, ControlsPanel::kWaiting);
    EXPECT_EQ(services.settings.awaitedControl(), "Fire");
    services.settings.rebind(services.settings.awaitedControl(), "Left Ctrl"); // as a key press does
    // The rebinding goes straight to the settings, so the label needs a frame to follow.
    // `RebindFunc` and `StandardKeysFunc` update it within the call, which is why their checks
    // need no step.
    runner.step();
    EXPECT_EQ(fire.text, "LEFT CTRL");

    controls.StandardKeysFunc();
    EXPECT_EQ(fire.text, "MOUSE LEFT");
    // The standard keys are the state with no bindings stored, so going back to them empties the
    // list.
    EXPECT_TRUE(services.settings.bindings().empty());

    // Starts a second wait and leaves it unanswered, so that `BackFunc` has one to end.
    controls.RebindFunc("Fire");
    controls.BackFunc();
    EXPECT_EQ(services.settings.awaitedControl(), "") << "leaving the panel ends the wait";
    EXPECT_FALSE(controlsPanel.activeSelf());
}

} // namespace
