/*
 * Enables the referenced collider on each entry, whoever enters; unset, nothing happens.
 */
#include "scene/EdgeClimbTriggerActivate.h"

#include "platform/physics/BoxCollider.h"

void EdgeClimbTriggerActivate::onTriggerEnter(platform::Collider& /*other*/) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}
