#pragma once
/// Removes a dead zombie's body `bodyStayTime` seconds of game time after its damage receiver's
/// hit points first read 0 or less. Switched off (disabled), it does nothing and its clock
/// stands still; the game switches it off where its own zombie controllers remove the bodies.

#include "platform/core/Component.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/SeamRef.h"

namespace platform {

class CorpseRemover : public Component {
public:
    float bodyStayTime = 15.0f;
    /// The zombie's receiver; when empty (or pointing outside this zombie), the one on this
    /// object or its parents.
    SeamRef<NpcDamageReceiver> damageReceiver;

    /// Seconds the body has lain while this remover was on.
    float deadFor() const { return deadFor_; }

protected:
    void update() override;

private:
    float deadFor_ = 0.0f;
    bool dead_ = false;
    bool warnedNoReceiver_ = false;
};

} // namespace platform
