#pragma once
/// A UI element with a rectangle (see UiRect) on a panel: what the renderer draws there and what
/// takes presses inside it. Widgets are drawn in hierarchy order, each object's components in
/// order, then its children; the last one drawn under a point is the one a press reaches.
///
/// `raycastTarget`: whether it stops a press. A press on a target that does not take presses (an
/// image, a switched-off button) is swallowed there, so a panel's background keeps presses from
/// reaching the panel underneath; the art of an on-screen touch control therefore sets it false,
/// or the touch control never sees the finger.

#include "platform/core/Vector.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Widget : public UiElement {
public:
    UiRect rect;
    bool raycastTarget = true;
    /// A control for the right thumb (the grenade button, its counter): in the player's
    /// left-handed layout it sits mirrored on the left, like the touch controls.
    bool followsHandedness = false;

    /// True when a press inside it is its own (an interactable button, slider or toggle).
    virtual bool takesPointer() const { return false; }

protected:
    friend class UiSystem;

    // Pointer steps, run by the UiSystem at the input step of the frame; `placed` is the
    // widget's rectangle on the screen at that moment.
    virtual void pointerPressed(Vector2 /*point*/, const Rect& /*placed*/) {}
    virtual void pointerDragged(Vector2 /*point*/, const Rect& /*placed*/) {}
    virtual void pointerReleased(Vector2 /*point*/, const Rect& /*placed*/) {}
    /// The press ended without a release on it (the pointer went to another use).
    virtual void pointerCancelled() {}
};

} // namespace platform
