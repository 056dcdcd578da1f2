#pragma once
/// Small steps the level props share: refusing damage that is not a number, and leaving copies
/// of effect or wreckage objects where a prop stood.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

#include <string_view>

namespace platform {

class Engine;
class GameObject;

namespace propEffects {

/// False (with a warning naming the prop) when `damage` is NaN or infinite.
bool acceptDamage(const GameObject& prop, float damage);

/// A copy of `original` at the pose, active, or nothing when `original` is null. With
/// `lifetime` above 0 the copy is removed that many seconds of game time later.
GameObject* leaveCopy(Engine& engine, const GameObject* original, Vector3 position, Quaternion rotation,
                      float lifetime = 0.0f);

} // namespace propEffects
} // namespace platform
