#pragma once
/// Removes a dead zombie's body `bodyStayTime` seconds of game time after its damage receiver's
/// hit points first read 0 or less. Switched off (disabled), it does nothing and its clock
/// stands still; the game switches it off where its own zombie controllers remove the bodies.
///
/// The receiver is looked for once and kept: again only when `damageReceiver` is set anew, or
/// when the zombie's objects change (Engine::hierarchyVersion) while none was found, or when the
/// one found is removed.

#include "platform/core/Component.h"
#include "platform/kit/NpcDamageReceiver.h"
#include "platform/kit/SeamRef.h"

#include <cstdint>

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
    const NpcDamageReceiver* receiver();

    float deadFor_ = 0.0f;
    bool dead_ = false;
    SeamRef<NpcDamageReceiver> receiver_;
    NpcDamageReceiver* receiverFor_ = nullptr; // the field's value when receiver_ was found
    std::uint64_t missingSince_ = 0;           // the hierarchy version of a lookup that found none
    bool lookedFor_ = false;
    bool warnedNoReceiver_ = false;
};

} // namespace platform
