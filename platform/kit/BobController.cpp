#include "platform/kit/BobController.h"

namespace platform {

void BobController::start() {}
void BobController::update() {}

} // namespace platform
