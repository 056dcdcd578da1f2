/*
 * Copies one game number into the text element beside it in each late update. The number is
 * formatted in a stack buffer and assigned to the element's text, then the element is shifted by
 * the change in offset. The element is looked up through element(), which also gives it its
 * starting colour, so both awake and lateUpdate go through that call.
 */
#include "platform/kit/HudText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/HudTextElement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

namespace {

/// Appends the number to `text` at `end`, returning the new end.
char* writeNumber(char* end, char* limit, int value) {
    return std::to_chars(end, limit, value).ptr;
}

} // namespace

std::string HudText::displayedText() const {
    std::string text;
    writeDisplayedText(text);
    return text;
}

void HudText::writeDisplayedText(std::string& into) const {
    // Written in place: the element's text keeps its memory, so a frame's HUD costs none.
    char text[32];
    // The longest text is two 32-bit ints of 11 characters each plus the three-character
    // separator, 25 in all, so the separator can be written without checking the limit.
    char* const limit = text + sizeof text;
    char* end = text;
    switch (kind) {
    case HudTextKind::Health:
        // The blow that kills takes the health below nothing; the screen says 0, not minus.
        end = writeNumber(end, limit, math::roundHalfToEven(std::max(healthGui, 0.0f)));
        break;
    case HudTextKind::Hunger:
        end = writeNumber(end, limit, math::roundHalfToEven(hungerGui));
        break;
    case HudTextKind::Thirst:
        end = writeNumber(end, limit, math::roundHalfToEven(thirstGui));
        break;
    case HudTextKind::Ammo:
        if (showMags) {
            end = writeNumber(end, limit, ammoGui);
            for (const char c : {' ', '/', ' '})
                *end++ = c;
        }
        end = writeNumber(end, limit, ammoGui2);
        break;
    }
    into.assign(text, end);
}

void HudText::awake() {
    // Called for its side effect: the element takes its normal colour before the first late
    // update.
    element();
}

void HudText::lateUpdate() {
    HudTextElement* shown = element();
    if (!shown) return;
    writeDisplayedText(shown->text);
    const Vector2 offset = offsetInUse();
    // Only the difference is added: going from 5 to 8 moves the element by 3, and an unchanged
    // offset moves it by 0.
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
    // One bad component drops both. A NaN added to pixelOffset would stay there, since no later
    // difference could bring it back to a number.
    if (std::isfinite(horizontalOffsetAmt) && std::isfinite(verticalOffsetAmt))
        return {horizontalOffsetAmt, verticalOffsetAmt};
    if (!warnedBadOffset_)
        log::warning("HudText on '" + gameObject().name() +
                     "' was given an offset that is not a number; kept at 0");
    warnedBadOffset_ = true;
    return {};
}

} // namespace platform
