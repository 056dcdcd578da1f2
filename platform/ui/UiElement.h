#pragma once
/// The base of everything the UI draws (widgets and HUD elements): while it is enabled on an
/// active object it is listed by the engine's UiSystem, which draws, hit-tests and finds it.
/// Showing or hiding a panel (its object's active flag) or enabling or disabling the component
/// is all it takes to show or hide it.
///
/// Limits: an element made before the UiSystem was provided joins it when the UiSystem is built
/// (it scans the scene once) or on its next enable, whichever comes first.

#include "platform/core/Component.h"

#include <cstdint>

namespace platform {

class UiSystem;

class UiElement : public Component {
public:
    UiElement() = default;
    /// A copy (instantiate) joins the UI on its own.
    UiElement(const UiElement& other) : Component(other) {}

    /// When it first joined the UI; draws roots made earlier first.
    std::uint64_t uiSerial() const { return uiSerial_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class UiSystem;

    std::uint64_t uiSerial_ = 0;
    bool listed_ = false;
};

} // namespace platform
