#include "platform/kit/CameraController.h"

namespace platform {

CameraController* CameraController::main(Engine&) { return nullptr; }
float CameraController::targetFov() const { return defaultFov; }
void CameraController::awake() {}
void CameraController::start() {}
void CameraController::lateUpdate() {}

} // namespace platform
