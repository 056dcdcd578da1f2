/*
 * Sends a click to `onClick` under the game object's name.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace platform {

void Button::click() {
    onClick.invoke(gameObject().name());
}

} // namespace platform
