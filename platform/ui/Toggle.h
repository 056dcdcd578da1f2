#pragma once
/// An on/off switch (automatic firing). A click flips it. Setting it, by code or by the player,
/// calls `onValueChanged` when it changes (not when it is set to what it already is), with 1 or
/// 0 for bindings that pass the value; `setIsOnWithoutNotify` sets it quietly. The settings
/// screens set it by code from the saved setting and then call their handler themselves; the
/// extra call through the binding writes the same setting again and changes nothing.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Toggle : public Selectable {
public:
    UiEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

protected:
    void clicked() override { setIsOn(!isOn_); }

private:
    bool isOn_ = true;
};

} // namespace platform
