#pragma once
/// Smooth pseudo-random fields for procedural wobble (camera shake, flicker, sway).

namespace platform::math {

/// Two-dimensional gradient (Perlin) noise, mapped to [0, 1] with 0.5 as its mean. Values near the
/// ends are rare: most lie between 0.25 and 0.75, and float rounding may stray outside [0, 1] by a
/// few millionths. Smooth (continuous slope), deterministic (same input, same output on every run),
/// and periodic with period 256 in x and in y. Every whole-number point (x, y) gives exactly 0.5,
/// so sample a moving value such as time * speed + offset, not integers. Non-finite input gives 0.5.
float perlinNoise(float x, float y);

} // namespace platform::math
