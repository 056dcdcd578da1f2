/*
 * Builds, multiplies and inverts 4x4 matrices stored column by column. Points are column vectors,
 * so in a product the right-hand matrix acts first, and a matrix's translation sits in m[12] to
 * m[14]. `trs` carries an object's points outwards, `view` brings them into the camera's space,
 * and `perspective` then leaves the distance ahead in w, which `transformPoint` divides by.
 */
#include "platform/render/RenderMath.h"

#include <cmath>
#include <numbers>

namespace platform::render {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.at(row, k) * b.at(k, column);
            out.at(row, column) = sum;
        }
    return out;
}

Mat4 Mat4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each of the first three columns is one of the object's own axes after rotation, stretched by
    // that axis's scale. Scale thus acts before rotation, along the object's axes and not the
    // parent's.
    const Vector3 x = rotation * Vector3::right() * scale.x;
    const Vector3 y = rotation * Vector3::up() * scale.y;
    const Vector3 z = rotation * Vector3::forward() * scale.z;
    Mat4 out;
    out.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return out;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 rather than 180 halves the angle while turning it into radians: 60 degrees
    // gives tan 30 = 0.577, so f is about 1.732.
    const float f = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 out;
    out.m.fill(0.0f);
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // After the division by w, depth runs from -1 at the near plane to 1 at the far one. With near
    // 1 and far 3 the two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 -
    // 3) / 3 = 1.
    out.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    out.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    out.at(3, 2) = 1.0f;
    return out;
}

Mat4 Mat4::view(Vector3 position, Quaternion rotation) {
    const Quaternion back = rotation.inverse();
    const Vector3 x = back * Vector3::right();
    const Vector3 y = back * Vector3::up();
    const Vector3 z = back * Vector3::forward();
    // The move is undone before the turn, so the negated position must itself be turned back. An
    // unrotated camera at (0, 0, -5) gives t = (0, 0, 5): the world's origin lies 5 ahead.
    const Vector3 t = back * -position;
    Mat4 out;
    out.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return out;
}

Vector3 Mat4::transformPoint(Vector3 p) const {
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A w of almost zero has no finite projection, so the point is returned undivided instead of
    // as infinities.
    const float inv = std::fabs(w) > 1e-12f ? 1.0f / w : 1.0f;
    return {(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3)) * inv,
            (at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3)) * inv,
            (at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)) * inv};
}

Vector3 Mat4::axisScales() const {
    const auto length = [&](int c) {
        // Lengths have no sign, so a mirrored axis of scale -2 comes back as 2.
        return std::sqrt(at(0, c) * at(0, c) + at(1, c) * at(1, c) + at(2, c) * at(2, c));
    };
    return {length(0), length(1), length(2)};
}

Mat4 Mat4::inverse() const {
    // Cofactors, as in any linear algebra text.
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column times its cofactors, already worked out in inv, gives the determinant
    // without a separate expansion.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The threshold is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has
    // determinant 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) return identity();
    Mat4 out;
    for (std::size_t i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return out;
}

} // namespace platform::render
