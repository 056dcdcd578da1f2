#include "platform/core/Random.h"

#include "platform/core/MathUtil.h"

#include <cmath>

// Draws must not depend on whether a target fuses multiply-adds (GCC already keeps them apart in
// ISO C++ mode; Clang fuses by default).
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace platform {
namespace {

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Written here, after the pragma, rather than taken from Vector, so rejection and normalising
// round the same everywhere.
float squaredLength(float x, float y, float z = 0.0f) {
    return x * x + y * y + z * z;
}

constexpr std::uint64_t rotateLeft(std::uint64_t v, int k) {
    return (v << k) | (v >> (64 - k));
}

} // namespace

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    // splitmix64 is a bijection of its counter, so the four words are never all zero (the one
    // state xoshiro cannot leave).
    std::uint64_t mixer = seed;
    for (std::uint64_t& word : state_)
        word = splitMix64(mixer);
}

std::uint64_t Random::next() {
    // xoshiro256** 1.0
    const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotateLeft(state_[3], 45);
    return result;
}

std::uint32_t Random::below(std::uint32_t span) {
    // Lemire's multiply-and-reject: the high word of draw * span is uniform once the low words
    // that would favour some results are rejected.
    std::uint64_t product = (next() >> 32) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = (next() >> 32) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + below(span));
}

float Random::value() {
    constexpr float kTop = 16777215.0f; // 2^24 - 1, so the largest draw gives exactly 1
    return static_cast<float>(next() >> 40) / kTop;
}

float Random::range(float min, float max) {
    const float t = value();
    // Weighted sum rather than min + (max - min) * t: no overflow for far-apart ends, and t = 0
    // and t = 1 give the ends exactly. The clamp keeps rounding inside the bounds.
    const float blended = (1.0f - t) * min + t * max;
    return min <= max ? math::clamp(blended, min, max) : math::clamp(blended, max, min);
}

float Random::signedUnit() {
    return value() * 2.0f - 1.0f;
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the enclosing cube keeps the ball uniform and needs no trigonometry.
    for (;;) {
        const Vector3 p{signedUnit(), signedUnit(), signedUnit()};
        if (squaredLength(p.x, p.y, p.z) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{signedUnit(), signedUnit()};
        if (squaredLength(p.x, p.y) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    // Directions of uniform points in the ball are uniform; points near the centre are refused so
    // normalising them stays accurate.
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float squared = squaredLength(p.x, p.y, p.z);
        if (squared >= 1e-4f) return p / std::sqrt(squared);
    }
}

} // namespace platform
