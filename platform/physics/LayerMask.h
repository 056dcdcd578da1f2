#pragma once
/// Layer masks: bit n stands for layer n (0..31), the layer of a collider's scene object.
/// Queries take a mask of the layers they may meet; the layer collision matrix of PhysicsWorld
/// keeps one such mask per layer.

#include <cstdint>

namespace platform {

using LayerMask = std::uint32_t;

/// Objects on this layer are left out of queries with the default mask (the "Ignore Raycast"
/// layer of the scenes).
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// Every layer but kIgnoreRaycastLayer.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

/// The mask holding only `layer`; 0 for numbers outside 0..31.
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

} // namespace platform
