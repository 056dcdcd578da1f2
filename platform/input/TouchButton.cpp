/*
 * Keeps a touch button on the overlay only while the component is enabled; without a TouchControls
 * service, both steps do nothing.
 */
#include "platform/input/TouchButton.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"

namespace platform {

void TouchButton::onEnable() {
    if (TouchControls* controls = engine().service<TouchControls>()) controls->overlay().attach(*this);
}

void TouchButton::onDisable() {
    if (TouchControls* controls = engine().service<TouchControls>()) controls->overlay().detach(*this);
}

} // namespace platform
