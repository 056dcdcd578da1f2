#pragma once
/// A level's static geometry (walls, floors, ramps: renderers marked `staticGeometry`) baked into
/// one vertex list in world space, each vertex carrying its material's colour and pattern, so the
/// whole level draws in one call whatever its number of pieces.
///
/// The batch knows what it was baked from: `matches` tells whether the shown static renderers are
/// still exactly those (none added, removed, hidden), and the renderer bakes again when not.
///
/// Limits: a static piece moved after baking is drawn where it was; its material's later colour
/// changes are not seen either. 32-bit indices.

#include "platform/core/Reference.h"

#include <cstdint>
#include <vector>

namespace platform {
class Renderer;
}

namespace platform::render {

/// Floats per baked vertex: position 3, normal 3, uv 2, colour 4, surface parameters 4.
inline constexpr int kBakedVertexFloats = 16;

struct StaticBatch {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Ref<Renderer>> pieces;
    /// Pieces whose shape the drawing layer does not know (drawn as boxes).
    int unknownShapes = 0;

    bool matches(const std::vector<Ref<Renderer>>& shownStatic) const;
};

StaticBatch bakeStaticGeometry(const std::vector<Ref<Renderer>>& pieces);

} // namespace platform::render
