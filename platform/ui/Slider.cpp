/*
 * Holds a slider's value inside a range that can change at any time. Presses and drags become a
 * fraction of the placed width, pass through setNormalizedValue and end in setValue, which stores
 * the constrained number and raises the event only when the visible value differs.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::constrain(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = math::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

bool Slider::accept(float value) const {
    if (!std::isnan(value)) return true;
    log::warning("Slider \"" + gameObject().name() + "\": value NaN ignored");
    return false;
}

void Slider::setValue(float value) {
    if (!accept(value)) return;
    // Both readings are constrained: in a 0..1 range, setting 5 while at 1 stays 1 and raises
    // nothing.
    const float before = this->value();
    value_ = constrain(value);
    const float after = this->value();
    if (after != before) onValueChanged.invoke(gameObject().name(), after);
}

void Slider::setValueWithoutNotify(float value) {
    if (accept(value)) value_ = constrain(value);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return math::inverseLerp(minValue, maxValue, value());
}

void Slider::setNormalizedValue(float fraction) {
    if (!accept(fraction)) return;
    // Runs from minValue even when it is the larger: a range of 10 to 0 at fraction 0.25 gives
    // 7.5.
    setValue(std::lerp(minValue, maxValue, math::clamp01(fraction)));
}

void Slider::followPointer(Vector2 point, const Rect& placed) {
    if (!interactable || placed.width == 0.0f) return;
    setNormalizedValue((point.x - placed.xMin()) / std::fabs(placed.width));
}

void Slider::pointerPressed(Vector2 point, const Rect& placed) {
    Selectable::pointerPressed(point, placed);
    followPointer(point, placed);
}

void Slider::pointerDragged(Vector2 point, const Rect& placed) {
    followPointer(point, placed);
}

} // namespace platform
