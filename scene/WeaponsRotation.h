#pragma once
// The store's turntable: the weapon model it sits on turns about the world's vertical axis at a
// steady 20 degrees a second of game time, so it stands still while time is stopped. `Buy` marks
// the weapon as owned for the store; the turntable itself never reads it.

#include "platform/core/Component.h"

class WeaponsRotation : public platform::Component {
public:
    /// The weapon on this model is owned (set by the store, never cleared while the menu runs).
    bool Buy = false;

    static constexpr float kDegreesPerSecond = 20.0f;

protected:
    void update() override;
};
