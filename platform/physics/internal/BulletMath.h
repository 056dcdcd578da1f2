#pragma once
/// Conversions between the engine's maths and Bullet's. Both use the same component formulas
/// (Hamilton quaternions, the usual cross product), so the numbers carry over one to one; the
/// engine's left-handed reading of the axes changes nothing Bullet computes. Internal to the
/// physics service.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace platform::internal {

inline btVector3 toBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBullet(Vector3 position, Quaternion rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline bool isFinite(float value) {
    return std::isfinite(value);
}
inline bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool isFinite(const btTransform& t) {
    return isFinite(fromBullet(t.getOrigin())) && isFinite(fromBullet(t.getRotation()));
}

} // namespace platform::internal
