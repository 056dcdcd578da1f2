/*
 * Steps device settings from one value to the next and writes the current values on the buttons. A
 * click names a row; NextValueFunc copies the settings, changes that row's part and hands the
 * whole set back to DeviceSettings, then refresh() asks valueText() for each button's words. The
 * row names are plain strings compared in both methods, so a new row needs a branch in each. The
 * revision last drawn tells update() when the texts are stale.
 */
#include "frontend/ExtraSettingsPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace platform;

namespace {

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

std::string upper(std::string_view text) {
    // Works on its own copy, since a string_view cannot be changed in place.
    std::string shown(text);
    std::transform(shown.begin(), shown.end(), shown.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return shown;
}

// The next entry after the one equal to `now`, from the start when none is.
template <class List, class Equal>
std::size_t nextIndex(const List& list, Equal equalsNow) {
    // The remainder wraps the last entry to the first: with the six frame caps, 144 at index 5
    // gives (5 + 1) % 6 = 0, the cap 0.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (equalsNow(list[i])) return (i + 1) % list.size();
    // Reached for a value outside the list, such as a window size set by other means, and for an
    // empty list, where index 0 must not be used.
    return 0;
}

} // namespace

const HandlerTable* ExtraSettingsPanel::handlers() const {
    static const auto table = HandlerTable::of<ExtraSettingsPanel>({
        {"OpenFunc", &ExtraSettingsPanel::OpenFunc},
        {"BackFunc", &ExtraSettingsPanel::BackFunc},
        {"NextValueFunc", &ExtraSettingsPanel::NextValueFunc},
        {"DefaultsFunc", &ExtraSettingsPanel::DefaultsFunc},
    });
    return &table;
}

void ExtraSettingsPanel::OpenFunc() {
    if (Panel) Panel->setActive(true);
    refresh();
}

void ExtraSettingsPanel::BackFunc() {
    if (Panel) Panel->setActive(false);
}

void ExtraSettingsPanel::NextValueFunc(const std::string& row) {
    DeviceSettings* settings = engine().service<DeviceSettings>();
    if (!settings) return;
    // A copy, so nothing takes effect until change() below receives the complete set.
    DeviceSettings::Values v = settings->values();
    if (row == "WindowSize") {
        // Width and height must both match; a size that shares only its width with an entry counts
        // as not listed and steps to 960 x 540.
        const std::size_t next = nextIndex(kWindowSizes, [&](const std::array<int, 2>& s) {
            return s[0] == v.windowWidth && s[1] == v.windowHeight;
        });
        v.windowWidth = kWindowSizes[next][0];
        v.windowHeight = kWindowSizes[next][1];
    } else if (row == "Fullscreen") {
        v.fullscreen = !v.fullscreen;
    } else if (row == "FrameCap") {
        v.frameCap = kFrameCaps[nextIndex(kFrameCaps, [&](int cap) { return cap == v.frameCap; })];
    } else if (row == "Vsync") {
        v.vsync = !v.vsync;
    } else if (row == "Graphics") {
        // Counts 0, 1, 2 and back to 0, so the 3 must follow the number of presets, whose values
        // must run from 0 without gaps.
        v.graphics = static_cast<GraphicsPreset>((static_cast<int>(v.graphics) + 1) % 3);
    } else if (row == "FieldOfView") {
        // Whole steps from the least; past the most it starts again.
        const float next = (std::floor(v.fieldOfView / kFieldOfViewStep) + 1.0f) * kFieldOfViewStep;
        // A value between steps moves up to the next whole one: 72 / 5 is 14.4, floored to 14,
        // plus 1 is 15, times 5 is 75. The most itself can still be reached, as only a larger
        // result starts again.
        v.fieldOfView = next > DeviceSettings::kMaxFieldOfView ? DeviceSettings::kMinFieldOfView : next;
    } else if (row == "Crosshair") {
        // The size is cast to int first so that the sum and remainder stay signed like the stored
        // index.
        v.crosshairColour = (v.crosshairColour + 1) % static_cast<int>(kCrosshairColours.size());
    } else if (row == "CentreDot") {
        v.centreDot = !v.centreDot;
    } else if (row == "LeftHanded") {
        v.leftHanded = !v.leftHanded;
    } else if (row == "InvertY") {
        v.invertY = !v.invertY;
    } else {
        log::warning("ExtraSettingsPanel: no setting \"" + row + "\"");
        // Leaves before change(), so an unknown row neither alters nor saves anything.
        return;
    }
    settings->change(v);
    refresh();
}

void ExtraSettingsPanel::DefaultsFunc() {
    if (DeviceSettings* settings = engine().service<DeviceSettings>())
        settings->change(DeviceSettings::Values{});
    refresh();
}

std::string ExtraSettingsPanel::valueText(std::string_view row) const {
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    if (!settings) return {};
    const DeviceSettings::Values& v = settings->values();
    if (row == "WindowSize") return std::to_string(v.windowWidth) + " x " + std::to_string(v.windowHeight);
    if (row == "Fullscreen") return onOff(v.fullscreen);
    // The cap 0 is a real entry of the list and means no limit, so it gets a word instead of a
    // number.
    if (row == "FrameCap") return v.frameCap == 0 ? "NONE" : std::to_string(v.frameCap) + " FPS";
    if (row == "Vsync") return onOff(v.vsync);
    if (row == "Graphics") return upper(DeviceSettings::presetName(v.graphics));
    // Rounded rather than cut off, so a stored 69.9 reads 70.
    if (row == "FieldOfView") return std::to_string(static_cast<int>(std::lround(v.fieldOfView)));
    // The index is used as it is, so the stored colour must lie within kCrosshairColours; the step
    // in NextValueFunc keeps it there.
    if (row == "Crosshair") return upper(kCrosshairColours[static_cast<std::size_t>(v.crosshairColour)].name);
    if (row == "CentreDot") return onOff(v.centreDot);
    if (row == "LeftHanded") return onOff(v.leftHanded);
    if (row == "InvertY") return onOff(v.invertY);
    return {};
}

void ExtraSettingsPanel::update() {
    // A change made elsewhere (the other panel, a test) shows too.
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    // The texts are rebuilt only for a visible panel with a new revision; OpenFunc refreshes on
    // its own, so changes made while it was closed are not missed.
    if (settings && Panel && Panel->activeInHierarchy() && settings->revision() != shownRevision_) refresh();
}

void ExtraSettingsPanel::refresh() {
    if (const DeviceSettings* settings = engine().service<DeviceSettings>())
        shownRevision_ = settings->revision();
    for (const auto& [row, text] : ValueTexts)
        if (Text* shown = text.get()) shown->text = valueText(row);
}
