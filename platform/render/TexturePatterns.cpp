/*
 * Draws the named interface pictures from distance formulas, so no image files are needed.
 * drawTexture maps a name to a paint function, and render calls it once per pixel and stores the
 * result as RGBA bytes. Most paint functions build a signed distance, negative inside the shape,
 * which coverage turns into a soft-edged alpha. Distances combine by rule: min joins shapes, max
 * keeps their overlap, and max with a negated distance cuts a hole.
 */
#include "platform/render/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::render {
namespace {

// Distances in fractions of the picture, centre (0, 0), x right, y down, edge at +-1.
struct Paint {
    // Alpha stands first and the colours default to white, so a Paint made from one number is
    // white at that alpha.
    float alpha = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f;
};
using Shader = std::function<Paint(float x, float y)>;

float coverage(float distance) {
    // The picture is 2 units wide, so half its size converts a distance to pixels. The edge itself
    // gets 0.5, and the fade ends half a pixel to either side.
    return std::clamp(0.5f - distance * kTextureSize * 0.5f, 0.0f, 1.0f);
}
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // t is the nearest point along the line; clamping it to the ends gives round caps. The two
    // ends must differ, or this divides zero by zero.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}
float ringAt(float x, float y, float radius, float halfWidth) {
    // Distance to the circle line, less half the stroke: negative within the band.
    return std::fabs(std::hypot(x, y) - radius) - halfWidth;
}
Paint white(float distance) {
    return {coverage(distance)};
}

Rgba8Image render(const Shader& shader) {
    Rgba8Image image{kTextureSize, kTextureSize, {}};
    image.pixels.resize(Rgba8Image::bytesFor(kTextureSize, kTextureSize));
    for (int row = 0; row < kTextureSize; ++row)
        for (int column = 0; column < kTextureSize; ++column) {
            // Pixel centres mapped to -1..1; row 0 is the top, so negative y is up.
            const float x = (static_cast<float>(column) + 0.5f) / kTextureSize * 2.0f - 1.0f;
            const float y = (static_cast<float>(row) + 0.5f) / kTextureSize * 2.0f - 1.0f;
            const Paint paint = shader(x, y);
            const auto byte = [](float v) {
                // Clamping comes first because a value outside 0..255 would not fit the byte.
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            const std::size_t at = image.at(column, row);
            image.pixels[at + 0] = byte(paint.r);
            image.pixels[at + 1] = byte(paint.g);
            image.pixels[at + 2] = byte(paint.b);
            image.pixels[at + 3] = byte(paint.alpha);
        }
    return image;
}

Paint crosshair(float x, float y) {
    // The arms start 0.25 from the middle, and their round caps reach in to 0.18, leaving a gap
    // round the dot of radius 0.08.
    float d = std::min({segment(x, y, 0.25f, 0, 0.9f, 0, 0.07f), segment(x, y, -0.25f, 0, -0.9f, 0, 0.07f),
                        segment(x, y, 0, 0.25f, 0, 0.9f, 0.07f), segment(x, y, 0, -0.25f, 0, -0.9f, 0.07f)});
    d = std::min(d, std::hypot(x, y) - 0.08f);
    return white(d);
}

Paint hitMarker(float x, float y) {
    // Four diagonal strokes that leave the centre open.
    const float d = std::min({segment(x, y, 0.3f, 0.3f, 0.85f, 0.85f, 0.08f),
                              segment(x, y, -0.3f, 0.3f, -0.85f, 0.85f, 0.08f),
                              segment(x, y, 0.3f, -0.3f, 0.85f, -0.85f, 0.08f),
                              segment(x, y, -0.3f, -0.3f, -0.85f, -0.85f, 0.08f)});
    return white(d);
}

Paint pickup(float x, float y) {
    return white(std::min(ringAt(x, y, 0.75f, 0.07f), std::hypot(x, y) - 0.18f));
}

Paint swap(float x, float y) {
    // A ring broken at two sides, with arrow heads on the breaks.
    float d = ringAt(x, y, 0.7f, 0.07f);
    // Pushes the distance above zero near y = 0: at (0.7, 0) the ring's -0.07 becomes 0.25, so
    // nothing is drawn there.
    if (std::fabs(y) < 0.25f) d = std::max(d, 0.25f - std::fabs(y));
    // Joined after the cut, which would otherwise trim the arrow tips. With y down, the right head
    // points down and the left one up, so the ring reads as turning clockwise.
    d = std::min({d, segment(x, y, 0.7f, -0.25f, 0.45f, -0.5f, 0.07f),
                  segment(x, y, 0.7f, -0.25f, 0.95f, -0.5f, 0.07f),
                  segment(x, y, -0.7f, 0.25f, -0.45f, 0.5f, 0.07f),
                  segment(x, y, -0.7f, 0.25f, -0.95f, 0.5f, 0.07f)});
    return white(d);
}

Paint noPickup(float x, float y) {
    // The slash ends at 0.53 on both axes, a radius of about 0.75, so it meets the middle of the
    // ring's stroke.
    return white(std::min(ringAt(x, y, 0.75f, 0.08f), segment(x, y, -0.53f, -0.53f, 0.53f, 0.53f, 0.08f)));
}

Paint painVignette(float x, float y) {
    // Clear up to radius 0.45 and full from 1.2, which only the corners reach; the middle of a
    // side, at radius 1, gets an alpha of about 0.54 after squaring.
    const float edge = std::clamp((std::hypot(x, y) - 0.45f) / 0.75f, 0.0f, 1.0f);
    return {edge * edge};
}

// Looking down a scope: black round a clear circle, a thin reticle across it with heavier posts
// towards the rim. Its own colours: it is never tinted.
Paint scope(float x, float y) {
    const float r = std::hypot(x, y);
    // Inverted coverage: opaque beyond the circle, clear within it.
    const float outside = 1.0f - coverage(r - 0.97f);
    const float thin = std::max(coverage(std::fabs(x) - 0.01f), coverage(std::fabs(y) - 0.01f));
    const bool post = r > 0.45f && (std::fabs(x) < 0.02f || std::fabs(y) < 0.02f);
    const float rim = coverage(std::fabs(r - 0.95f) - 0.02f) * 0.6f;
    // The strongest of the layers wins rather than their sum, so crossing lines do not darken each
    // other.
    return {std::max({outside, thin * 0.9f, post ? 1.0f : 0.0f, rim}), 0.0f, 0.0f, 0.0f};
}

Paint coin(float x, float y) {
    const float r = std::hypot(x, y);
    // The disc alone decides the alpha; the rim ring and the centre bar below change the colour
    // and pass that alpha on.
    Paint paint{coverage(r - 0.9f), 1.0f, 0.78f, 0.2f};
    if (r > 0.72f && r < 0.8f) paint = {paint.alpha, 0.8f, 0.55f, 0.1f};
    if (std::fabs(x) < 0.1f && std::fabs(y) < 0.45f) paint = {paint.alpha, 0.85f, 0.6f, 0.12f};
    return paint;
}

Paint padlock(float x, float y) {
    // A box as the overlap of two bands: x within 0.6 of the middle, y from -0.1 to 0.8.
    const float body = std::max(std::fabs(x) - 0.6f, std::fabs(y - 0.35f) - 0.45f);
    // Only the upper half of the shackle's ring shows; the lower half is inside the body.
    const float shackle = y > -0.1f ? 1.0f : ringAt(x, y + 0.1f, 0.38f, 0.09f);
    const float hole = std::hypot(x, y - 0.3f) - 0.1f;
    // The negated hole cuts through the body: at (0, 0.3) the body gives -0.4 but the hole 0.1, so
    // the keyhole's middle is transparent.
    return white(std::max(std::min(body, shackle), -hole));
}

Paint circle(float x, float y) {
    // Stopping at 0.95 leaves room for the soft edge inside the picture.
    return white(std::hypot(x, y) - 0.95f);
}

} // namespace

// Names must match exactly, including case; an unknown one gives nullopt, which the caller has to
// handle. Each call draws the picture afresh.
std::optional<Rgba8Image> drawTexture(std::string_view name) {
    if (name == "Crosshair") return render(crosshair);
    if (name == "HitMarker") return render(hitMarker);
    if (name == "Pickup") return render(pickup);
    if (name == "Swap") return render(swap);
    if (name == "NoPickup") return render(noPickup);
    if (name == "PainVignette") return render(painVignette);
    if (name == "Coin") return render(coin);
    if (name == "Scope") return render(scope);
    if (name == "Padlock") return render(padlock);
    if (name == "Circle") return render(circle);
    return std::nullopt;
}

} // namespace platform::render
