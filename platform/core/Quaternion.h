#pragma once
/// Rotations as unit quaternions, in the world's Y-up, +Z-forward, +X-right (left-handed) frame.
///
/// A positive angle about an axis turns clockwise as seen looking along the axis from its tip
/// towards the origin:
///   angleAxis(90, up) * forward == right        (yaw to the right)
///   angleAxis(90, right) * forward == down      (pitch nose down)
///   angleAxis(90, forward) * up == left         (roll to the left)
/// Euler angles are degrees, x = pitch, y = yaw, z = roll, applied roll first, then pitch, then
/// yaw: euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
///
/// `a * b` applies b first, then a; `q * v` rotates v. A default-constructed Quaternion is the
/// identity. Operations that need a rotation treat their inputs as unit quaternions unless noted.

#include "platform/core/Vector.h"

namespace platform {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Turn of `degrees` about `axis` (any length); identity when the axis is zero.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    /// Pitch about X, yaw about Y, roll about Z, in degrees (any value, negatives and past 360).
    static Quaternion euler(float pitch, float yaw, float roll);
    static Quaternion fromEuler(Vector3 degrees);
    /// The Euler angles of this rotation, each in [0, 360). Pitch lies in [0, 90] or [270, 360).
    /// Looking straight up or down (gimbal lock) the roll reads 0 and the yaw carries the whole
    /// turn about the vertical; never NaN. Non-unit quaternions are normalised first.
    Vector3 toEuler() const;

    /// Hamilton product: the rotation b followed by the rotation a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// `v` rotated by the unit quaternion q.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::cross(u, t);
    }
    /// Exact component equality; q and -q are the same rotation but compare unequal.
    constexpr bool operator==(const Quaternion&) const = default;

    /// The undoing rotation (the conjugate for unit quaternions); identity for the zero quaternion.
    Quaternion inverse() const;
    /// Unit length; the zero quaternion gives the identity.
    Quaternion normalized() const;

    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle of the turn from a to b in degrees, in [0, 180].
    static float angle(Quaternion a, Quaternion b);
    /// Spherical interpolation along the shorter way round; t clamped to [0, 1]. Returns exactly
    /// a (normalised) at t <= 0 and b (normalised) at t >= 1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    /// The rotation whose +Z points along `forward` and whose +Y lies in the plane of forward and
    /// `up`, on up's side. Identity when forward is zero. When up is zero or parallel to forward
    /// it is the shortest turn from +Z to forward (e.g. looking straight up, the top of the view
    /// faces back).
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// Shortest turn taking direction `from` onto direction `to`; identity if either is zero.
    /// Opposite directions turn half way round about an axis kept as close to up as possible
    /// (forward to back is a yaw).
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    /// `from` turned towards `to` by at most maxDegrees, never past it. A negative maxDegrees turns
    /// away, at most to the opposite orientation.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

} // namespace platform
