#pragma once
// The controls panel, over the settings panel (in the menu and in a level): a row for each of the
// player's controls that a key or mouse button drives, its button showing the input that drives
// it now. A click on the button waits for the next key or mouse button pressed and binds the
// control to it (Escape ends the wait and binds nothing); the control that had that input takes
// this one's old input. Bindings are saved at once (the device settings) and hold from the next
// frame. "STANDARD KEYS" gives every control back its standard keys.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {
class Text;
}

class ControlsPanel : public platform::Component {
public:
    static constexpr std::string_view kWaiting = "PRESS A KEY";

    platform::Ref<platform::GameObject> Panel;
    /// The text on each control's button, by control name.
    std::map<std::string, platform::Ref<platform::Text>, std::less<>> InputTexts;

    const platform::HandlerTable* handlers() const override;

    void OpenFunc();
    void BackFunc();
    void RebindFunc(const std::string& control);
    void StandardKeysFunc();

    /// What the control's button says now: its input's name, or kWaiting while it waits.
    std::string inputText(std::string_view control) const;

protected:
    void update() override;

private:
    void refresh();

    std::uint64_t shownRevision_ = 0;
    std::string shownAwaiting_;
};
