#include "platform/kit/AimController.h"

namespace platform {

void AimController::start() {}
void AimController::update() {}

} // namespace platform
