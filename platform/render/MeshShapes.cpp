/*
 * Builds the triangle meshes that findShape hands out by name. Flat shapes go through addQuad and
 * addTriangle, which give each face its own vertices and hard edges; round ones lay down rings of
 * shared vertices and join neighbouring rings into smooth bands. Both ways check each face against
 * its normals and turn it if needed, so the corner order in the shape code does not decide which
 * way a face looks. The meshes are built together on the first lookup and then stay unchanged.
 */
#include "platform/render/MeshShapes.h"

#include "platform/graphics/Meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace platform::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRoundSides = 16;
// Has to stay even: the capsule splits the sphere at ring kSphereRings / 2, which is the equator
// only for an even count.
constexpr int kSphereRings = 10;

// Not normalised: its length is twice the triangle's area, and zero for a triangle without area.
// Callers use only the sign of its dot product with a normal.
Vector3 faceNormal(Vector3 a, Vector3 b, Vector3 c) {
    return Vector3::cross(b - a, c - a);
}

std::uint32_t addVertex(MeshData& mesh, MeshVertex vertex) {
    mesh.vertices.push_back(vertex);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A smooth band of triangles between two rings of shared vertices.
void joinRings(MeshData& mesh, std::uint32_t lower, std::uint32_t upper, int sides) {
    // Both rings must come from ring() with the same number of sides. With 16 sides the last step
    // reads vertex 16 of each ring, the extra one that closes the seam.
    for (int i = 0; i < sides; ++i) {
        const auto a = lower + static_cast<std::uint32_t>(i);
        const auto b = lower + static_cast<std::uint32_t>(i + 1);
        const auto c = upper + static_cast<std::uint32_t>(i + 1);
        const auto d = upper + static_cast<std::uint32_t>(i);
        // Outward is along the vertex normals. Both triangles of the band turn the same way; at a
        // pole one of them has no area, so the two are judged together.
        const Vector3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position;
        const Vector3 pc = mesh.vertices[c].position, pd = mesh.vertices[d].position;
        const Vector3 n = faceNormal(pa, pb, pc) + faceNormal(pa, pc, pd);
        const Vector3 out = mesh.vertices[a].normal + mesh.vertices[c].normal;
        if (Vector3::dot(n, out) >= 0.0f)
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        else
            mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
    }
}

// A ring of vertices at height y with radius r, its normals leaning by `normalY`.
std::uint32_t ring(MeshData& mesh, float y, float radius, float normalY, float v, int sides) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // One vertex more than there are sides: the last lies where the first does but has u = 1
    // instead of 0. Sharing the first would run the whole texture backwards across the last side.
    for (int i = 0; i <= sides; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float x = std::cos(angle);
        const float z = std::sin(angle);
        // The horizontal part that makes the normal one long: a normalY of 0.6 leaves 0.8. The max
        // keeps rounding at the poles from giving the root a negative number.
        const float flat = std::sqrt(std::max(0.0f, 1.0f - normalY * normalY));
        addVertex(mesh, {{x * radius, y, z * radius},
                         Vector3{x * flat, normalY, z * flat}.normalized(),
                         {static_cast<float>(i) / static_cast<float>(sides), v}});
    }
    return first;
}

// A fan of separate triangles round the centre. `facing` is 1 for a top and -1 for a bottom;
// addTriangle turns the triangles to match, so the same corner order serves both.
void cap(MeshData& mesh, float y, float radius, float facing, int sides) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 n{0, facing, 0};
        mesh.addTriangle(
            {{0, y, 0}, n, {0.5f, 0.5f}},
            {{std::cos(a0) * radius, y, std::sin(a0) * radius}, n, {0.5f + std::cos(a0) * 0.5f, 0.5f}},
            {{std::cos(a1) * radius, y, std::sin(a1) * radius}, n, {0.5f + std::cos(a1) * 0.5f, 1}});
    }
}

// Six quads of six vertices each, 36 in all, since a corner needs a different normal for each face
// it touches. The first corner of a quad gets uv (0, 0), so the order sets how a texture lies on
// the face.
MeshData box() {
    MeshData mesh;
    const float h = 0.5f;
    mesh.addQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    mesh.addQuad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    mesh.addQuad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    mesh.addQuad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    mesh.addQuad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    mesh.addQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return mesh;
}

// A ramp that climbs from the bottom edge at z = -0.5 to the top edge at z = 0.5. The slope is the
// plane y = z, hence its normal along (0, 1, -1).
MeshData wedge() {
    MeshData mesh;
    const float h = 0.5f;
    mesh.addQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    mesh.addQuad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    const Vector3 slope = Vector3{0, 1, -1}.normalized();
    mesh.addQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);
    // The two triangular side walls. The same corner order is used at both ends, and addTriangle
    // swaps it for the one that would face inwards.
    for (const float x : {-h, h}) {
        const Vector3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
        mesh.addTriangle({{x, -h, -h}, n, {0, 0}}, {{x, -h, h}, n, {1, 0}}, {{x, h, h}, n, {1, 1}});
    }
    return mesh;
}

MeshData quad() {
    MeshData mesh;
    const float h = 0.5f;
    mesh.addQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1});
    mesh.addQuad({h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {0, 0, -1});
    return mesh;
}

// Three blades crossing along the barrel's axis and one facing out of it: a star from any side.
MeshData muzzleFlash() {
    MeshData mesh;
    const float h = 0.5f;
    for (int blade = 0; blade < 3; ++blade) {
        // Blades at 0, 60 and 120 degrees. Each reaches to both sides of the axis, so three of
        // them give six evenly spread rays.
        const float angle = kPi * static_cast<float>(blade) / 3.0f;
        const Vector3 side{std::cos(angle) * h, std::sin(angle) * h, 0};
        const Vector3 n = Vector3::cross(side, Vector3::forward()).normalized();
        // The blades run from z = 0 to z = 1, so they stand out from the object's origin instead
        // of being centred on it.
        const Vector3 a = -side, b = side, c = side + Vector3{0, 0, 2 * h}, d = -side + Vector3{0, 0, 2 * h};
        mesh.addQuad(a, b, c, d, n);
        mesh.addQuad(b, a, d, c, -n);
    }
    mesh.addQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1});
    mesh.addQuad({h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {0, 0, -1});
    return mesh;
}

MeshData sphere() {
    MeshData mesh;
    std::uint32_t previous = 0;
    // From the bottom pole up: ring 0 is at y = -0.5, ring 5 at 0 and ring 10 at 0.5. A pole is a
    // whole ring of vertices in one spot, so each side keeps its own u there.
    for (int r = 0; r <= kSphereRings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(kSphereRings);
        const float y = -std::cos(polar) * 0.5f;
        const std::uint32_t current =
            ring(mesh, y, std::sin(polar) * 0.5f, -std::cos(polar),
                 static_cast<float>(r) / static_cast<float>(kSphereRings), kRoundSides);
        if (r > 0) joinRings(mesh, previous, current, kRoundSides);
        previous = current;
    }
    return mesh;
}

// The caps have vertices of their own instead of using the rings' vertices, whose normals point
// sideways; this keeps the rim sharp.
MeshData cylinder() {
    MeshData mesh;
    const std::uint32_t lower = ring(mesh, -0.5f, 0.5f, 0.0f, 0.0f, kRoundSides);
    const std::uint32_t upper = ring(mesh, 0.5f, 0.5f, 0.0f, 1.0f, kRoundSides);
    joinRings(mesh, lower, upper, kRoundSides);
    cap(mesh, 0.5f, 0.5f, 1.0f, kRoundSides);
    cap(mesh, -0.5f, 0.5f, -1.0f, kRoundSides);
    return mesh;
}

// One unit across and two tall, like the capsule colliders of the characters.
MeshData capsule() {
    MeshData mesh;
    std::uint32_t previous = 0;
    const int half = kSphereRings / 2;
    // One ring more than the sphere has, because the equator comes twice: r = 5 and r = 6 both use
    // sphere ring 5, at y = -0.5 and y = 0.5, and the band between them is the straight shaft. The
    // poles end up at y = -1 and 1, which (y + 1) / 2 maps to v from 0 to 1.
    for (int r = 0; r <= kSphereRings + 1; ++r) {
        // Rings 0..half are the lower half sphere, half+1.. the upper one, lifted by the shaft.
        const int sphereRing = r <= half ? r : r - 1;
        const float polar = kPi * static_cast<float>(sphereRing) / static_cast<float>(kSphereRings);
        const float lift = r <= half ? -0.5f : 0.5f;
        const float y = -std::cos(polar) * 0.5f + lift;
        const std::uint32_t current =
            ring(mesh, y, std::sin(polar) * 0.5f, -std::cos(polar), (y + 1.0f) * 0.5f, kRoundSides);
        if (r > 0) joinRings(mesh, previous, current, kRoundSides);
        previous = current;
    }
    return mesh;
}

// Built once, on the first call, and never changed afterwards, so the pointers findShape returns
// stay valid. std::less<> lets a string_view be looked up without making a string.
const std::map<std::string, MeshData, std::less<>>& shapes() {
    static const std::map<std::string, MeshData, std::less<>> all{
        {std::string(meshes::Box), box()},
        {std::string(meshes::Sphere), sphere()},
        {std::string(meshes::Cylinder), cylinder()},
        {std::string(meshes::Capsule), capsule()},
        {std::string(meshes::Wedge), wedge()},
        {std::string(meshes::Quad), quad()},
        {std::string(meshes::MuzzleFlash), muzzleFlash()},
    };
    return all;
}

} // namespace

void MeshData::addTriangle(MeshVertex a, MeshVertex b, MeshVertex c) {
    // Only the first vertex's normal is consulted, so the three are expected to agree. The swap
    // moves whole vertices, so each position keeps its uv; a triangle without area stays as given.
    const Vector3 facing = a.normal;
    if (Vector3::dot(faceNormal(a.position, b.position, c.position), facing) < 0.0f) std::swap(b, c);
    const std::uint32_t first = addVertex(*this, a);
    addVertex(*this, b);
    addVertex(*this, c);
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

// Split along the diagonal a-c into two triangles that share no vertices: six are added, not four.
void MeshData::addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    addTriangle({a, normal, {0, 0}}, {b, normal, {1, 0}}, {c, normal, {1, 1}});
    addTriangle({a, normal, {0, 0}}, {c, normal, {1, 1}}, {d, normal, {0, 1}});
}

const MeshData* findShape(std::string_view name) {
    const auto& all = shapes();
    const auto found = all.find(name);
    return found == all.end() ? nullptr : &found->second;
}

Bounds boundsOf(const MeshData& mesh) {
    if (mesh.vertices.empty()) return {};
    // Starts from a real vertex, not from zero, or a mesh lying away from the origin would get a
    // box stretched to reach it.
    Bounds bounds{mesh.vertices.front().position, mesh.vertices.front().position};
    for (const MeshVertex& v : mesh.vertices) {
        bounds.min = {std::min(bounds.min.x, v.position.x), std::min(bounds.min.y, v.position.y),
                      std::min(bounds.min.z, v.position.z)};
        bounds.max = {std::max(bounds.max.x, v.position.x), std::max(bounds.max.y, v.position.y),
                      std::max(bounds.max.z, v.position.z)};
    }
    return bounds;
}

} // namespace platform::render
