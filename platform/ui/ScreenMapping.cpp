#include "platform/ui/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float usableLength(float length) {
    return std::isfinite(length) && length > 0.0f ? length : 1.0f;
}

Vector2 usableSize(Vector2 size) {
    return {usableLength(size.x), usableLength(size.y)};
}

struct Span {
    float start;
    float length;
};

// One axis of UiRect's rule: the anchor span on the screen, grown by the scaled size, with the
// pivot at the span's pivot point moved by the scaled position.
Span placeAxis(float anchorMin, float anchorMax, float pivot, float position, float size, float screen,
               float scale) {
    const float spanStart = anchorMin * screen;
    const float spanLength = (anchorMax - anchorMin) * screen;
    const float length = spanLength + size * scale;
    const float pivotPoint = spanStart + pivot * spanLength + position * scale;
    return {pivotPoint - pivot * length, length};
}

} // namespace

ScreenMapping::ScreenMapping(Vector2 referenceResolution, Vector2 screenSize)
    : reference_(usableSize(referenceResolution)), screen_(usableSize(screenSize)),
      scale_(std::min(screen_.x / reference_.x, screen_.y / reference_.y)) {}

Rect ScreenMapping::place(const UiRect& rect) const {
    const Span x = placeAxis(rect.anchorMin.x, rect.anchorMax.x, rect.pivot.x, rect.position.x, rect.size.x,
                             screen_.x, scale_);
    const Span y = placeAxis(rect.anchorMin.y, rect.anchorMax.y, rect.pivot.y, rect.position.y, rect.size.y,
                             screen_.y, scale_);
    return {x.start, y.start, x.length, y.length};
}

} // namespace platform
