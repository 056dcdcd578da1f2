#pragma once
/// Scalar helpers shared by the engine and the game: clamping, interpolation, angles in degrees,
/// critically damped smoothing and the rounding used for numbers shown to the player.
///
/// Angles are in degrees everywhere in this header. Functions that take an angle accept any value
/// (negative, past 360) and treat it modulo 360.

namespace platform::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// `value` limited to [min, max]. When min > max the result is min (no undefined behaviour).
constexpr float clamp(float value, float min, float max) {
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}
constexpr int clamp(int value, int min, int max) {
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}
constexpr float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

/// Interpolates from a (t = 0) to b (t = 1); t is clamped to [0, 1], so the result never leaves
/// the segment. The ends are exact: lerp(a, b, 1) == b.
float lerp(float a, float b, float t);

/// Where `value` lies between a and b as a fraction clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

/// Floating modulo that is never negative: the result lies in [0, length). `length` must be
/// positive; any other length gives 0.
float repeat(float t, float length);

/// Shortest signed turn from angle `current` to angle `target`, in (-180, 180]. Half a turn
/// either way reads as +180.
float deltaAngle(float current, float target);

/// Interpolates between two angles along the shorter arc; t is clamped to [0, 1]. The result is
/// a + t * deltaAngle(a, b), not wrapped into [0, 360).
float lerpAngle(float a, float b, float t);

/// `current` moved towards `target` by at most `maxDelta`, never past it. A negative maxDelta
/// moves away from the target.
float moveTowards(float current, float target, float maxDelta);

/// Like moveTowards along the shorter arc between two angles. When the target is within reach the
/// result is `target` as given; otherwise current +/- maxDelta (not wrapped).
float moveTowardsAngle(float current, float target, float maxDelta);

/// Critically damped approach of `current` to `target` over roughly `smoothTime` seconds, for a
/// frame of `step` seconds, with no speed limit. `velocity` is the caller's state between frames.
/// A step that would pass the target lands on it and stops (velocity 0). smoothTime <= 0 is
/// treated as 0.0001 s.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float step);

/// smoothDamp for angles: heads for the target along the shorter arc, so 350 -> 10 turns 20
/// degrees through 360. The result stays on current's side of the wrap (e.g. 365, not 5).
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float step);

/// The nearest whole number, halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2,
/// -1.5 -> -2). Rounds exactly the value it is given: a float that reads 2.5000000372 rounds up.
/// Values beyond the int range saturate; NaN gives 0.
int roundHalfToEven(double value);

} // namespace platform::math
