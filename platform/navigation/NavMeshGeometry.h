#pragma once
/// The static geometry a navmesh is baked from: triangles in world space (Y up), plus the solid
/// insides of boxes.
///
/// Winding decides what can be walked on: a triangle faces up, and is walkable when no steeper
/// than the bake's slope limit, only if (v1 - v0) x (v2 - v0) points to +y. A floor wound the
/// other way faces down and bakes to nothing. The helpers wind for you: `addTriangle` and
/// `addQuad` turn their triangles to face up, `addBox` turns every face outwards, so its top faces
/// up and its bottom down. Raw `vertices` and `indices` are used exactly as given.
///
/// A box also records its inside as solid, so the floor enclosed by a tall box (a container, a
/// hut) never becomes an unreachable patch of mesh. Only a box with one axis standing vertical
/// records its inside; a tilted box (a ramp) adds its faces only.
///
/// Limits: indices are 32-bit ints into `vertices`; a bake refuses indices out of range and
/// non-finite coordinates, with a warning.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class NavMeshGeometry {
public:
    /// An upright column whose inside is never walkable: the ground outline of a box (x, z in
    /// order around it) between two heights.
    struct SolidColumn {
        std::array<Vector2, 4> outline{};
        float bottom = 0.0f;
        float top = 0.0f;
    };

    std::vector<Vector3> vertices;
    /// Three per triangle, into `vertices`.
    std::vector<int> indices;
    std::vector<SolidColumn> solids;

    /// A triangle turned to face up (a vertical one is kept as given).
    void addTriangle(Vector3 a, Vector3 b, Vector3 c);
    /// A quad from its corners in order around it, as two triangles facing up.
    void addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    /// A closed box: `halfExtents` along its own axes, turned by `rotation` about `center`. Its
    /// faces point outwards; an upright one also records its inside as solid. Negative half
    /// extents count as their size.
    void addBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::identity());
    /// Everything of `other`, after what is here.
    void append(const NavMeshGeometry& other);

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    void clear();

private:
    /// Adds the triangle so that its normal has a positive part along `outward`.
    void addFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
    void addVertexTriangle(Vector3 a, Vector3 b, Vector3 c);
};

} // namespace platform
