/*
 * Turns a collider's description and its object's scale into a Bullet shape and a scaled center.
 * Sizes use the magnitude of the scale and the center uses its sign, so a mirrored object moves
 * the shape across without turning it inside out. Non-finite input returns no shape, and
 * PhysicsBody skips that collider.
 */
#include "platform/physics/internal/ShapeFactory.h"

#include "platform/physics/internal/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace platform::internal {

namespace {

constexpr float kMinimumExtent = 0.001f;

// Drops the sign and keeps flat shapes from vanishing: 0 becomes 0.001, and -2 becomes 2.
float extent(float value) {
    return std::max(std::fabs(value), kMinimumExtent);
}

Vector3 magnitudes(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float component(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// cylinder is the length between the centers of the two end caps, as Bullet expects, not the full
// height.
std::unique_ptr<btConvexInternalShape> makeCapsule(float radius, float cylinder, int axis) {
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

bool isFiniteDescription(const ColliderShape& d) {
    return isFinite(d.center) && isFinite(d.size) && std::isfinite(d.radius) && std::isfinite(d.height);
}

} // namespace

ScaledShape makeShape(const ColliderShape& description, Vector3 scale) {
    ScaledShape made;
    if (!isFiniteDescription(description) || !isFinite(scale)) return made;
    const Vector3 s = magnitudes(scale);
    // A center x of 2 under a scale of -3 lands at -6, while a size of 1 becomes 3.
    const Vector3 center{description.center.x * scale.x, description.center.y * scale.y,
                         description.center.z * scale.z};
    made.center = toBullet(center);

    switch (description.kind) {
    case ColliderShape::Kind::Box: {
        const Vector3 size = magnitudes(description.size);
        const btVector3 half(extent(size.x * s.x) * 0.5f, extent(size.y * s.y) * 0.5f,
                             extent(size.z * s.z) * 0.5f);
        made.shape = std::make_unique<btBoxShape>(half);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
        // gives 1.5.
        const float largest = std::max({s.x, s.y, s.z});
        made.shape = std::make_unique<btSphereShape>(extent(description.radius * largest));
        break;
    }
    case ColliderShape::Kind::Capsule: {
        // A direction outside 0 to 2 falls back to the y axis.
        const int axis = description.direction >= 0 && description.direction <= 2 ? description.direction : 1;
        // The modulo picks the two other axes: for axis 2 they are 0 and 1.
        const float across = std::max(component(s, (axis + 1) % 3), component(s, (axis + 2) % 3));
        const float radius = extent(description.radius * across);
        const float height = std::fabs(description.height) * component(s, axis);
        // The height includes both caps: height 2 with radius 0.5 leaves a cylinder of 1. Height
        // 0.8 would leave -0.2, so it is held at 0 and the capsule becomes a sphere.
        made.shape = makeCapsule(radius, std::max(0.0f, height - 2.0f * radius), axis);
        break;
    }
    }
    return made;
}

} // namespace platform::internal
