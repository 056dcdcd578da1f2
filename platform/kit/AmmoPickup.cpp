#include "platform/kit/AmmoPickup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

bool AmmoPickup::giveTo(PlayerCharacter& /*player*/, GameObject& /*playerObject*/) {
    log::warning("Pickup '" + gameObject().name() + "': the weapon inventory is not reachable yet");
    return false;
}

} // namespace platform
