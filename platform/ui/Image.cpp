/*
 * Keeps an image's fill fraction within 0..1, leaving the old value in place when NaN arrives.
 */
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

#include <cmath>

namespace platform {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) {
        log::warning("Image \"" + gameObject().name() + "\": fill amount NaN ignored");
        return;
    }
    fillAmount_ = math::clamp01(amount);
}

} // namespace platform
