#include "platform/core/MathUtil.h"

#include <climits>
#include <cmath>

namespace platform::math {

float lerp(float a, float b, float t) {
    return std::lerp(a, b, clamp01(t));
}

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length); // exact, same sign as t
    if (r < 0.0f) r += length;
    // -1e-9 + 360 rounds to 360, which is the same place as 0 on the circle.
    if (r >= length) r = 0.0f;
    return r + 0.0f; // turns -0 into +0
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float step) {
    constexpr float kShortestTime = 0.0001f;
    if (!(smoothTime > kShortestTime)) smoothTime = kShortestTime;

    const float omega = 2.0f / smoothTime;
    const float x = omega * step;
    // Cheap stand-in for exp(-x), accurate for the step sizes frames have.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * step;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;

    // A long frame can carry the value past the target; land on it rather than oscillate back.
    const bool passed = (target > current && result > target) || (target < current && result < target);
    if (passed) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float step) {
    const float unwrappedTarget = current + deltaAngle(current, target);
    return smoothDamp(current, unwrappedTarget, velocity, smoothTime, step);
}

int roundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::floor(value);
    // Exact wherever it matters: near a half the fraction has as many bits as value itself.
    const double fraction = value - whole;
    double rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) rounded = whole + 1.0;
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

} // namespace platform::math
