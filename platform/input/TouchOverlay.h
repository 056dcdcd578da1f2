#pragma once
/// The on-screen touch controls of one engine (TouchButton and TouchStick components that are
/// shown), and the place where the window layer hands every finger and mouse pointer, in screen
/// pixels. Each pointer is offered to the UI first (the engine's UiSystem, when there is one): a
/// press on a menu button or a pause button is the UI's. Otherwise a touch button under it takes
/// it, else a stick whose area holds it; buttons shown later lie on top of earlier ones, and
/// buttons on top of sticks. Each finger keeps its owner by id until it lifts, so two thumbs can
/// move and look at once.
///
/// A press and release between two input steps still holds its button for one frame.
///
/// In the player's left-handed layout (DeviceSettings) every control sits mirrored down the
/// screen's middle: the move stick on the right, the fire cluster on the left.
///
/// Limits: main thread only; rectangles use UiSystem::mappingFor (the UI's screen mapping).

#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/input/ControlSource.h"
#include "platform/ui/PointerId.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace platform {

class Engine;
class TouchButton;
class TouchStick;

class TouchOverlay : public ControlSource {
public:
    /// Picks up the touch controls already shown.
    explicit TouchOverlay(Engine& engine);

    /// True when the UI or an on-screen control took the press.
    bool pointerDown(PointerId pointer, Vector2 screenPoint);
    /// True when the pointer belongs to the UI or to an on-screen control.
    bool pointerMove(PointerId pointer, Vector2 screenPoint);
    bool pointerUp(PointerId pointer, Vector2 screenPoint);

    /// The shown controls, for drawing, and where they are on the screen.
    std::vector<TouchButton*> buttons() const;
    std::vector<TouchStick*> sticks() const;
    Rect screenRect(const TouchButton& button) const;
    Rect screenRect(const TouchStick& stick) const;
    /// Where the stick's base is drawn while no finger holds it.
    Rect restingRect(const TouchStick& stick) const;

    void contribute(ControlFrame& frame) override;
    /// Lets go of every finger (the app went to the background).
    void releaseAll() override;

private:
    friend class TouchButton;
    friend class TouchStick;

    enum class Owner { Ui, Button, Stick, Nobody };
    struct Finger {
        PointerId pointer;
        Owner owner;
        Ref<TouchButton> button;
        Ref<TouchStick> stick;
    };

    void attach(TouchButton& button);
    void detach(TouchButton& button);
    void attach(TouchStick& stick);
    void detach(TouchStick& stick);
    Finger* finger(PointerId pointer);
    void lift(Finger& finger);
    float stickRadiusPixels(const TouchStick& stick) const;
    Rect place(const UiRect& rect) const;

    Engine& engine_;
    std::vector<Ref<TouchButton>> buttons_;
    std::vector<Ref<TouchStick>> sticks_;
    std::vector<Finger> fingers_;
};

} // namespace platform
