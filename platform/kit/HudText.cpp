#include "platform/kit/HudText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/HudTextElement.h"

#include <cmath>
#include <string>

namespace platform {

namespace {

std::string wholeNumber(double value) {
    return std::to_string(math::roundHalfToEven(value));
}

} // namespace

std::string HudText::displayedText() const {
    switch (kind) {
    case HudTextKind::Health:
        return wholeNumber(healthGui);
    case HudTextKind::Hunger:
        return wholeNumber(hungerGui);
    case HudTextKind::Thirst:
        return wholeNumber(thirstGui);
    case HudTextKind::Ammo:
        return showMags ? std::to_string(ammoGui) + " / " + std::to_string(ammoGui2)
                        : std::to_string(ammoGui2);
    }
    return {};
}

void HudText::awake() {
    element();
}

void HudText::lateUpdate() {
    HudTextElement* shown = element();
    if (!shown) return;
    shown->text = displayedText();
    const Vector2 offset = offsetInUse();
    shown->pixelOffset += offset - appliedOffset_;
    appliedOffset_ = offset;
}

HudTextElement* HudText::element() {
    if (!element_ || &element_->gameObject() != &gameObject()) {
        element_ = gameObject().getComponent<HudTextElement>();
        if (!element_) {
            if (!warnedNoElement_)
                log::warning("HudText on '" + gameObject().name() +
                             "' has no HudTextElement beside it; nothing is shown");
            warnedNoElement_ = true;
            return nullptr;
        }
    }
    if (!colourSeeded_) {
        element_->color = textColor;
        colourSeeded_ = true;
    }
    return element_.get();
}

Vector2 HudText::offsetInUse() {
    if (std::isfinite(horizontalOffsetAmt) && std::isfinite(verticalOffsetAmt))
        return {horizontalOffsetAmt, verticalOffsetAmt};
    if (!warnedBadOffset_)
        log::warning("HudText on '" + gameObject().name() +
                     "' was given an offset that is not a number; kept at 0");
    warnedBadOffset_ = true;
    return {};
}

} // namespace platform
