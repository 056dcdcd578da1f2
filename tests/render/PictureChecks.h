#pragma once
// What a test can ask of a picture: how much of a region differs from its own average colour
// (a region with something drawn in it is not flat), and the average colour itself.

#include "platform/render/TexturePatterns.h"
#include "platform/ui/Rect.h"

#include <array>

namespace demo {

struct RegionStats {
    std::array<float, 3> mean{}; ///< 0..255 per channel
    float spread = 0.0f;         ///< mean absolute difference from the mean, over the channels
};

/// The region is in pixels from the top-left; parts outside the picture are left out.
RegionStats regionStats(const platform::render::Rgba8Image& picture, const platform::Rect& region);

/// How much two pictures of the same size differ inside the region: the mean absolute
/// difference per channel, 0..255.
float regionDifference(const platform::render::Rgba8Image& a, const platform::render::Rgba8Image& b,
                       const platform::Rect& region);

} // namespace demo
