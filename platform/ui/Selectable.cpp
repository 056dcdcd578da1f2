#include "platform/ui/Selectable.h"

namespace platform {

void Selectable::pointerPressed(Vector2, const Rect&) {
    ++pressCount_;
}

void Selectable::pointerReleased(Vector2 point, const Rect& placed) {
    if (pressCount_ == 0) return; // its press was cut short by a disable
    --pressCount_;
    if (interactable && placed.contains(point)) clicked();
}

void Selectable::pointerCancelled() {
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::onDisable() {
    pressCount_ = 0;
    Widget::onDisable();
}

} // namespace platform
