/*
 * Reduces a rectangle of a picture to numbers that tests compare with thresholds, one function
 * judging a single picture and the other a pair. Both cut the edges to whole pixels, clip them to
 * the picture and leave alpha out; the right and bottom edges are exclusive.
 */
#include "tests/render/PictureChecks.h"

#include <algorithm>
#include <cmath>

namespace demo {

RegionStats regionStats(const platform::render::Rgba8Image& picture, const platform::Rect& region) {
    RegionStats stats;
    const int x0 = std::max(0, static_cast<int>(region.xMin()));
    const int y0 = std::max(0, static_cast<int>(region.yMin()));
    const int x1 = std::min(picture.width, static_cast<int>(region.xMax()));
    const int y1 = std::min(picture.height, static_cast<int>(region.yMax()));
    // Nothing left after clipping gives zeros, the same as flat black, and avoids dividing by a
    // zero count.
    if (x1 <= x0 || y1 <= y0) return stats;
    const auto pixel = [&](int x, int y, int c) {
        return static_cast<float>(picture.pixels[picture.at(x, y, c)]);
    };
    const float count = static_cast<float>((x1 - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                stats.mean[static_cast<std::size_t>(c)] += pixel(x, y, c) / count;
    // Needs the finished means, hence a second pass: half 0 and half 200 gives mean 100, spread
    // 100.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                stats.spread +=
                    std::fabs(pixel(x, y, c) - stats.mean[static_cast<std::size_t>(c)]) / (count * 3.0f);
    return stats;
}

float regionDifference(const platform::render::Rgba8Image& a, const platform::render::Rgba8Image& b,
                       const platform::Rect& region) {
    // Pictures of different sizes count as wholly different.
    if (a.width != b.width || a.height != b.height) return 255.0f;
    const int x0 = std::max(0, static_cast<int>(region.xMin()));
    const int y0 = std::max(0, static_cast<int>(region.yMin()));
    const int x1 = std::min(a.width, static_cast<int>(region.xMax()));
    const int y1 = std::min(a.height, static_cast<int>(region.yMax()));
    if (x1 <= x0 || y1 <= y0) return 0.0f;
    // A 1280 x 720 region can sum to 705 million, past a float's exact integers.
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t at = a.at(x, y, c);
                sum += std::abs(static_cast<int>(a.pixels[at]) - static_cast<int>(b.pixels[at]));
            }
    return static_cast<float>(sum / (static_cast<double>((x1 - x0) * (y1 - y0)) * 3.0));
}

} // namespace demo
