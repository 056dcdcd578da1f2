#pragma once
/// A widget the player uses: button, slider, toggle. While `interactable` is false it is drawn
/// greyed, stops presses and reacts to none; code can still set its value.

#include "platform/ui/Widget.h"

namespace platform {

class Selectable : public Widget {
public:
    bool interactable = true;

    bool takesPointer() const override { return interactable; }
    /// Held down by a pointer right now (drawn pressed).
    bool isPressed() const { return pressCount_ > 0; }

protected:
    void pointerPressed(Vector2 point, const Rect& placed) override;
    void pointerReleased(Vector2 point, const Rect& placed) override;
    void pointerCancelled() override;
    void onDisable() override;

    /// A press that ends inside the widget while it is still interactable: a click.
    virtual void clicked() {}

private:
    int pressCount_ = 0;
};

} // namespace platform
