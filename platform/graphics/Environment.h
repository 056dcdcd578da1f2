#pragma once
/// How a scene's world is lit and coloured around the player: the sky, the fog that takes the
/// sky's horizon colour and closes in with distance, and the ambient light from sky and ground.
/// A scene holds at most one; the drawing layer uses the first it finds, or its own defaults.
///
/// Limits: the sun or moon is a directional Light of its own, not part of this.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class Environment : public Component {
public:
    Color skyTop{0.20f, 0.28f, 0.45f, 1.0f};
    Color skyHorizon{0.75f, 0.55f, 0.40f, 1.0f};
    /// Ambient light from above and below, blended by a surface's facing.
    Color ambientSky{0.35f, 0.38f, 0.45f, 1.0f};
    Color ambientGround{0.18f, 0.15f, 0.12f, 1.0f};
    /// Fog: none nearer than `fogStart`, full at `fogEnd` (metres), in the horizon colour.
    float fogStart = 15.0f;
    float fogEnd = 60.0f;
};

} // namespace platform
