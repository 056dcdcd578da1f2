/*
 * Checks how DeviceSettings loads, corrects, saves and resets the player's options on top of a
 * PreferenceStore. The tests build a store without a file, put values into it directly or through
 * DeviceSettings, and compare the settings with the keys in the store. A second DeviceSettings on
 * the same store stands for the next start of the game. Where warnings matter, the log capture has
 * to exist before the DeviceSettings it watches, because the values are read and judged during
 * construction.
 */
#include "platform/prefs/DeviceSettings.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::DeviceSettings;
using platform::GraphicsPreset;
using platform::LogLevel;
using platform::PreferenceStore;
using platform::ScopedLogCapture;

// Names no file, so a test's values live only in its own store and cannot reach another test.
PreferenceStore::Options memoryOnly() {
    return {};
}

TEST(DeviceSettings, AFreshStoreGivesTheDefaultsWithoutAWord) {
    PreferenceStore store(memoryOnly());
    ScopedLogCapture log;
    const DeviceSettings settings(store);
    EXPECT_EQ(settings.values(), DeviceSettings::Values{});
    EXPECT_FALSE(log.contains("settings:", LogLevel::Warning)) << log.text();
}

TEST(DeviceSettings, ABrokenOrOutOfRangeValueFallsBackToItsDefaultWithAWarning) {
    using Values = DeviceSettings::Values;
    // One bad value and how to recognise its default. isDefault looks only at the field concerned;
    // a binding is not part of Values, so that case returns true and relies on the binding check
    // in the loop.
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> save;
        std::string_view key;
        std::function<bool(const Values&)> isDefault;
    };
    // The isDefault lambdas hold this by reference, so it has to outlive the cases.
    const Values d{};
    // The values fail in different ways: outside the range, an unknown word, or the wrong type. A
    // wrong type is enough by itself: 70 saved as an int is refused because the field of view is
    // kept as a float.
    const std::vector<Case> cases = {
        {"a width too small", [](PreferenceStore& s) { s.setInt(DeviceSettings::kWindowWidth, 10); },
         DeviceSettings::kWindowWidth, [&](const Values& v) { return v.windowWidth == d.windowWidth; }},
        {"a height as text", [](PreferenceStore& s) { s.setString(DeviceSettings::kWindowHeight, "tall"); },
         DeviceSettings::kWindowHeight, [&](const Values& v) { return v.windowHeight == d.windowHeight; }},
        {"fullscreen 2", [](PreferenceStore& s) { s.setInt(DeviceSettings::kFullscreen, 2); },
         DeviceSettings::kFullscreen, [&](const Values& v) { return v.fullscreen == d.fullscreen; }},
        {"a field of view of 300",
         [](PreferenceStore& s) { s.setFloat(DeviceSettings::kFieldOfView, 300.0f); },
         DeviceSettings::kFieldOfView, [&](const Values& v) { return v.fieldOfView == d.fieldOfView; }},
        {"a field of view saved as an int",
         [](PreferenceStore& s) { s.setInt(DeviceSettings::kFieldOfView, 70); }, DeviceSettings::kFieldOfView,
         [&](const Values& v) { return v.fieldOfView == d.fieldOfView; }},
        {"an unknown preset",
         [](PreferenceStore& s) { s.setString(DeviceSettings::kGraphicsPreset, "ultra"); },
         DeviceSettings::kGraphicsPreset, [&](const Values& v) { return v.graphics == d.graphics; }},
        {"a preset as a number", [](PreferenceStore& s) { s.setInt(DeviceSettings::kGraphicsPreset, 1); },
         DeviceSettings::kGraphicsPreset, [&](const Values& v) { return v.graphics == d.graphics; }},
        {"a frame cap of 10", [](PreferenceStore& s) { s.setInt(DeviceSettings::kFrameCap, 10); },
         DeviceSettings::kFrameCap, [&](const Values& v) { return v.frameCap == d.frameCap; }},
        {"a negative frame cap", [](PreferenceStore& s) { s.setInt(DeviceSettings::kFrameCap, -60); },
         DeviceSettings::kFrameCap, [&](const Values& v) { return v.frameCap == d.frameCap; }},
        {"vsync as a float", [](PreferenceStore& s) { s.setFloat(DeviceSettings::kVsync, 0.0f); },
         DeviceSettings::kVsync, [&](const Values& v) { return v.vsync == d.vsync; }},
        {"an unknown colour",
         [](PreferenceStore& s) { s.setString(DeviceSettings::kCrosshairColour, "plaid"); },
         DeviceSettings::kCrosshairColour,
         [&](const Values& v) { return v.crosshairColour == d.crosshairColour; }},
        {"a dot of -1", [](PreferenceStore& s) { s.setInt(DeviceSettings::kCentreDot, -1); },
         DeviceSettings::kCentreDot, [&](const Values& v) { return v.centreDot == d.centreDot; }},
        {"left-handed as text", [](PreferenceStore& s) { s.setString(DeviceSettings::kLeftHanded, "yes"); },
         DeviceSettings::kLeftHanded, [&](const Values& v) { return v.leftHanded == d.leftHanded; }},
        {"invert 7", [](PreferenceStore& s) { s.setInt(DeviceSettings::kInvertY, 7); },
         DeviceSettings::kInvertY, [&](const Values& v) { return v.invertY == d.invertY; }},
        {"an empty binding", [](PreferenceStore& s) { s.setString("zs.bind.Fire", ""); }, "zs.bind.Fire",
         [](const Values&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore store(memoryOnly());
        c.save(store);
        // Starts after the bad value is saved, so a warning found below comes from loading the
        // settings and not from the store's setter.
        ScopedLogCapture log;
        const DeviceSettings settings(store);
        EXPECT_TRUE(c.isDefault(settings.values()));
        // The quotes around the key make the match exact: a warning about a longer key that merely
        // begins with this one does not count.
        EXPECT_TRUE(log.contains(std::string("\"") + std::string(c.key) + "\"", LogLevel::Warning))
            << log.text();
        EXPECT_TRUE(store.hasKey(c.key)) << "the saved value is left for the player to change";
        // binding gives only a control's own saved input, and inputFor the one in force. Fire has
        // no usable binding in any of the cases, so this stays empty even where inputFor would
        // answer with the standard input.
        EXPECT_EQ(settings.binding("Fire"), "");
    }
}

TEST(DeviceSettings, ChangesAreSavedUnderTheirOwnKeysAndReadBackByTheNextStart) {
    PreferenceStore store(memoryOnly());
    DeviceSettings settings(store);
    DeviceSettings::Values wanted;
    wanted.windowWidth = 1024;
    wanted.windowHeight = 600;
    wanted.fullscreen = true;
    wanted.fieldOfView = 80.0f;
    wanted.graphics = GraphicsPreset::Low;
    wanted.frameCap = 30;
    wanted.vsync = false;
    wanted.crosshairColour = 2;
    wanted.centreDot = true;
    wanted.leftHanded = true;
    wanted.invertY = true;
    const auto before = settings.revision();
    settings.change(wanted);
    EXPECT_GT(settings.revision(), before);
    EXPECT_EQ(store.getString(DeviceSettings::kGraphicsPreset), "low");
    EXPECT_EQ(store.getString(DeviceSettings::kCrosshairColour), "red");

    ScopedLogCapture log;
    const DeviceSettings again(store);
    // Compares the whole set, so an option left out of saving or loading comes back as its default
    // and fails here wherever the wanted value differs from that default.
    EXPECT_EQ(again.values(), wanted);
    EXPECT_FALSE(log.contains("settings:", LogLevel::Warning)) << log.text();
}

TEST(DeviceSettings, ChangesOutsideTheRangesAreBroughtInsideAndAnUnchangedSetWritesNothing) {
    PreferenceStore store(memoryOnly());
    DeviceSettings settings(store);
    DeviceSettings::Values wild;
    wild.fieldOfView = 400.0f;
    wild.frameCap = 5;
    wild.windowWidth = 1;
    settings.change(wild);
    // A change goes to the nearest limit, unlike a bad value found while loading, which gives way
    // to the default: 400 becomes the maximum here, while a saved 300 is dropped in the test
    // above.
    EXPECT_EQ(settings.values().fieldOfView, DeviceSettings::kMaxFieldOfView);
    EXPECT_EQ(settings.values().frameCap, DeviceSettings::kMinFrameCap);
    EXPECT_EQ(settings.values().windowWidth, 320);

    const auto revision = settings.revision();
    // These values have already been brought inside the ranges, so nothing differs and the
    // revision must stand still.
    settings.change(settings.values());
    EXPECT_EQ(settings.revision(), revision);
}

TEST(DeviceSettings, ARebindingIsSavedAndTheControlThatHadTheInputTakesTheOldOne) {
    PreferenceStore store(memoryOnly());
    DeviceSettings settings(store);
    EXPECT_EQ(settings.inputFor("Fire"), "Mouse Left");
    settings.awaitInputFor("Fire");
    // Takes the control's name from the wait instead of spelling it out, so a wait that remembered
    // the wrong control would leave Fire on Mouse Left and fail below.
    settings.rebind(settings.awaitedControl(), "R"); // as the input layer answers the wait
    EXPECT_EQ(settings.awaitedControl(), "") << "a binding ends the wait";
    EXPECT_EQ(settings.inputFor("Fire"), "R");
    EXPECT_EQ(settings.inputFor("Reload"), "Mouse Left") << "R drove Reload: the two swap";

    const DeviceSettings again(store);
    EXPECT_EQ(again.inputFor("Fire"), "R");
    EXPECT_EQ(again.inputFor("Reload"), "Mouse Left");

    // An empty input takes the control's own binding away. The key has to go too: saved as an
    // empty text, it would draw a warning at the next start, like the empty binding among the
    // cases above.
    settings.rebind("Fire", "");
    EXPECT_EQ(settings.inputFor("Fire"), "Mouse Left") << "the standard input again";
    EXPECT_FALSE(store.hasKey("zs.bind.Fire"));
}

TEST(DeviceSettings, ResetForgetsEveryOwnKeyAndLeavesTheGamesKeys) {
    PreferenceStore store(memoryOnly());
    store.setFloat("MusicValue", 0.5f);
    DeviceSettings settings(store);
    DeviceSettings::Values v;
    v.invertY = true;
    settings.change(v);
    settings.rebind("Jump", "J");
    // Has to find the binding's key as well as those of the options, and remove them instead of
    // saving defaults over them. MusicValue shares the store, so clearing the whole store would
    // fail the last check.
    settings.resetAll();
    EXPECT_EQ(settings.values(), DeviceSettings::Values{});
    EXPECT_FALSE(store.hasKey(DeviceSettings::kInvertY));
    EXPECT_FALSE(store.hasKey("zs.bind.Jump"));
    EXPECT_EQ(store.getFloat("MusicValue"), 0.5f);
}

} // namespace
