#pragma once
/// A crate or any prop that breaks when shot: hits wear its hit points down, and at 0 it breaks
/// once: copies of its debris objects are left where it stood (each removed `debrisLifetime`
/// later) and the prop is removed.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/DamageableProp.h"

#include <vector>

namespace platform {

class GameObject;

class BreakableProp : public Component, public DamageableProp {
public:
    float hitPoints = 20.0f;
    /// Pieces left behind (planks, splinters); optional. Each is copied at the prop's pose.
    std::vector<Ref<GameObject>> debris;
    /// Seconds of game time the pieces stay; 0 keeps them.
    float debrisLifetime = 10.0f;

    /// Damage that is not a number is refused with a warning; a broken prop takes none.
    void ApplyDamage(float damage) override;
    bool broken() const { return broken_; }

private:
    void Break();

    bool broken_ = false;
};

} // namespace platform
