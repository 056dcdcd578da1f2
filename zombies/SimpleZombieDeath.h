#pragma once
// The death of the simpler zombie kinds, the eater and the walker, which have none of their own:
// once their damage receiver reads no hit points left they stop where they stand, stop striking,
// let shots pass and show their fall; the kit's corpse remover takes the body away later.

#include "platform/core/Component.h"

class SimpleZombieDeath : public platform::Component {
public:
    /// The value the zombie's animation state machine shows a dead zombie by.
    static constexpr int kDeadAnimation = 6;

    bool dead() const { return dead_; }

protected:
    void update() override;

private:
    void Fall();

    bool dead_ = false;
};
