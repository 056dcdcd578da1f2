#pragma once
/// A picture on a panel: a named sprite tinted by `color` (white shows it as it is; an empty
/// sprite fills the rectangle with the colour). `fillAmount` shows only that fraction of it, from
/// the left, for bars.

#include "platform/core/Color.h"
#include "platform/ui/Widget.h"

#include <string>

namespace platform {

class Image : public Widget {
public:
    Color color = Color::white();
    std::string sprite;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; NaN is refused with a warning.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace platform
