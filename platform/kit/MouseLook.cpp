#include "platform/kit/MouseLook.h"

namespace platform {

void MouseLook::start() {}
void MouseLook::update() {}

} // namespace platform
namespace platform {
void MouseLook::setAngles(float, float) {}
} // namespace platform
