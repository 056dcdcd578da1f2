#pragma once
/// An on-screen touch button: while a finger (or the mouse) that went down inside `rect` stays
/// down, the named control is held. The finger may slide off and the button stays held until it
/// lifts, so a thumb resting on the fire button keeps firing. Hiding its object (the fire button
/// while automatic firing is on) or disabling the component lets go of it at once.
///
/// The picture is a separate Image on the same object, which should set `raycastTarget = false`
/// so the UI does not swallow the touch. The rectangle is laid out like every widget (UiRect, in
/// the UI's reference resolution).

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace platform {

class TouchButton : public Component {
public:
    TouchButton() = default;
    TouchButton(const TouchButton& other) : Component(other), control(other.control), rect(other.rect) {}

    std::string control = "Fire";
    /// Default: a 160 px round-ish pad above the bottom-right corner.
    UiRect rect = UiRect::anchored({1, 1}, {-60, -60}, {160, 160}, {1, 1});

    /// Held by at least one finger now (drawn pressed).
    bool isHeld() const { return fingers_ > 0; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class TouchOverlay;

    int fingers_ = 0;
    bool pressedSincePoll_ = false;
};

} // namespace platform
