#include "platform/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToRadians = kPi / 180.0;
constexpr double kToDegrees = 180.0 / kPi;

// The work is done in double: float quaternions are exact in it, and the inverse trigonometry
// near gimbal lock and near-opposite directions then stays accurate to float precision.
struct Vec {
    double x = 0, y = 0, z = 0;
};
struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

Vec toVec(Vector3 v) {
    return {v.x, v.y, v.z};
}
Quat toQuat(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion toFloat(Quat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Vec v) {
    return std::sqrt(dot(v, v));
}
Vec scaled(Vec v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}
Vec minus(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double length(Quat q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}
Quat scaled(Quat q, double s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}
Quat multiply(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Quat conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// Unit quaternion, or the identity for a zero one.
Quat unit(Quat q) {
    const double n = length(q);
    return n == 0.0 ? Quat{} : scaled(q, 1.0 / n);
}

Quat aboutAxis(double radians, Vec unitAxis) {
    const double s = std::sin(radians * 0.5);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5)};
}

// Angle in degrees wrapped into [0, 360), never -0 and never 360 after the cast to float.
float wrapDegrees(double radians) {
    double degrees = std::fmod(radians * kToDegrees, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    float wrapped = static_cast<float>(degrees);
    if (wrapped >= 360.0f || wrapped == 0.0f) wrapped = 0.0f;
    return wrapped;
}

// Rotation with the given orthonormal basis as its images of right, up and forward.
Quat fromBasis(Vec r, Vec u, Vec f) {
    // Matrix element m<row><column>; the columns are r, u, f.
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    Quat q;
    // Divide by the largest of the four candidates so the square root never nears zero.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return unit(q);
}

Quat fromTo(Vec from, Vec to) {
    const double fromLength = length(from), toLength = length(to);
    if (fromLength == 0.0 || toLength == 0.0) return {};
    const Vec a = scaled(from, 1.0 / fromLength), b = scaled(to, 1.0 / toLength);
    // (a x b, 1 + a.b) is the half-angle rotation scaled by 2 cos(angle / 2); its length only
    // vanishes for opposite directions, where any perpendicular axis will do.
    const Vec axis = cross(a, b);
    const Quat q{axis.x, axis.y, axis.z, 1.0 + dot(a, b)};
    if (length(q) > 1e-9) return unit(q);

    Vec perpendicular = minus(Vec{0, 1, 0}, scaled(a, a.y));
    if (length(perpendicular) < 1e-6) perpendicular = minus(Vec{1, 0, 0}, scaled(a, a.x));
    perpendicular = scaled(perpendicular, 1.0 / length(perpendicular));
    return {perpendicular.x, perpendicular.y, perpendicular.z, 0.0};
}

// Slerp for any t, along the shorter way round.
Quat slerpUnclamped(Quat a, Quat b, double t) {
    a = unit(a);
    b = unit(b);
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0) b = scaled(b, -1.0);
    const Quat difference{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    const Quat sum{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    // Arc between a and b on the unit sphere, accurate even when they nearly coincide.
    const double theta = 2.0 * std::atan2(length(difference), length(sum));
    const double sinTheta = std::sin(theta);
    double wa = 1.0 - t, wb = t;
    if (sinTheta > 1e-12) {
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return unit({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

} // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vec v = toVec(axis);
    const double n = length(v);
    if (n == 0.0) return identity();
    return toFloat(aboutAxis(degrees * kToRadians, scaled(v, 1.0 / n)));
}

Quaternion Quaternion::euler(float pitch, float yaw, float roll) {
    const Quat qYaw = aboutAxis(yaw * kToRadians, {0, 1, 0});
    const Quat qPitch = aboutAxis(pitch * kToRadians, {1, 0, 0});
    const Quat qRoll = aboutAxis(roll * kToRadians, {0, 0, 1});
    return toFloat(multiply(qYaw, multiply(qPitch, qRoll)));
}

Quaternion Quaternion::fromEuler(Vector3 degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

Vector3 Quaternion::toEuler() const {
    const Quat q = unit(toQuat(*this));
    // Images of forward and right, and the vertical part of the image of up. With
    // R = yaw * pitch * roll: forward' = (cos p sin y, -sin p, cos p cos y),
    // right'.y = sin r cos p, up'.y = cos r cos p.
    const double fx = 2.0 * (q.x * q.z + q.w * q.y);
    const double fy = 2.0 * (q.y * q.z - q.w * q.x);
    const double fz = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double rx = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double ry = 2.0 * (q.x * q.y + q.w * q.z);
    const double rz = 2.0 * (q.x * q.z - q.w * q.y);
    const double uy = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);

    const double horizontal = std::hypot(fx, fz); // cos(pitch)
    const double pitch = std::atan2(-fy, horizontal);
    double yaw = 0.0, roll = 0.0;
    if (horizontal > 1e-6) {
        yaw = std::atan2(fx, fz);
        roll = std::atan2(ry, uy);
    } else {
        // Straight up or down yaw and roll turn about the same line; give it all to yaw, read
        // from where right points (right' = (cos y, 0, -sin y) once roll is 0).
        yaw = std::atan2(-rz, rx);
    }
    return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quaternion Quaternion::inverse() const {
    const float n = dot(*this, *this);
    if (n == 0.0f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::normalized() const {
    return toFloat(unit(toQuat(*this)));
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The turn from a to b is conj(a) * b; its half angle is atan2(|vector part|, |w|), which
    // holds for non-unit inputs too since both parts scale alike.
    const Quat d = multiply(conjugate(toQuat(a)), toQuat(b));
    const double half = std::atan2(length(Vec{d.x, d.y, d.z}), std::fabs(d.w));
    return static_cast<float>(2.0 * half * kToDegrees);
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    if (t <= 0.0f) return a.normalized();
    if (t >= 1.0f) return b.normalized();
    return toFloat(slerpUnclamped(toQuat(a), toQuat(b), t));
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vec f0 = toVec(forward), u0 = toVec(up);
    const double forwardLength = length(f0);
    if (forwardLength == 0.0) return identity();
    const Vec f = scaled(f0, 1.0 / forwardLength);
    const double upLength = length(u0);
    Vec r = upLength == 0.0 ? Vec{} : cross(scaled(u0, 1.0 / upLength), f);
    const double rightLength = length(r);
    if (rightLength < 1e-6) return toFloat(fromTo({0, 0, 1}, f));
    r = scaled(r, 1.0 / rightLength);
    return toFloat(fromBasis(r, cross(f, r), f));
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    return toFloat(fromTo(toVec(from), toVec(to)));
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const double total = angle(from, to);
    if (total == 0.0) return to;
    double t = maxDegrees / total;
    if (t >= 1.0) return to;
    // Turning away stops at the orientation opposite to `to`.
    t = std::max(t, -(180.0 - total) / total);
    return toFloat(slerpUnclamped(toQuat(from), toQuat(to), t));
}

} // namespace platform
