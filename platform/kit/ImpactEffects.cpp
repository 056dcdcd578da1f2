#include "platform/kit/ImpactEffects.h"

#include "platform/core/GameObject.h"

namespace platform {

void ImpactEffects::ImpactEffect(Collider*, Vector3, bool, bool, Vector3) {}
void ImpactEffects::BulletMarks(const RaycastHit&, bool) {}
void ImpactEffects::BulletTracers(Vector3, Vector3, float, float, bool) {}
int ImpactEffects::markCount() { return 0; }

} // namespace platform
