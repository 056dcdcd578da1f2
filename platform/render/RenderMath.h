#pragma once
/// The few matrices the drawing layer needs, column-major as OpenGL takes them.
///
/// The scene's space is left-handed like the engine's transforms (x right, y up, z forward):
/// `perspective` maps it straight to clip space (w = the distance ahead), so no axis is flipped
/// and triangles that face the viewer turn clockwise on the screen.
///
/// Limits: no SIMD; sized for a few thousand matrices a frame.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

#include <array>

namespace platform::render {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    /// Translation, then rotation, then scale: a transform's local matrix.
    static Mat4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Vertical field of view in degrees; `aspect` is width over height.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// The view of a camera at `position` turned by `rotation` (no scale).
    static Mat4 view(Vector3 position, Quaternion rotation);
    /// The general inverse; a singular matrix gives the identity.
    Mat4 inverse() const;

    float& at(int row, int column) { return m[index(row, column)]; }
    float at(int row, int column) const { return m[index(row, column)]; }
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row);
    }
    Vector3 transformPoint(Vector3 point) const;
    /// Length of each of the first three columns: the scale the matrix carries per axis.
    Vector3 axisScales() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

} // namespace platform::render
