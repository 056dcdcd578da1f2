#pragma once
/// The pictures the HUD and the panels name (`HudTextureElement::texture`, `Image::sprite`),
/// drawn by code: white shapes on clear, so the element's colour tints them.
///
///   "Crosshair"   four ticks round a gap        "HitMarker"  the four ticks of an X
///   "Pickup"      a ring with a dot              "Swap"       two arrows round a ring
///   "NoPickup"    a ring struck through          "PainVignette" clear middle, solid edges
///   "Coin"        a gold coin (its own colours)  "Padlock"    a padlock
///   "Circle"      a filled disc                 "Scope"      black round a clear reticled circle
///
/// Limits: square, `kTextureSize` pixels a side; an unknown name has no picture (the caller
/// fills the rectangle with the colour instead).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::render {

inline constexpr int kTextureSize = 128;

struct Rgba8Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; ///< rows top first, four bytes a pixel

    /// Where channel `channel` of the pixel at column x, row y sits in `pixels`.
    std::size_t at(int x, int y, int channel = 0) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4 +
               static_cast<std::size_t>(channel);
    }
    /// Bytes of a picture of that size.
    static std::size_t bytesFor(int pictureWidth, int pictureHeight) {
        return static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight) * 4;
    }
};

std::optional<Rgba8Image> drawTexture(std::string_view name);

} // namespace platform::render
