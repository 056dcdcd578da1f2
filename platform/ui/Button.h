#pragma once
/// A button: a press released inside it calls `onClick` (the panel handlers "PlayFunc",
/// "PauseFunc" with their string or int arguments). A press that slides off before it is
/// released does nothing, like on every phone.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public Selectable {
public:
    UiEvent onClick;

    /// Calls onClick now, as a click would; whether it may be clicked is the caller's test
    /// (UiSystem::click checks it is shown, enabled and interactable).
    void click();

protected:
    void clicked() override { click(); }
};

} // namespace platform
