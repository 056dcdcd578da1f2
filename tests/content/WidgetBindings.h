#pragma once
// Checks that every widget of a scene does something when used: each button has a binding, and
// every binding names a target that is there and a handler that target's handler table has.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <vector>

namespace content::testing {

inline bool hasHandler(const platform::Component& component, const std::string& handler) {
    const platform::HandlerTable* table = component.handlers();
    return table && table->find(handler);
}

inline void checkEvent(const platform::GameObject& widget, const platform::UiEvent& event,
                       std::vector<std::string>& faults) {
    for (const platform::HandlerBinding& binding : event.bindings()) {
        const std::string where = "\"" + widget.name() + "\" -> " + binding.handler;
        if (const platform::Component* target = binding.component.get()) {
            if (!hasHandler(*target, binding.handler))
                faults.push_back(where + ": its target has no such handler");
            continue;
        }
        const platform::GameObject* object = binding.object.get();
        if (!object) {
            faults.push_back(where + ": its target is gone");
            continue;
        }
        bool found = false;
        for (const platform::Component* component : object->getComponents<platform::Component>())
            found = found || hasHandler(*component, binding.handler);
        if (!found) faults.push_back(where + ": no component of \"" + object->name() + "\" has it");
    }
}

/// Every fault found, one line each; empty when every widget is bound.
inline std::vector<std::string> brokenBindings(const platform::Engine& engine) {
    std::vector<std::string> faults;
    for (const platform::Button* button : engine.findObjectsOfType<platform::Button>(true)) {
        if (button->onClick.empty())
            faults.push_back("\"" + button->gameObject().name() + "\" calls nothing");
        checkEvent(button->gameObject(), button->onClick, faults);
    }
    for (const platform::Toggle* toggle : engine.findObjectsOfType<platform::Toggle>(true))
        checkEvent(toggle->gameObject(), toggle->onValueChanged, faults);
    for (const platform::Slider* slider : engine.findObjectsOfType<platform::Slider>(true))
        checkEvent(slider->gameObject(), slider->onValueChanged, faults);
    return faults;
}

} // namespace content::testing
