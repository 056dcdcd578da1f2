/*
 * Computes lengths, angles, interpolation and bounded steps for both vector types through shared
 * helpers. Outside the interpolations, components are widened to double before they are subtracted
 * or multiplied, and results are narrowed to float at the end. The interpolations use std::lerp in
 * float, and lerp only clamps t before handing over to lerpUnclamped.
 */
#include "platform/core/Vector.h"

#include "platform/core/MathUtil.h"

#include <cmath>

namespace platform {
namespace {

double length(double x, double y, double z = 0.0) {
    // The largest float, about 3.4e38, squares to about 1.2e77, well inside the range of double;
    // in float the square would be infinite.
    return std::sqrt(x * x + y * y + z * z);
}

// The component a step lands on. Stepping towards the target it is held between start and end, so
// rounding cannot carry it past the end; a negative step (moving away) is left as computed.
float stepComponent(float start, float end, double delta, double fraction) {
    const float moved = static_cast<float>(start + delta * fraction);
    if (fraction < 0.0) return moved;
    return start <= end ? math::clamp(moved, start, end) : math::clamp(moved, end, start);
}

// Both arguments carry the product of the two vector lengths as a factor, which cancels in the
// ratio, so callers need not normalize first. A crossLength that is not negative keeps the result
// in [0, 180].
double angleDegrees(double crossLength, double dotProduct) {
    // atan2 keeps small angles accurate where acos of a dot product near 1 would not.
    return std::atan2(crossLength, dotProduct) * (180.0 / 3.14159265358979323846);
}

} // namespace

// --- Vector2 ---

float Vector2::magnitude() const {
    return static_cast<float>(length(x, y));
}

Vector2 Vector2::normalized() const {
    const double m = length(x, y);
    if (m == 0.0) return zero();
    return {static_cast<float>(x / m), static_cast<float>(y / m)};
}

float Vector2::distance(Vector2 a, Vector2 b) {
    return static_cast<float>(length(double(a.x) - b.x, double(a.y) - b.y));
}

float Vector2::angle(Vector2 from, Vector2 to) {
    // The sign of this cross product tells only which way the turn goes, and fabs drops it. From
    // (1, 0) to (0, -1) the cross is -1 and the dot 0, giving 90 degrees.
    const double cross = double(from.x) * to.y - double(from.y) * to.x;
    const double dot = double(from.x) * to.x + double(from.y) * to.y;
    return static_cast<float>(angleDegrees(std::fabs(cross), dot));
}

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
    return lerpUnclamped(a, b, math::clamp01(t));
}

Vector2 Vector2::lerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

Vector2 Vector2::moveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const double dx = double(target.x) - current.x, dy = double(target.y) - current.y;
    const double remaining = length(dx, dy);
    // The zero test matters for a negative maxDelta: the second test then fails even at the
    // target, and the division below would be by 0.
    if (remaining == 0.0 || remaining <= maxDelta) return target;
    const double fraction = maxDelta / remaining;
    return {stepComponent(current.x, target.x, dx, fraction),
            stepComponent(current.y, target.y, dy, fraction)};
}

// --- Vector3 ---

float Vector3::magnitude() const {
    return static_cast<float>(length(x, y, z));
}

Vector3 Vector3::normalized() const {
    const double m = length(x, y, z);
    if (m == 0.0) return zero();
    return {static_cast<float>(x / m), static_cast<float>(y / m), static_cast<float>(z / m)};
}

float Vector3::distance(Vector3 a, Vector3 b) {
    return static_cast<float>(length(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z));
}

float Vector3::angle(Vector3 from, Vector3 to) {
    const double cx = double(from.y) * to.z - double(from.z) * to.y;
    const double cy = double(from.z) * to.x - double(from.x) * to.z;
    const double cz = double(from.x) * to.y - double(from.y) * to.x;
    const double dot = double(from.x) * to.x + double(from.y) * to.y + double(from.z) * to.z;
    return static_cast<float>(angleDegrees(length(cx, cy, cz), dot));
}

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    return lerpUnclamped(a, b, math::clamp01(t));
}

Vector3 Vector3::lerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const double dx = double(target.x) - current.x, dy = double(target.y) - current.y,
                 dz = double(target.z) - current.z;
    const double remaining = length(dx, dy, dz);
    if (remaining == 0.0 || remaining <= maxDelta) return target;
    // From (0, 0, 0) to (2, 3, 6) the distance is 7, so maxDelta 3.5 gives fraction 0.5 and lands
    // on (1, 1.5, 3); maxDelta -7 gives -1 and lands on (-2, -3, -6).
    const double fraction = maxDelta / remaining;
    return {stepComponent(current.x, target.x, dx, fraction),
            stepComponent(current.y, target.y, dy, fraction),
            stepComponent(current.z, target.z, dz, fraction)};
}

} // namespace platform
