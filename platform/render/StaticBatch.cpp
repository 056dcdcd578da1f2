/*
 * Turns a list of renderers into one world-space vertex and index list, and later tells whether
 * that list still holds. For each piece, bakeStaticGeometry finds the shape, takes its world
 * matrix and material look, appends the transformed vertices, then the indices shifted to where
 * those vertices begin. The batch keeps the list it was given, and matches compares against it in
 * order, so callers must pass the pieces in a stable order or the batch counts as stale.
 */
#include "platform/render/StaticBatch.h"

#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/SceneView.h"

namespace platform::render {
namespace {

Vector3 transformNormal(const Mat4& model, Vector3 normal) {
    // The inverse transpose of rotation times scale is the rotation times the inverse scale.
    const Vector3 s = model.axisScales();
    // The matrix columns carry the scale once, so dividing by its square leaves one division.
    // Scaled (2, 1, 1), the normal (0.71, 0.71, 0) becomes (0.45, 0.89, 0). The small term keeps
    // an axis scaled to zero from dividing by zero.
    const Vector3 n{normal.x / (s.x * s.x + 1e-12f), normal.y / (s.y * s.y + 1e-12f),
                    normal.z / (s.z * s.z + 1e-12f)};
    const Vector3 world{model.at(0, 0) * n.x + model.at(0, 1) * n.y + model.at(0, 2) * n.z,
                        model.at(1, 0) * n.x + model.at(1, 1) * n.y + model.at(1, 2) * n.z,
                        model.at(2, 0) * n.x + model.at(2, 1) * n.y + model.at(2, 2) * n.z};
    return world.normalized();
}

} // namespace

bool StaticBatch::matches(const std::vector<Ref<Renderer>>& shownStatic) const {
    // Equal sizes make the shared index below valid for both lists.
    if (shownStatic.size() != pieces.size()) return false;
    // An empty kept reference counts as a change, even where the new list is empty at the same
    // place.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i] || pieces[i].get() != shownStatic[i].get()) return false;
    return true;
}

StaticBatch bakeStaticGeometry(const std::vector<Ref<Renderer>>& pieces) {
    StaticBatch batch;
    batch.pieces = pieces;
    for (const Ref<Renderer>& piece : pieces) {
        const Renderer* renderer = piece.get();
        if (!renderer) continue;
        const MeshData* shape = findShape(renderer->meshName);
        if (!shape) {
            // An unknown shape still gets drawn, as a box, and is counted.
            ++batch.unknownShapes;
            shape = findShape(meshes::Box);
        }
        const Mat4 model = worldMatrix(renderer->transform());
        bool glow = false;
        const DrawItem look = drawItemFor(*renderer, model, glow);
        // Read before this piece's vertices go in: after one piece of 24 vertices the list holds
        // 384 floats, so the next piece's indices start at 24.
        const auto first = static_cast<std::uint32_t>(batch.vertices.size() / kBakedVertexFloats);
        for (const MeshVertex& v : shape->vertices) {
            const Vector3 p = model.transformPoint(v.position);
            const Vector3 n = transformNormal(model, v.normal);
            // The order and number of these values must agree with kBakedVertexFloats; the last is
            // the solid-glow parameter, 0 here.
            batch.vertices.insert(batch.vertices.end(),
                                  {p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x, v.uv.y, look.color.r, look.color.g,
                                   look.color.b, look.color.a, look.surface, look.patternScale, look.glow,
                                   0.0f});
        }
        // Winding flips when the scale mirrors the shape; the baked triangles keep facing out.
        const float det =
            model.at(0, 0) * (model.at(1, 1) * model.at(2, 2) - model.at(1, 2) * model.at(2, 1)) -
            model.at(0, 1) * (model.at(1, 0) * model.at(2, 2) - model.at(1, 2) * model.at(2, 0)) +
            model.at(0, 2) * (model.at(1, 0) * model.at(2, 1) - model.at(1, 1) * model.at(2, 0));
        // Adding 2 on the left, not subtracting it from the unsigned size, keeps an empty index
        // list from wrapping round.
        for (std::size_t i = 0; i + 2 < shape->indices.size(); i += 3) {
            const std::uint32_t a = first + shape->indices[i];
            const std::uint32_t b = first + shape->indices[i + 1];
            const std::uint32_t c = first + shape->indices[i + 2];
            // A scale of (-1, 1, 1) gives a determinant of -1, so b and c trade places.
            if (det >= 0.0f)
                batch.indices.insert(batch.indices.end(), {a, b, c});
            else
                batch.indices.insert(batch.indices.end(), {a, c, b});
        }
    }
    return batch;
}

} // namespace platform::render
