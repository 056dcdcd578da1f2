/*
 * Computes one smoothing step of an axis: a nonzero raw value selects sensitivity as the rate,
 * zero selects gravity.
 */
#include "platform/input/AxisResponse.h"

#include "platform/core/MathUtil.h"

#include <cmath>

namespace platform {

float AxisResponse::step(float current, float raw, float seconds) const {
    // Negated so that NaN lands here too.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    float rate = gravity;
    if (raw != 0.0f) {
        if (snap && current * raw < 0.0f) current = 0.0f;
        rate = sensitivity;
    }
    if (std::isinf(rate) && rate > 0.0f) return raw;
    if (!(rate > 0.0f)) return current;
    return math::moveTowards(current, raw, rate * seconds);
}

} // namespace platform
