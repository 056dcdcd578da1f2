#pragma once
// The device's own settings panels, the same in the menu and in a level, each opening over the
// settings panel from a button on it:
//
//   "Device Settings" (ExtraSettingsPanel, ControlsPanel; always active, no picture)
//   "Extra Settings Panel" (hidden): a row per setting, its value button "Extra <row>" (the rows
//   of ExtraSettingsPanel::kRows), "Extra Defaults", "Extra Back";
//   "Controls Panel" (hidden): a row per rebindable control, its button "Bind <control>",
//   "Controls Standard", "Controls Back".
//
// On the settings panel: "More Settings" and "Controls Button", at the rectangles given.

#include "platform/ui/UiRect.h"

namespace platform {
class Engine;
class GameObject;
} // namespace platform

class ControlsPanel;
class ExtraSettingsPanel;

namespace content {

struct DeviceSettingsPanels {
    platform::GameObject* root = nullptr;
    ExtraSettingsPanel* extra = nullptr;
    ControlsPanel* controls = nullptr;
    platform::GameObject* extraPanel = nullptr;
    platform::GameObject* controlsPanel = nullptr;
};

/// Builds both panels and their two opening buttons on `settingPanel`.
DeviceSettingsPanels buildDeviceSettingsPanels(platform::Engine& engine, platform::GameObject& settingPanel,
                                               const platform::UiRect& moreButton,
                                               const platform::UiRect& controlsButton);

} // namespace content
