#pragma once
/// The shapes of platform/graphics/Meshes.h as triangles, built once on the CPU: the GPU copies
/// them, and the static batch bakes level geometry from them. Every shape is centred on its
/// object and one unit across; its triangles turn counter-clockwise about their outward normal
/// (right-hand rule), so from outside they look clockwise in the left-handed scene.
///
/// Limits: flat-shaded boxes and wedges, smooth spheres, cylinders and capsules; the quad and
/// the muzzle flash carry both faces, so they show from behind too.

#include "platform/core/Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::render {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Adds a triangle of new vertices sharing `normal`, turned to face along it.
    void addTriangle(MeshVertex a, MeshVertex b, MeshVertex c);
    /// Adds a flat quad a-b-c-d (in order round its edge) facing along `normal`.
    void addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal);
};

/// The shape of that name, or null for a name the drawing layer does not know.
const MeshData* findShape(std::string_view name);

/// The smallest box holding every vertex: its corners.
struct Bounds {
    Vector3 min;
    Vector3 max;
};
Bounds boundsOf(const MeshData& mesh);

} // namespace platform::render
