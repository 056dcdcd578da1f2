#include "platform/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace platform::math {
namespace {

// A fixed shuffle of 0..255, made at compile time from a fixed seed, so the field never changes
// between builds.
constexpr std::array<std::uint8_t, 256> makePermutation() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    std::uint64_t state = 0x5A0B1E5EEDull;
    for (int i = 255; i > 0; --i) {
        // splitmix64; the slight modulo bias is harmless for one fixed table.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        const auto j = static_cast<int>(z % static_cast<std::uint64_t>(i + 1));
        const std::uint8_t swapped = table[i];
        table[i] = table[j];
        table[j] = swapped;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kPermutation = makePermutation();

struct Gradient {
    float x, y;
};
// Eight unit directions: with unit gradients the raw noise is bounded by sqrt(2) / 2.
constexpr float kDiagonal = 0.70710678f;
constexpr std::array<Gradient, 8> kGradients{{{1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {0, -1},
                                              {kDiagonal, kDiagonal},
                                              {-kDiagonal, kDiagonal},
                                              {kDiagonal, -kDiagonal},
                                              {-kDiagonal, -kDiagonal}}};

// Scales the raw range [-sqrt(2)/2, sqrt(2)/2] onto [-0.5, 0.5].
constexpr float kToUnitRange = 0.70710678f;

// Lattice coordinate of floor(v) reduced to 0..255, safe for any finite float.
int latticeIndex(float whole) {
    const double reduced = whole - 256.0 * std::floor(whole / 256.0);
    return static_cast<int>(reduced) & 255;
}

const Gradient& gradientAt(int i, int j) {
    return kGradients[kPermutation[(kPermutation[i] + j) & 255] & 7];
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivative at the cell edges, so slopes join.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

float contribution(const Gradient& g, float dx, float dy) {
    return g.x * dx + g.y * dy;
}

} // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float wholeX = std::floor(x), wholeY = std::floor(y);
    const int i0 = latticeIndex(wholeX), j0 = latticeIndex(wholeY);
    const int i1 = (i0 + 1) & 255, j1 = (j0 + 1) & 255;
    const float dx = x - wholeX, dy = y - wholeY;

    const float n00 = contribution(gradientAt(i0, j0), dx, dy);
    const float n10 = contribution(gradientAt(i1, j0), dx - 1.0f, dy);
    const float n01 = contribution(gradientAt(i0, j1), dx, dy - 1.0f);
    const float n11 = contribution(gradientAt(i1, j1), dx - 1.0f, dy - 1.0f);

    const float u = fade(dx), v = fade(dy);
    const float raw = mix(mix(n00, n10, u), mix(n01, n11, u), v);
    return 0.5f + raw * kToUnitRange;
}

} // namespace platform::math
