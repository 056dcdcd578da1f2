#pragma once
// The settings beyond the game's own, in their own panel over the settings panel (in the menu
// and in a level): the window's size and fullscreen, the field of view, the graphics preset, the
// frame cap and vsync, the crosshair's colour and centre dot, the left-handed touch layout and
// the inverted look. Each row is a button showing its value; a click steps to the next value,
// which applies at once and is saved (the device settings). The panel's buttons call the
// handlers by name, with the row's name as the argument of "NextValueFunc".

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {
class Text;
}

class ExtraSettingsPanel : public platform::Component {
public:
    /// The rows, by the name their button passes.
    static constexpr std::array<std::string_view, 10> kRows = {
        "WindowSize",  "Fullscreen", "FrameCap",  "Vsync",      "Graphics",
        "FieldOfView", "Crosshair",  "CentreDot", "LeftHanded", "InvertY",
    };
    /// The sizes the window offers, widths and heights.
    static constexpr std::array<std::array<int, 2>, 5> kWindowSizes = {
        {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
    static constexpr std::array<int, 6> kFrameCaps = {0, 30, 60, 90, 120, 144};
    static constexpr float kFieldOfViewStep = 5.0f;

    platform::Ref<platform::GameObject> Panel;
    /// The text on each row's button, by row.
    std::map<std::string, platform::Ref<platform::Text>, std::less<>> ValueTexts;

    const platform::HandlerTable* handlers() const override;

    void OpenFunc();
    void BackFunc();
    void NextValueFunc(const std::string& row);
    void DefaultsFunc();

    /// What the row's button says now ("1280 x 720", "ON", "70", "HIGH", "NONE", "GREEN").
    std::string valueText(std::string_view row) const;

protected:
    void update() override;

private:
    void refresh();

    std::uint64_t shownRevision_ = 0;
};
