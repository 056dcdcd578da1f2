/*
 * Joins and leaves the UiSystem's list as the component is enabled and disabled, doing nothing
 * without that service.
 */
#include "platform/ui/UiElement.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void UiElement::onEnable() {
    if (UiSystem* ui = engine().service<UiSystem>()) ui->attach(*this);
}

void UiElement::onDisable() {
    if (UiSystem* ui = engine().service<UiSystem>()) ui->detach(*this);
}

} // namespace platform
