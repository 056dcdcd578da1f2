#pragma once
/// Which layers' bodies touch: one mask per layer, kept symmetric. Everything touches at first.
/// Internal to the physics service.

#include "platform/physics/LayerMask.h"

#include <array>

namespace platform::internal {

class LayerCollisionMatrix {
public:
    static constexpr int kLayers = 32;

    LayerCollisionMatrix() { rows_.fill(kAllLayers); }

    static bool isLayer(int layer) { return layer >= 0 && layer < kLayers; }

    /// The layers that `layer` touches; the mask Bullet gets for a body on that layer.
    LayerMask row(int layer) const { return isLayer(layer) ? rows_[static_cast<std::size_t>(layer)] : 0; }
    bool collides(int a, int b) const { return (row(a) & layerBit(b)) != 0; }

    /// Both layers must be valid.
    void set(int a, int b, bool collide) {
        setBit(a, b, collide);
        setBit(b, a, collide);
    }

private:
    void setBit(int row, int column, bool on) {
        LayerMask& mask = rows_[static_cast<std::size_t>(row)];
        mask = on ? (mask | layerBit(column)) : (mask & ~layerBit(column));
    }

    std::array<LayerMask, kLayers> rows_;
};

} // namespace platform::internal
