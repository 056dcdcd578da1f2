#pragma once
/// The engine's seeded random source. One instance is owned by the engine, so a headless run with a
/// given seed replays exactly; nothing here is global.
///
/// The generator is xoshiro256** seeded through splitmix64, written out here, so the integer
/// sequence for a seed is the same on every compiler and platform. Floats are built from integers
/// with single IEEE operations (no library distributions, no sin/cos), so they match too.

#include "platform/core/Vector.h"

#include <array>
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed);

    /// Restarts the sequence: after reseed(s) the draws equal those of a fresh Random(s).
    void reseed(std::uint64_t seed);

    /// Uniform integer in [min, maxExclusive), without modulo bias. Returns min when
    /// maxExclusive <= min. Any pair of ints is allowed, e.g. the full int range.
    int range(int min, int maxExclusive);
    /// Uniform float between min and max, both ends included (either order); range(a, a) == a.
    float range(float min, float max);
    /// Uniform in [0, 1], both ends included, on a grid of 2^24 steps.
    float value();

    /// Uniform point in the solid ball of radius 1 (boundary included).
    Vector3 insideUnitSphere();
    /// Uniform point in the disc of radius 1 (boundary included).
    Vector2 insideUnitCircle();
    /// Uniform direction: a point on the sphere of radius 1.
    Vector3 onUnitSphere();

private:
    std::uint64_t next();
    // Uniform in [0, span) for span >= 1.
    std::uint32_t below(std::uint32_t span);
    // Uniform in [-1, 1].
    float signedUnit();

    std::array<std::uint64_t, 4> state_{};
};

} // namespace platform
