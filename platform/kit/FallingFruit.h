#pragma once
/// Fruit hanging in a tree that falls when shot: hits wear its hit points down, and at 0 its
/// rigid body stops being kinematic and drops under gravity, loose from the tree. It falls
/// once; further hits do nothing.
///
/// Set-up: a kinematic Rigidbody on the fruit's object; a fruit without one gets a dynamic body
/// when it falls (with a warning).

#include "platform/core/Component.h"
#include "platform/kit/DamageableProp.h"

namespace platform {

class FallingFruit : public Component, public DamageableProp {
public:
    float hitPoints = 1.0f;

    /// Damage that is not a number is refused with a warning.
    void ApplyDamage(float damage) override;
    bool fallen() const { return fallen_; }

private:
    void Fall();

    bool fallen_ = false;
};

} // namespace platform
