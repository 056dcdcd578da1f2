#pragma once
/// From the reference resolution that layouts are made for to the real screen: one scale, the
/// largest at which the reference resolution fits the screen whole (scale to fit), applied to
/// every widget's offset and size, while anchors follow the real screen's edges. A 1280x720
/// layout on a 2340x1080 phone is drawn at scale 1.5; widgets anchored to a side stay on that
/// side and full-screen panels stretch to the whole screen.

#include "platform/core/Vector.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiRect.h"

namespace platform {

class ScreenMapping {
public:
    /// Sizes that are not positive and finite are replaced by 1x1 (the caller warns).
    ScreenMapping(Vector2 referenceResolution, Vector2 screenSize);

    Vector2 referenceResolution() const { return reference_; }
    Vector2 screenSize() const { return screen_; }
    /// Screen pixels per reference pixel.
    float scale() const { return scale_; }

    /// The widget's rectangle in screen pixels (top-left origin, y down).
    Rect place(const UiRect& rect) const;

private:
    Vector2 reference_;
    Vector2 screen_;
    float scale_;
};

} // namespace platform
