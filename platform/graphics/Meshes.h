#pragma once
/// The shapes every drawing layer knows by name, for `Renderer::meshName`. Each is centred on
/// its object and one unit across, so the object's scale gives its size: a wall 6 m long, 3 m
/// high and 0.5 m thick is a "Box" scaled (6, 3, 0.5).

#include <string_view>

namespace platform::meshes {

inline constexpr std::string_view Box = "Box";
inline constexpr std::string_view Sphere = "Sphere";
/// Upright, along y.
inline constexpr std::string_view Cylinder = "Cylinder";
/// Upright, along y: a cylinder with half spheres at its ends.
inline constexpr std::string_view Capsule = "Capsule";
/// A ramp: a box whose top slopes from y = -0.5 at z = -0.5 up to y = +0.5 at z = +0.5.
inline constexpr std::string_view Wedge = "Wedge";
/// A flat square in the object's x-y plane, facing +z.
inline constexpr std::string_view Quad = "Quad";
/// The star-shaped flash at a muzzle, drawn additively with "_TintColor".
inline constexpr std::string_view MuzzleFlash = "MuzzleFlash";

} // namespace platform::meshes
