#include "platform/navigation/NavMeshGeometry.h"

#include <cmath>

namespace platform {

namespace {
// A box whose up axis leans less than this (cosine of about 2.5 degrees) still stands upright.
constexpr float kUprightCosine = 0.999f;
// Triangles flatter than this normal part along y count as vertical and keep their winding.
constexpr float kVerticalNormalY = 1e-6f;
} // namespace

void NavMeshGeometry::addVertexTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int first = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(first);
    indices.push_back(first + 1);
    indices.push_back(first + 2);
}

void NavMeshGeometry::addFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    const Vector3 normal = Vector3::cross(b - a, c - a);
    if (Vector3::dot(normal, outward) < 0.0f)
        addVertexTriangle(a, c, b);
    else
        addVertexTriangle(a, b, c);
}

void NavMeshGeometry::addTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 normal = Vector3::cross(b - a, c - a);
    if (std::fabs(normal.y) <= kVerticalNormalY * normal.magnitude())
        addVertexTriangle(a, b, c);
    else
        addFacing(a, b, c, Vector3::up());
}

void NavMeshGeometry::addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void NavMeshGeometry::addBox(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    rotation = rotation.normalized();
    const Vector3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    const Vector3 axes[3] = {rotation * Vector3::right() * half.x, rotation * Vector3::up() * half.y,
                             rotation * Vector3::forward() * half.z};

    // Each face: its outward axis and the two axes spanning it; corners go round the face.
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 u = axes[(axis + 1) % 3];
        const Vector3 v = axes[(axis + 2) % 3];
        for (const float side : {1.0f, -1.0f}) {
            const Vector3 outward = axes[axis] * side;
            const Vector3 faceCenter = center + outward;
            const Vector3 c0 = faceCenter - u - v;
            const Vector3 c1 = faceCenter + u - v;
            const Vector3 c2 = faceCenter + u + v;
            const Vector3 c3 = faceCenter - u + v;
            addFacing(c0, c1, c2, outward);
            addFacing(c0, c2, c3, outward);
        }
    }

    // The inside is an upright column when one of the box's axes stands vertical, whichever.
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 vertical = axes[axis];
        const float length = vertical.magnitude();
        if (length <= 0.0f || std::fabs(vertical.y) < kUprightCosine * length) continue;
        const Vector3 u = axes[(axis + 1) % 3];
        const Vector3 v = axes[(axis + 2) % 3];
        SolidColumn solid;
        solid.outline = {Vector2{center.x - u.x - v.x, center.z - u.z - v.z},
                         Vector2{center.x + u.x - v.x, center.z + u.z - v.z},
                         Vector2{center.x + u.x + v.x, center.z + u.z + v.z},
                         Vector2{center.x - u.x + v.x, center.z - u.z + v.z}};
        solid.bottom = center.y - length;
        solid.top = center.y + length;
        solids.push_back(solid);
        return;
    }
}

void NavMeshGeometry::append(const NavMeshGeometry& other) {
    const int offset = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    // An index outside `other` stays invalid here too, so the bake refuses it instead of the
    // sum wrapping round into some valid vertex.
    const int otherCount = static_cast<int>(other.vertices.size());
    for (const int index : other.indices)
        indices.push_back(index >= 0 && index < otherCount ? index + offset : -1);
    solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

void NavMeshGeometry::clear() {
    vertices.clear();
    indices.clear();
    solids.clear();
}

} // namespace platform
