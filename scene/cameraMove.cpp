/*
 * Adds pointer input to a running yaw and pitch, rebuilds the rotation from them, then moves along
 * the new facing. Without touch controls each axis reads 0.
 */
#include "scene/cameraMove.h"

#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchControls.h"

using namespace platform;

namespace {
const Vector3 kUp{0.0f, 1.0f, 0.0f};
const Vector3 kLeft{-1.0f, 0.0f, 0.0f};
} // namespace

void cameraMove::update() {
    const TouchControls* controls = engine().service<TouchControls>();
    const auto axis = [&](std::string_view name) { return controls ? controls->getAxis(name) : 0.0f; };

    X += axis("Mouse X") * rSpeed;
    Y += axis("Mouse Y") * rSpeed;
    Transform& view = transform();
    view.setLocalRotation(Quaternion::angleAxis(X, kUp));
    // Multiplied on the right, the pitch turns about the already yawed left axis, which keeps the
    // view from rolling.
    view.setLocalRotation(view.localRotation() * Quaternion::angleAxis(Y, kLeft));

    // At the default speed, a 0.1 second frame at full axis moves 2 units.
    const float step = mSpeed * engine().time().deltaTime();
    view.setPosition(view.position() + view.forward() * (step * axis("Vertical")));
    view.setPosition(view.position() + view.right() * (step * axis("Horizontal")));
}
