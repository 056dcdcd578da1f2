/*
 * Checks the triangle data a navmesh is built from: which way faces point, what a box records
 * about its solid inside, and that joining two geometries keeps their indices right. Directions
 * are worked out afresh from the stored indices and vertices, so a wrong winding shows however the
 * shape was added.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Left unnormalised, as the tests need just its sign. A triangle without area gives zero and so
// fails a "greater than zero" check.
Vector3 normalOf(const NavMeshGeometry& geometry, std::size_t triangle) {
    const Vector3 a = geometry.vertices[static_cast<std::size_t>(geometry.indices[3 * triangle])];
    const Vector3 b = geometry.vertices[static_cast<std::size_t>(geometry.indices[3 * triangle + 1])];
    const Vector3 c = geometry.vertices[static_cast<std::size_t>(geometry.indices[3 * triangle + 2])];
    return Vector3::cross(b - a, c - a);
}

Vector3 centroidOf(const NavMeshGeometry& geometry, std::size_t triangle) {
    Vector3 sum{};
    for (int corner = 0; corner < 3; ++corner)
        sum += geometry.vertices[static_cast<std::size_t>(
            geometry.indices[3 * triangle + static_cast<std::size_t>(corner)])];
    return sum / 3.0f;
}

TEST(NavMeshGeometryTest, TrianglesAndQuadsFaceUpWhicheverWayTheyAreGiven) {
    NavMeshGeometry geometry;
    const Vector3 a{0, 0, 0}, b{0, 0, 1}, c{1, 0, 1}, d{1, 0, 0};
    // Here (b - a) x (c - a) has y = 1, so this order already faces up. Swapping b and c gives -1,
    // which addTriangle has to turn round.
    geometry.addTriangle(a, b, c); // one way round
    geometry.addTriangle(a, c, b); // the other
    geometry.addQuad(a, d, c, b);
    geometry.addQuad(a, b, c, d);
    geometry.addTriangle({0, 0, 0}, {1, 0.2f, 0}, {0, 0.5f, 2}); // a slope
    // Three triangles plus two quads of two triangles each.
    ASSERT_EQ(geometry.triangleCount(), 7u);
    for (std::size_t t = 0; t < geometry.triangleCount(); ++t)
        EXPECT_GT(normalOf(geometry, t).y, 0.0f) << t;
}

TEST(NavMeshGeometryTest, BoxFacesPointOutwardsAndUprightBoxesRecordTheirInside) {
    struct Case {
        const char* name;
        Quaternion rotation;
        float solidHalfHeight; // 0: no solid inside
    };
    const Case cases[] = {
        {"upright", Quaternion::identity(), 1.0f},
        {"turned about the vertical", Quaternion::angleAxis(30, Vector3::up()), 1.0f},
        {"lying on its side", Quaternion::angleAxis(90, Vector3::forward()), 2.0f},
        {"tilted like a ramp", Quaternion::angleAxis(20, Vector3::right()), 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NavMeshGeometry geometry;
        const Vector3 center{3, 1, -2};
        geometry.addBox(center, {2, 1, 0.5f}, test.rotation);
        ASSERT_EQ(geometry.triangleCount(), 12u);
        // A box is convex, so the line from its centre to a face's centroid leaves through that
        // face. An outward normal therefore has a positive dot product with it.
        for (std::size_t t = 0; t < 12; ++t)
            EXPECT_GT(Vector3::dot(normalOf(geometry, t), centroidOf(geometry, t) - center), 0.0f) << t;
        ASSERT_EQ(geometry.solids.size(), test.solidHalfHeight > 0 ? 1u : 0u);
        if (geometry.solids.empty()) continue;
        EXPECT_NEAR(geometry.solids[0].bottom, center.y - test.solidHalfHeight, 1e-4f);
        EXPECT_NEAR(geometry.solids[0].top, center.y + test.solidHalfHeight, 1e-4f);
    }
}

TEST(NavMeshGeometryTest, AppendKeepsIndicesPointingAtTheirOwnVertices) {
    NavMeshGeometry first;
    first.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    NavMeshGeometry second;
    second.addBox({5, 0, 5}, {1, 1, 1});
    second.indices.push_back(1000); // broken on purpose: must stay broken, not wrap into range
    // The indices of second have to move up by the 3 vertices already in first. A bad index that
    // was merely shifted, to 1003 here, could become valid as more vertices are added, so it is
    // stored as -1.
    first.append(second);
    EXPECT_EQ(first.vertices.size(), 3u + second.vertices.size());
    EXPECT_EQ(first.solids.size(), 1u);
    // Index 3 is the first one taken from second, because the single triangle of first uses 0 to
    // 2.
    EXPECT_EQ(first.vertices[static_cast<std::size_t>(first.indices[3])],
              second.vertices[static_cast<std::size_t>(second.indices[0])]);
    EXPECT_EQ(first.indices.back(), -1);
}

} // namespace
} // namespace platform
