/*
 * Waits for a zombie's hit points to run out, then adds up game time and destroys the object. Each
 * update asks receiver for the zombie, which keeps its answer and searches again only when that
 * may be out of date.
 */
#include "platform/kit/CorpseRemover.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

const NpcDamageReceiver* CorpseRemover::receiver() {
    NpcDamageReceiver* named = damageReceiver.get();
    // A failed search is not repeated while the hierarchy version stands, which spares a lookup
    // every frame.
    const bool stale = !lookedFor_ || named != receiverFor_ ||
                       (receiver_ ? false : missingSince_ != engine().hierarchyVersion());
    if (stale) {
        receiver_ = ownOrParent(gameObject(), named);
        receiverFor_ = named;
        missingSince_ = engine().hierarchyVersion();
        lookedFor_ = true;
    }
    return receiver_.get();
}

void CorpseRemover::update() {
    const NpcDamageReceiver* zombie = receiver();
    if (!zombie) {
        // Without a receiver update comes here every frame, so the warning is given once.
        if (!warnedNoReceiver_)
            log::warning("CorpseRemover on '" + gameObject().name() +
                         "' finds no damage receiver; it removes nothing");
        warnedNoReceiver_ = true;
        return;
    }
    if (!dead_) {
        if (zombie->npcHitPoints() > 0.0f) return;
        dead_ = true; // the frame of death counts from here; a dead zombie does not come back
        return;
    }
    deadFor_ += engine().time().deltaTime();
    if (deadFor_ >= bodyStayTime) engine().destroy(gameObject());
}

} // namespace platform
