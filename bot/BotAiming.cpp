#include "bot/Bot.h"
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace bot {

using platform::Vector3;
namespace math = platform::math;

namespace {

// Below this the thumb rests: the view is where it should be.
constexpr float kRestDegrees = 0.05f;

float wrapDegrees(float degrees) {
    return math::repeat(degrees + 180.0f, 360.0f) - 180.0f;
}

} // namespace

Bot::Turn Bot::turnTowards(Vector3 point) const {
    const Vector3 to = point - sight().eye;
    const float yaw = std::atan2(to.x, to.z) * math::kRadToDeg;
    const float pitch = std::atan2(to.y, std::hypot(to.x, to.z)) * math::kRadToDeg;
    return {wrapDegrees(yaw - sight().yaw), pitch - sight().pitch};
}

void Bot::driftAim() {
    if (clock_ < nextDrift_) return;
    const platform::Vector2 wander = random_.insideUnitCircle();
    aimError_ = {wander.x * skill_.aimErrorDegrees, wander.y * skill_.aimErrorDegrees};
    nextDrift_ = clock_ + skill_.aimDriftSeconds;
}

void Bot::lookBy(Turn turn) {
    looked_ = true;
    const float sensitivity = std::max(sight().lookSensitivity, 0.01f);
    // The stick turns the view by its deflection squared times the sensitivity each frame: a
    // full push turns `sensitivity` degrees a frame.
    const auto deflection = [&](float degrees) {
        const float share = math::clamp(degrees * skill_.turnGain, -sensitivity, sensitivity);
        if (std::abs(share) < kRestDegrees) return 0.0f;
        return std::copysign(std::sqrt(std::abs(share) / sensitivity), share);
    };
    float x = deflection(turn.yaw);
    float y = deflection(turn.pitch);
    const float length = std::hypot(x, y);
    if (length <= 0.0f) return;
    if (length > 1.0f) {
        x /= length;
        y /= length;
    }
    // Past the stick's dead zone.
    const float pushed = std::min(length, 1.0f);
    const float zone = math::clamp(sight().stickDeadzone, 0.0f, 0.95f);
    const float scale = (zone + pushed * (1.0f - zone)) / pushed;
    hands_.setAxis("Joystick Look X", x * scale);
    hands_.setAxis("Joystick Look Y", y * scale);
}

void Bot::lookAt(Vector3 point) {
    lookBy(turnTowards(point));
}

float Bot::offTarget(Vector3 point) const {
    const Turn turn = turnTowards(point);
    return std::hypot(turn.yaw, turn.pitch);
}

} // namespace bot
