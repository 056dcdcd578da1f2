/*
 * Turns one finger's drag into a knob position and an axis pair. The overlay calls engage, then
 * follow for each move, then disengage; the value stays until the next of these calls, so a finger
 * at rest keeps its deflection.
 */
#include "platform/input/TouchStick.h"

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kLargestDeadZone = 0.99f;
}

Vector2 TouchStick::deflection(Vector2 origin, Vector2 finger, float radiusPixels, float deadZone) {
    if (!(radiusPixels > 0.0f) || !std::isfinite(radiusPixels)) return {};
    // Screen y grows downwards; a stick pushed up reads positive.
    Vector2 reading{(finger.x - origin.x) / radiusPixels, (origin.y - finger.y) / radiusPixels};
    float length = reading.magnitude();
    if (!std::isfinite(length)) return {};
    if (length > 1.0f) {
        reading = reading / length;
        length = 1.0f;
    }
    const float zone = std::isnan(deadZone) ? 0.0f : math::clamp(deadZone, 0.0f, kLargestDeadZone);
    if (zone > 0.0f) {
        if (length < zone) return {};
        // Rescales the length from zone..1 to 0..1 and keeps the direction: with a zone of 0.2, a
        // length of 0.6 becomes 0.4 / 0.8 = 0.5. The early return above also keeps length from
        // being 0 in this division.
        reading = reading * ((length - zone) / (1.0f - zone) / length);
    }
    return reading;
}

void TouchStick::engage(Vector2 point) {
    engaged_ = true;
    origin_ = point;
    knob_ = point;
    value_ = {};
}

void TouchStick::follow(Vector2 point, float radiusPixels) {
    if (!engaged_) return;
    Vector2 offset = point - origin_;
    const float length = offset.magnitude();
    if (length > radiusPixels && length > 0.0f) offset = offset * (radiusPixels / length);
    knob_ = origin_ + offset;
    // Uses the finger's own point, not the limited knob; deflection applies its own limit.
    value_ = deflection(origin_, point, radiusPixels, deadZone);
}

void TouchStick::disengage() {
    engaged_ = false;
    knob_ = origin_;
    value_ = {};
}

void TouchStick::onEnable() {
    if (TouchControls* controls = engine().service<TouchControls>()) controls->overlay().attach(*this);
}

void TouchStick::onDisable() {
    if (TouchControls* controls = engine().service<TouchControls>()) controls->overlay().detach(*this);
}

} // namespace platform
