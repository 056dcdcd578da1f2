/*
 * Turns a use message into at most one giving: PickUpItem finds the player, giveTo in the derived
 * class decides whether something is taken, and only then come the effect and the removal. A
 * refusal leaves the pickup ready for another try.
 */
#include "platform/kit/KitPickup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/PropEffects.h"

namespace platform {

const HandlerTable* KitPickup::handlers() const {
    static const auto table = HandlerTable::of<KitPickup>({
        {"PickUpItem", &KitPickup::PickUpItem},
    });
    return &table;
}

void KitPickup::PickUpItem(GameObject* user) {
    if (used_) return;
    if (!user) {
        log::warning("Pickup '" + gameObject().name() + "' was used by no one; nothing is given");
        return;
    }
    // The search climbs, so a child of the player will do; giveTo still receives the object that
    // was passed.
    PlayerCharacter* player = user->getComponentInParent<PlayerCharacter>();
    if (!player) {
        log::warning("Pickup '" + gameObject().name() + "' was used by '" + user->name() +
                     "', which is not the player; nothing is given");
        return;
    }
    if (!giveTo(*player, *user)) return;
    propEffects::leaveCopy(engine(), pickupEffect.get(), transform().position(), transform().rotation());
    if (removeOnUse) {
        used_ = true;
        engine().destroy(gameObject());
    }
}

} // namespace platform
