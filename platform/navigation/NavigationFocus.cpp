/*
 * Lends its object to the NavigationWorld as detail focus while enabled; on disabling, the focus
 * is cleared only if it is still this object.
 */
#include "platform/navigation/NavigationFocus.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

void NavigationFocus::onEnable() {
    if (NavigationWorld* world = engine().service<NavigationWorld>()) world->setDetailFocus(&gameObject());
}

void NavigationFocus::onDisable() {
    NavigationWorld* world = engine().service<NavigationWorld>();
    if (world && world->detailFocus() == &gameObject()) world->setDetailFocus(nullptr);
}

} // namespace platform
