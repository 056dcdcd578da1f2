#pragma once
/// A light on its object: the sun, a muzzle flash's flare, a weapon's flashlight. The drawing
/// layer lights the scene with every enabled light on an active object; the game switches them
/// with Component::setEnabled and fades them through `intensity`.
///
/// Limits: no shadows; a spot light shines along its object's forward axis.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    /// Reach of point and spot lights, scene units.
    float range = 10.0f;
    /// Full cone angle of a spot light, degrees.
    float spotAngle = 30.0f;
};

} // namespace platform
