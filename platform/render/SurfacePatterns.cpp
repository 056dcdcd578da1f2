/*
 * Computes one repeating tile per surface as a shade and an overlay amount for each texel.
 * drawSurfacePattern walks the texels, texel picks the surface's function, and those functions
 * combine noise, cell hashes and lines, with all randomness coming from lattice. Nothing is stored
 * between calls, so a surface gives the same tile each time. Noise must keep whole cell counts per
 * repeat, or the tile's opposite edges stop meeting. A pattern that returns an overlay above 0
 * also needs its colour in overlayColour.
 */
#include "platform/render/SurfacePatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform::render {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A fixed lattice of random values: the same patterns every run. Cells wrap, so noise tiles.
float lattice(int x, int y, int cellsX, int cellsY) {
    // The second modulo brings negative cells into range: -1 of 4 cells becomes 3.
    x = ((x % cellsX) + cellsX) % cellsX;
    y = ((y % cellsY) + cellsY) % cellsY;
    // The cell counts go into the hash too, so grids of different fineness do not share values.
    // The unsigned arithmetic wraps by design.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(cellsX * 31 + cellsY) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// The slope is zero at 0 and 1, which hides the lattice lines where cells meet.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Smooth value noise over one repeat (u, v in 0..1) with that many cells each way.
float noise(float u, float v, int cellsX, int cellsY) {
    const float x = u * static_cast<float>(cellsX);
    const float y = v * static_cast<float>(cellsY);
    // u and v may leave 0..1, as the shifted calls below do: floor gives the cell and lattice
    // wraps it.
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(ix));
    const float fy = smooth(y - static_cast<float>(iy));
    // The four corners of the cell, blended along x and then along y. In the last cell ix + 1
    // wraps to 0, which joins the tile's edges.
    const float a = lattice(ix, iy, cellsX, cellsY), b = lattice(ix + 1, iy, cellsX, cellsY);
    const float c = lattice(ix, iy + 1, cellsX, cellsY), d = lattice(ix + 1, iy + 1, cellsX, cellsY);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}
float noise(float u, float v, int cells) {
    return noise(u, v, cells, cells);
}
float fbm(float u, float v, int cells) {
    // The weights add up to 1, so the sum stays within 0..1, and doubling the cells keeps them
    // whole.
    return 0.5f * noise(u, v, cells) + 0.3f * noise(u, v, cells * 2) + 0.2f * noise(u, v, cells * 4);
}
float cellHash(int x, int y, int salt) {
    // The very large x count keeps x from wrapping, and the salt changes the hash from one pattern
    // to another.
    return lattice(x, y, 1 << 20, salt + 1);
}

// 1 on a line at the cell edge `width` wide (in cell fractions), fading over its outer part.
float line(float f, float width) {
    // Measures to the nearer edge, so both neighbouring cells draw their half of a joint. At width
    // 0.05 the line is full up to 0.03, half at 0.04 and gone at 0.05.
    const float d = std::min(f, 1.0f - f);
    return 1.0f - std::clamp((d - width * 0.6f) / (width * 0.4f), 0.0f, 1.0f);
}

struct Texel {
    float shade = 1.0f;   ///< times the material's colour
    float overlay = 0.0f; ///< towards the overlay colour
};

Texel brick(float u, float v) {
    const float row = std::floor(v * 4.0f);
    // Odd rows shift by half a brick.
    const float bx = u * 2.0f + std::fmod(row, 2.0f) * 0.5f;
    const float fx = bx - std::floor(bx), fy = v * 4.0f - row;
    // Joins the two halves of a brick cut by the tile's edge: in an odd row u = 0.9 gives bx = 2.3
    // and id 0, the same as bx = 0.7 at u = 0.1.
    const int id = static_cast<int>(std::floor(bx)) % 2;
    // Widths are fractions of a cell two across and four high, so 0.05 and 0.09 come out nearly
    // equally thick.
    const float mortar = std::max(line(fx, 0.05f), line(fy, 0.09f));
    const float face =
        (0.75f + 0.4f * cellHash(id, static_cast<int>(row), 1)) * (0.85f + 0.2f * noise(u, v, 24));
    return {face * (1 - mortar) + (0.8f + 0.2f * noise(u, v, 40)) * mortar, mortar};
}

Texel concrete(float u, float v) {
    // At 128 texels this darkens just the outermost texel on each side, so repeats meet in a seam
    // two texels wide.
    const float seam = std::max(line(u, 0.008f), line(v, 0.008f));
    return {(0.72f + 0.4f * fbm(u, v, 3)) * (1.0f - 0.35f * seam), 0};
}

Texel planks(float u, float v) {
    const float b = v * 5.0f;
    const int id = static_cast<int>(std::floor(b));
    // Few cells along u and many along v stretch the grain along the plank; the shift by id keeps
    // neighbouring planks from sharing it.
    const float grain = noise(u + static_cast<float>(id) * 0.37f, v, 4, 60);
    const float gap = line(b - std::floor(b), 0.07f);
    const float wood = (0.78f + 0.3f * cellHash(id, 3, 2)) * (0.8f + 0.3f * grain);
    return {wood * (1 - gap) + 0.25f * gap, 0};
}

Texel tiles(float u, float v) {
    const float tu = u * 4.0f, tv = v * 4.0f;
    const float grout = std::max(line(tu - std::floor(tu), 0.06f), line(tv - std::floor(tv), 0.06f));
    // The casts pick the tile's cell; u and v are never negative here, so truncating equals floor.
    const float tile = (0.92f + 0.12f * cellHash(static_cast<int>(tu), static_cast<int>(tv), 3)) *
                       (0.95f + 0.05f * noise(u, v, 30));
    return {tile * (1 - grout) + grout, grout};
}

Texel metal(float u, float v) {
    // 3 cells by 128 draws the noise out into fine streaks along u.
    return {0.82f + 0.18f * noise(u, v, 3, 128), 0};
}

Texel grass(float u, float v) {
    // Bare soil starts where the noise passes 0.55 and is complete at 0.75, but covers at most
    // 70%.
    const float patches = std::clamp((noise(u, v, 2) - 0.55f) / 0.2f, 0.0f, 1.0f) * 0.7f;
    const float blades = (0.7f + 0.5f * noise(u, v, 64, 16)) * (0.8f + 0.3f * fbm(u, v, 3));
    return {blades * (1 - patches) + patches, patches};
}

Texel dirt(float u, float v) {
    const float gravel =
        cellHash(static_cast<int>(u * 36), static_cast<int>(v * 36), 4) > 0.86f ? 0.35f : 0.0f;
    return {0.68f + 0.45f * fbm(u, v, 3) + gravel, 0};
}

Texel skin(float u, float v) {
    // Veins follow the contour where the noise crosses 0.5, fading out 0.05 to either side.
    const float vein = 1.0f - std::clamp(std::fabs(noise(u, v, 9) - 0.5f) / 0.05f, 0.0f, 1.0f);
    return {(0.78f + 0.35f * fbm(u, v, 7)) * (1.0f - 0.3f * vein), 0};
}

Texel cloth(float u, float v) {
    // 64 waves over 128 texels put each texel centre on a peak or trough, a checker of about 1.0
    // and 0.84. Another kPatternSize changes this: at 64 the sines would all be near 0 and the
    // weave would vanish.
    const float weave = 0.92f + 0.08f * std::sin(u * kTwoPi * 64) * std::sin(v * kTwoPi * 64);
    const float stain = std::clamp((fbm(u + 0.3f, v + 0.1f, 2) - 0.55f) / 0.2f, 0.0f, 1.0f);
    // The shift keeps tears from following the stains. A tear has shade 1, so the overlay colour
    // shows undimmed.
    const float tear = fbm(u + 0.6f, v + 0.2f, 5) > 0.8f ? 1.0f : 0.0f;
    return {weave * (1.0f - 0.45f * stain) * (1 - tear) + tear, tear};
}

Texel plain(float u, float v) {
    return {0.88f + 0.18f * noise(u, v, 3), 0};
}

Texel texel(Surface surface, float u, float v) {
    switch (surface) {
    case Surface::Brick:
        return brick(u, v);
    case Surface::Concrete:
        return concrete(u, v);
    case Surface::Planks:
        return planks(u, v);
    case Surface::Tiles:
        return tiles(u, v);
    case Surface::Metal:
        return metal(u, v);
    case Surface::Grass:
        return grass(u, v);
    case Surface::Dirt:
        return dirt(u, v);
    case Surface::Skin:
        return skin(u, v);
    case Surface::Cloth:
        return cloth(u, v);
    case Surface::Glow:
        return {};
    case Surface::Plain:
        break;
    }
    // Plain and values outside the enum end here. The switch has no default, so a compiler can
    // warn when a new Surface lacks a case.
    return plain(u, v);
}

} // namespace

Rgba8Image drawSurfacePattern(Surface surface) {
    Rgba8Image image{kPatternSize, kPatternSize, {}};
    image.pixels.resize(Rgba8Image::bytesFor(kPatternSize, kPatternSize));
    // Shades above 1 brighten the material's colour: stored halved, doubled by the shader.
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1.
            const float u = (static_cast<float>(x) + 0.5f) / kPatternSize;
            const float v = (static_cast<float>(y) + 0.5f) / kPatternSize;
            const Texel t = texel(surface, u, v);
            const auto byte = [](float value) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
            };
            const std::size_t at = image.at(x, y);
            // A shade of 1 is stored as 128 and one of 2 or more as 255, so anything brighter than
            // 2 is cut off.
            image.pixels[at] = image.pixels[at + 1] = image.pixels[at + 2] = byte(t.shade * 0.5f);
            image.pixels[at + 3] = byte(t.overlay);
        }
    return image;
}

Color overlayColour(Surface surface) {
    switch (surface) {
    case Surface::Brick:
        return {0.55f, 0.52f, 0.47f, 1}; // mortar
    case Surface::Tiles:
        return {0.62f, 0.62f, 0.6f, 1}; // grout
    case Surface::Grass:
        return {0.35f, 0.27f, 0.18f, 1}; // bare soil
    case Surface::Cloth:
        return {0.07f, 0.04f, 0.03f, 1}; // torn through
    default:
        // The surfaces that land here return an overlay of 0, so this black is never blended in.
        return {0, 0, 0, 1};
    }
}

} // namespace platform::render
