#include "platform/kit/SceneFader.h"

#include "platform/core/Engine.h"

namespace platform {

void SceneFader::StartFade(Color color, float length, FadeDirection fadeDirection) {
    fadeColor = color;
    fadeLength = length;
    direction = fadeDirection;
    holding_ = false;
    beginFade();
}

void SceneFader::onFadeFinished() {
    if (direction == FadeDirection::In) {
        engine().destroy(gameObject());
        return;
    }
    // Stay black until what comes next replaces the scene.
    holding_ = true;
}

} // namespace platform
