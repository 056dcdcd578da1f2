#include "platform/kit/PainFlash.h"

#include "platform/core/Engine.h"

namespace platform {

void PainFlash::StartFlash(Color color, const std::string& texture, float length) {
    fadeColor = color;
    fadeTexture = texture;
    fadeLength = length;
    direction = FadeDirection::In;
    beginFade();
}

void PainFlash::onFadeFinished() {
    // Each hit makes its own flash object; a spent one would only pile up.
    engine().destroy(gameObject());
}

} // namespace platform
