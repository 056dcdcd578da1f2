#pragma once
/// Which point of a text's box its position names: a text aligned MiddleCenter is centred on
/// its rectangle (widgets) or on its screen point (HUD texts).

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

} // namespace platform
