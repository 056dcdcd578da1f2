#pragma once
/// A first-aid kit, a meal or a drink: heals the player by `healthToAdd` and eases hunger and
/// thirst by `hungerToRemove` and `thirstToRemove` (each only when above 0), through the player's
/// HealPlayer, UpdateHunger and UpdateThirst. Taken (and removed, with `removeOnUse`) whenever it
/// gives something; the player's own rules cap health, hunger and thirst and ignore a dead player.

#include "platform/kit/KitPickup.h"

#include <string>

namespace platform {

class HealthPickup : public KitPickup {
public:
    /// Crosshair texture while the use ray rests on it; empty shows the player's generic one.
    std::string healthPickupReticle;
    float healthToAdd = 25.0f;
    float hungerToRemove = 0.0f;
    float thirstToRemove = 0.0f;

protected:
    bool giveTo(PlayerCharacter& player, GameObject& playerObject) override;
};

} // namespace platform
