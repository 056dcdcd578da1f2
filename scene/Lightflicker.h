#pragma once
// A light that flickers like a failing tube: its intensity follows a row of smooth noise through
// time, between the lowest and highest intensity. Each light picks its own row at start, so lights
// side by side do not flicker in step.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

namespace platform {
class Light;
}

class Lightflicker : public platform::Component {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    /// The light on the same object; looked up again every frame.
    platform::Ref<platform::Light> mylight;
    /// The noise row this light flickers along, 0..6.
    float randomintensity = 0.0f;

protected:
    void start() override;
    void update() override;
};
