/*
 * Changes the switch, storing the new state before handlers are told of it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

namespace platform {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(gameObject().name(), on ? 1 : 0);
}

} // namespace platform
