#include "platform/kit/HealthPickup.h"

#include "platform/kit/PlayerCharacter.h"

namespace platform {

bool HealthPickup::giveTo(PlayerCharacter& player, GameObject& /*playerObject*/) {
    bool gave = false;
    if (healthToAdd > 0.0f) {
        player.HealPlayer(healthToAdd, false);
        gave = true;
    }
    // Hunger and thirst count up towards starving; food and drink take them down.
    if (hungerToRemove > 0.0f) {
        player.UpdateHunger(-hungerToRemove);
        gave = true;
    }
    if (thirstToRemove > 0.0f) {
        player.UpdateThirst(-thirstToRemove);
        gave = true;
    }
    return gave;
}

} // namespace platform
