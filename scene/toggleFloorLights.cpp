/*
 * Once the player's tag matches, each object is switched on its own, so either may be unset.
 */
#include "scene/toggleFloorLights.h"

#include "platform/physics/Collider.h"

void toggleFloorLights::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    if (floorToActivate) floorToActivate->setActive(true);
    if (floorToDeactivate) floorToDeactivate->setActive(false);
}
