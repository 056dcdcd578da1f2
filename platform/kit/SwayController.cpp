#include "platform/kit/SwayController.h"

namespace platform {

void SwayController::start() {}
void SwayController::update() {}

} // namespace platform
