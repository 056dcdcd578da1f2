#include "platform/kit/MovementController.h"

namespace platform {

void MovementController::start() {}
void MovementController::update() {}

} // namespace platform
