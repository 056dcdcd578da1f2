// The device's own settings panels: the extra settings and the controls.

#include "content/SettingsPanels.h"

#include "content/PlayerLayout.h"
#include "content/PlayerPrefab.h"
#include "frontend/ControlsPanel.h"
#include "frontend/ExtraSettingsPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/HandlerBinding.h"
#include "platform/ui/Text.h"

#include <array>
#include <string>
#include <string_view>

using namespace platform;

namespace content {
namespace {

// Lays out a "MORE SETTINGS" and a "CONTROLS" panel in columns of label-and-button rows, plus the
// two buttons that open them. The public builder first creates the root and its two components,
// because the panel builders bind their buttons to those components. Both builders share one row
// helper, which returns the value text; the builder files it in the component's map under the
// row's raw name. That same name goes to the handler as its argument, so a press and its text are
// matched by name.
const Color kTitle{0.95f, 0.95f, 0.92f, 1.0f};
const Color kRowLabel{0.85f, 0.87f, 0.9f, 1.0f};
const Color kValue{1.0f, 0.82f, 0.25f, 1.0f};
const Vector2 kWideButton{300.0f, 64.0f};

// What each row says, in the order of ExtraSettingsPanel::kRows.
constexpr std::array<std::string_view, ExtraSettingsPanel::kRows.size()> kRowNames = {
    "Window size",   "Fullscreen", "Frame cap",  "Vsync",       "Graphics",
    "Field of view", "Crosshair",  "Centre dot", "Left-handed", "Invert look",
};

// Changes only the words on screen. The object name, the handler argument and the InputTexts key
// keep the raw control name, so a wording change here cannot break a binding.
std::string shownName(std::string_view control) {
    if (control == "Back") return "Backward";
    if (control == "Throw Grenade") return "Grenade";
    if (control == "Melee Attack") return "Melee";
    // The prefix is 14 characters long, its final space included, so "Select Weapon 3" becomes
    // "Weapon 3". The two must change together.
    if (control.starts_with("Select Weapon ")) return "Weapon " + std::string(control.substr(14));
    return std::string(control);
}

// A row: its name on the left, its value on a button on the right that calls `handler`.
Text& row(Engine& engine, GameObject& panel, Component& target, const std::string& buttonName,
          const std::string& handler, std::string_view argument, const std::string& words, Vector2 centre,
          float labelWidth, Vector2 buttonSize) {
    GameObject& button = buildButton(engine, buttonName, target, handler, std::string(argument), &panel);
    // Label and button sit 8 units apart, with the pair centred on `centre`. With a 210 label and
    // a 230 button at x = -250, the label spans -474 to -264 and the button -256 to -26.
    const UiRect buttonRect = UiRect::centered({centre.x + labelWidth * 0.5f + 4.0f, centre.y}, buttonSize);
    button.getComponent<Button>()->rect = buttonRect;
    label(engine, button, words,
          UiRect::centered({centre.x - buttonSize.x * 0.5f - 4.0f, centre.y}, {labelWidth, buttonSize.y}), 24,
          kRowLabel, TextAlignment::MiddleLeft);
    // The value is a child of the button and takes the same rectangle, so it reads as the button's
    // caption. No words are set here.
    GameObject& valueObject = engine.createObject(buttonName + " Value", &button.transform());
    Text& value = valueObject.addComponent<Text>();
    value.rect = buttonRect;
    value.fontSize = 24;
    value.color = kValue;
    value.alignment = TextAlignment::MiddleCenter;
    return value;
}

void buildExtraPanel(Engine& engine, DeviceSettingsPanels& built) {
    ExtraSettingsPanel& extra = *built.extra;
    GameObject& panel = buildPanel(engine, "Extra Settings Panel", built.root);
    built.extraPanel = &panel;
    extra.Panel = &panel;
    dressPanel(engine, &panel, "MORE SETTINGS", kTitle, 600, 1040);
    constexpr std::size_t kPerColumn = 5;
    for (std::size_t i = 0; i < ExtraSettingsPanel::kRows.size(); ++i) {
        // kRows supplies the lookup name and kRowNames the visible words, matched by index alone.
        // A row added to kRows without its words still compiles, but shows an empty label.
        const std::string_view name = ExtraSettingsPanel::kRows[i];
        // Two columns of five: index 7 lands at x = 250, y = -165 + 2 * 72 = -21. An eleventh row
        // (index 10) would land exactly on row 5, since x has no third value.
        const float x = i < kPerColumn ? -250.0f : 250.0f;
        const float y = -165.0f + static_cast<float>(i % kPerColumn) * 72.0f;
        Text& value = row(engine, panel, extra, "Extra " + std::string(name), "NextValueFunc", name,
                          std::string(kRowNames[i]), {x, y}, 210.0f, {230.0f, 58.0f});
        extra.ValueTexts[std::string(name)] = &value;
    }
    placeButton(engine, &buildButton(engine, "Extra Defaults", extra, "DefaultsFunc", {}, &panel),
                UiRect::centered({-170, 220}, kWideButton), "DEFAULTS");
    placeButton(engine, &buildButton(engine, "Extra Back", extra, "BackFunc", {}, &panel),
                UiRect::centered({170, 220}, kWideButton), "BACK");
}

void buildControlsPanel(Engine& engine, DeviceSettingsPanels& built) {
    ControlsPanel& controls = *built.controls;
    GameObject& panel = buildPanel(engine, "Controls Panel", built.root);
    built.controlsPanel = &panel;
    controls.Panel = &panel;
    dressPanel(engine, &panel, "CONTROLS", kTitle, 680, 1240);
    constexpr std::size_t kPerColumn = 8;
    const auto& all = rebindableControls();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string_view control = all[i].control;
        // Columns fill downwards, eight to each: index 17 is column 2, row 1, so x = 400, y =
        // -147. Index 24 would open a fourth column at x = 800.
        const float x = -400.0f + static_cast<float>(i / kPerColumn) * 400.0f;
        const float y = -205.0f + static_cast<float>(i % kPerColumn) * 58.0f;
        Text& input = row(engine, panel, controls, "Bind " + std::string(control), "RebindFunc", control,
                          shownName(control), {x, y}, 170.0f, {200.0f, 52.0f});
        controls.InputTexts[std::string(control)] = &input;
    }
    // The empty end of the last column tells how it works.
    Text& hint = engine.createObject("Controls Hint", &panel.transform()).addComponent<Text>();
    hint.text = "Choose a control, then press its new key or mouse button. Esc keeps the old one.";
    // Covers y from 120 to 230 in the third column. Six rows fit above it, the sixth ending at 85
    // + 26 = 111; a seventh would overlap, so 22 controls is the limit for this layout.
    hint.rect = UiRect::centered({400, 175}, {360, 110});
    hint.fontSize = 22;
    hint.color = kRowLabel;
    hint.alignment = TextAlignment::MiddleCenter;
    placeButton(engine, &buildButton(engine, "Controls Standard", controls, "StandardKeysFunc", {}, &panel),
                UiRect::centered({-170, 280}, kWideButton), "STANDARD KEYS");
    placeButton(engine, &buildButton(engine, "Controls Back", controls, "BackFunc", {}, &panel),
                UiRect::centered({170, 280}, kWideButton), "BACK");
}

} // namespace

DeviceSettingsPanels buildDeviceSettingsPanels(Engine& engine, GameObject& settingPanel,
                                               const UiRect& moreButton, const UiRect& controlsButton) {
    DeviceSettingsPanels built;
    GameObject& more = engine.createObject("More Settings", &settingPanel.transform());
    GameObject& controls = engine.createObject("Controls Button", &settingPanel.transform());
    // Under the settings panel and after its widgets, so they cover it and close with it.
    built.root = &engine.createObject("Device Settings", &settingPanel.transform());
    // Both components must exist before the opening buttons are bound and before the panel
    // builders run, since those dereference built.extra and built.controls.
    built.extra = &built.root->addComponent<ExtraSettingsPanel>();
    built.controls = &built.root->addComponent<ControlsPanel>();
    more.addComponent<Button>().onClick.add(HandlerBinding::call(*built.extra, "OpenFunc"));
    controls.addComponent<Button>().onClick.add(HandlerBinding::call(*built.controls, "OpenFunc"));
    placeButton(engine, &more, moreButton, "MORE", 26);
    placeButton(engine, &controls, controlsButton, "CONTROLS", 26);
    buildExtraPanel(engine, built);
    buildControlsPanel(engine, built);
    return built;
}

} // namespace content
