#pragma once
/// Float vectors of the engine. World space is Y up, +Z forward, +X right (left-handed), the
/// coordinates the level content is authored in. Both types are plain aggregates:
/// `Vector3{1, 2, 3}`, zero when default-constructed. Equality is exact; use approxEqual to compare
/// results of arithmetic. Angles are in degrees.

#include <cmath>

namespace platform {

struct Vector2 {
    float x = 0;
    float y = 0;

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 left() { return {-1, 0}; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return a -= b; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return v *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v *= s; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return v /= s; }
    constexpr bool operator==(const Vector2&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Computed in double, so neither tiny nor huge components underflow or overflow.
    float magnitude() const;
    /// Unit vector in the same direction; the zero vector stays zero.
    Vector2 normalized() const;

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b);
    /// Unsigned angle between the directions, in [0, 180]; 0 when either is zero.
    static float angle(Vector2 from, Vector2 to);
    /// t clamped to [0, 1]; exact at both ends.
    static Vector2 lerp(Vector2 a, Vector2 b, float t);
    static Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t);
    /// `current` moved straight towards `target` by at most maxDelta, never past it (no component
    /// crosses the target's). A negative maxDelta moves away.
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDelta);
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return v *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v *= s; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return v /= s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Computed in double, so neither tiny nor huge components underflow or overflow.
    float magnitude() const;
    /// Unit vector in the same direction; the zero vector stays zero.
    Vector3 normalized() const;

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// With Y up and Z forward: cross(up, forward) == right, cross(forward, right) == up.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b);
    /// Unsigned angle between the directions, in [0, 180]; 0 when either is zero.
    static float angle(Vector3 from, Vector3 to);
    /// t clamped to [0, 1]; exact at both ends.
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t);
    /// `current` moved straight towards `target` by at most maxDelta, never past it (no component
    /// crosses the target's). A negative maxDelta moves away.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
};

/// Component-wise comparison within an absolute tolerance.
inline bool approxEqual(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}
inline bool approxEqual(Vector2 a, Vector2 b, float eps) {
    return approxEqual(a.x, b.x, eps) && approxEqual(a.y, b.y, eps);
}
inline bool approxEqual(Vector3 a, Vector3 b, float eps) {
    return approxEqual(a.x, b.x, eps) && approxEqual(a.y, b.y, eps) && approxEqual(a.z, b.z, eps);
}

} // namespace platform
