#pragma once
/// The procedural patterns of platform::Surface, drawn once on the CPU into square tiles of one
/// repeat each (a wall's bricks, a crate's planks), which the world shader samples. A texel's
/// colour multiplies the material's colour; its alpha blends towards the surface's own overlay
/// colour (mortar, grout, a tear in cloth), which does not take the material's tint.
///
/// Baking them keeps the per-pixel cost to one texture read, which is what lets a software
/// renderer (and a phone) draw a level at full rate.
///
/// Limits: kPatternSize texels a repeat; every pattern tiles with itself.

#include "platform/core/Color.h"
#include "platform/graphics/Material.h"
#include "platform/render/TexturePatterns.h"

namespace platform::render {

inline constexpr int kPatternSize = 128;
/// One past the last Surface: the number of tiles.
inline constexpr int kSurfaceCount = static_cast<int>(Surface::Glow) + 1;

Rgba8Image drawSurfacePattern(Surface surface);
/// What the tile's alpha blends towards.
Color overlayColour(Surface surface);

} // namespace platform::render
