#pragma once
/// A level prop that takes damage by its own rules: breakable crates, explosive barrels, mines,
/// fruit that falls when shot.

namespace platform {

class DamageableProp {
public:
    virtual ~DamageableProp() = default;
    virtual void ApplyDamage(float damage) = 0;
};

} // namespace platform
