#include "platform/kit/OriginShifter.h"

namespace platform {

void OriginShifter::Recenter(Vector3) {}
void OriginShifter::lateUpdate() {}

} // namespace platform
