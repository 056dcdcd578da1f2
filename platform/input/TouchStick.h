#pragma once
/// An on-screen virtual stick (move or look). A finger that goes down inside `area` becomes the
/// stick's centre; dragging it sets the two axes to its offset from there divided by `radius`
/// (in reference pixels, scaled like the layout), limited to length 1, x to the right and y up:
/// -1..1 each. Lifting the finger sets both to 0. One finger drives a stick at a time; a second
/// finger inside its area passes to whatever lies under it.
///
/// `deadZone` (0 by default: the game applies its own) is radial: a deflection shorter than it
/// reads 0 and the rest is rescaled so full deflection still reads 1.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace platform {

class TouchStick : public Component {
public:
    TouchStick() = default;
    TouchStick(const TouchStick& other)
        : Component(other), axisX(other.axisX), axisY(other.axisY), area(other.area), radius(other.radius),
          deadZone(other.deadZone), restingBase(other.restingBase), takesMouse(other.takesMouse) {}

    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";
    /// Default: the left half of the screen.
    UiRect area = UiRect::stretched({0, 0}, {0.5f, 1});
    float radius = 100.0f;
    float deadZone = 0.0f;
    /// Where the stick's base shows while nobody holds it, telling the thumb where to go; a
    /// size of 0 shows nothing until a finger lands (a look area).
    UiRect restingBase = UiRect::anchored({0, 1}, {40, -40}, {0, 0}, {0, 1});
    /// Whether the mouse may drag it. A look area leaves the mouse to look by itself.
    bool takesMouse = true;

    bool engaged() const { return engaged_; }
    /// Where the finger went down and where the knob is drawn, in screen pixels.
    Vector2 origin() const { return origin_; }
    Vector2 knob() const { return knob_; }
    /// The axes it reports now: x right, y up, length at most 1.
    Vector2 value() const { return value_; }

    /// The stick's reading for a finger at `finger` that went down at `origin`, both in screen
    /// pixels (y down), with the radius in screen pixels. A radius that is not positive reads 0;
    /// a dead zone is taken within 0..0.99.
    static Vector2 deflection(Vector2 origin, Vector2 finger, float radiusPixels, float deadZone);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class TouchOverlay;

    void engage(Vector2 point);
    void follow(Vector2 point, float radiusPixels);
    void disengage();

    bool engaged_ = false;
    Vector2 origin_;
    Vector2 knob_;
    Vector2 value_;
};

} // namespace platform
