#pragma once
/// The GLSL of the drawing layer, without version lines (GlProgram adds them). Written within
/// what OpenGL ES 3.0 offers, so phones take the same shaders.
///
/// - world: lit surfaces with their procedural patterns (platform::Surface), the level's sun or
///   moon, up to kMaxPointLights point lights, the ambient from sky and ground, and fog.
/// - effect: additive glow for "_TintColor" materials (the muzzle flash, tracers, blasts).
/// - sky: the sky's gradient behind everything, with a glow round the sun.
///
/// Vertex inputs shared by world and effect: 0 position, 1 normal, 2 uv, 3-6 the model matrix's
/// columns, 7 colour, 8 surface parameters (pattern, metres per repeat, own light, 1 for a solid
/// glow that fades towards its outline rather than a flat star).

#include <string_view>

namespace platform::render {

inline constexpr int kMaxPointLights = 8;

namespace shaders {
extern const std::string_view worldVertex;
extern const std::string_view worldFragment;
extern const std::string_view effectFragment;
extern const std::string_view skyVertex;
extern const std::string_view skyFragment;
} // namespace shaders

} // namespace platform::render
