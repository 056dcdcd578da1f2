#pragma once
/// A short burst of light and fire that grows and fades on its own: an explosion's fire ball, a
/// spark. Over `lifetime` seconds of game time its object grows to `growth` times its size, the
/// glow of its renderers ("_TintColor" alpha) and the intensity of its light fall to nothing;
/// then it switches them off. Each copy fades materials of its own, starting from the template's
/// values.
///
/// Limits: it leaves removing its object to whoever made it (props and grenades remove their
/// effect copies after a few seconds).

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

#include <vector>

namespace platform {

class FlareFade : public Component {
public:
    float lifetime = 0.6f;
    float growth = 2.5f;

protected:
    void start() override;
    void update() override;

private:
    void show(float fraction);

    double startTime_ = 0.0;
    Vector3 startScale_{1, 1, 1};
    float startIntensity_ = 0.0f;
    std::vector<float> startAlphas_;
    bool done_ = false;
};

} // namespace platform
