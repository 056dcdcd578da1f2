/*
 * Shows the input bound to each control and passes clicks on to the DeviceSettings service, which
 * holds the bindings and the wait for a key. The panel keeps only the revision and awaited control
 * it last drew. Its update compares these with the service each frame while the panel is visible
 * and redraws when either differs, which is how a finished rebinding reaches the buttons.
 */
#include "frontend/ControlsPanel.h"

#include "platform/core/Engine.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>

using namespace platform;

const HandlerTable* ControlsPanel::handlers() const {
    static const auto table = HandlerTable::of<ControlsPanel>({
        {"OpenFunc", &ControlsPanel::OpenFunc},
        {"BackFunc", &ControlsPanel::BackFunc},
        {"RebindFunc", &ControlsPanel::RebindFunc},
        {"StandardKeysFunc", &ControlsPanel::StandardKeysFunc},
    });
    return &table;
}

void ControlsPanel::OpenFunc() {
    if (Panel) Panel->setActive(true);
    refresh();
}

void ControlsPanel::BackFunc() {
    // Ends a pending wait before closing, or the next key pressed would still be bound with the
    // panel gone.
    if (DeviceSettings* settings = engine().service<DeviceSettings>()) settings->stopAwaiting();
    if (Panel) Panel->setActive(false);
}

void ControlsPanel::RebindFunc(const std::string& control) {
    // Only starts the wait; the binding itself comes later, inside the settings, and update()
    // picks it up.
    if (DeviceSettings* settings = engine().service<DeviceSettings>()) settings->awaitInputFor(control);
    refresh();
}

void ControlsPanel::StandardKeysFunc() {
    DeviceSettings* settings = engine().service<DeviceSettings>();
    if (!settings) return;
    settings->stopAwaiting();
    for (const RebindableControl& rebindable : rebindableControls())
        settings->rebind(rebindable.control, "");
    refresh();
}

std::string ControlsPanel::inputText(std::string_view control) const {
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    if (!settings) return {};
    if (settings->awaitedControl() == control) return std::string(kWaiting);
    std::string name = settings->inputFor(control);
    // Taken as unsigned char because std::toupper is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

void ControlsPanel::update() {
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    if (!settings || !Panel || !Panel->activeInHierarchy()) return;
    // Both are compared because a wait can begin or end without any binding changing.
    if (settings->revision() != shownRevision_ || settings->awaitedControl() != shownAwaiting_) refresh();
}

void ControlsPanel::refresh() {
    if (const DeviceSettings* settings = engine().service<DeviceSettings>()) {
        shownRevision_ = settings->revision();
        shownAwaiting_ = settings->awaitedControl();
    }
    for (const auto& [control, text] : InputTexts)
        if (Text* shown = text.get()) shown->text = inputText(control);
}
