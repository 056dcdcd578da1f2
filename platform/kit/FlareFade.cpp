/*
 * Plays a fade as a function of elapsed game time. start records the scale, light intensity and
 * tint alphas, and update turns the time since then into a fraction from 0 to 1 for show. Since
 * show works from the recorded values, not from the last frame's, the frame rate does not change
 * the curve.
 */
#include "platform/kit/FlareFade.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <memory>

namespace platform {

namespace {
constexpr std::string_view kTint = "_TintColor";
}

void FlareFade::start() {
    startTime_ = engine().time().time();
    startScale_ = transform().localScale();
    if (const Light* light = gameObject().getComponent<Light>()) startIntensity_ = light->intensity;
    for (Renderer* renderer : gameObject().getComponentsInChildren<Renderer>()) {
        // A copy shares its template's materials: fade its own, so the next blast starts bright.
        for (MaterialPtr& material : renderer->materials)
            if (material) material = std::make_shared<Material>(*material);
        // A renderer without a material still gets an entry, so the indices match the renderer
        // order that show walks through.
        startAlphas_.push_back(renderer->material() ? renderer->material()->getColor(kTint).a : 0.0f);
    }
    show(0.0f);
}

void FlareFade::update() {
    if (done_) return;
    // A lifetime of 0 or less counts as finished, which also avoids dividing by zero.
    const float fraction =
        lifetime > 0.0f ? static_cast<float>(engine().time().time() - startTime_) / lifetime : 1.0f;
    show(std::clamp(fraction, 0.0f, 1.0f));
}

void FlareFade::show(float fraction) {
    const float left = 1.0f - fraction;
    // With growth 2.5, halfway through the scale factor is 1 + 1.5 * 0.5 = 1.75.
    transform().setLocalScale(startScale_ * (1.0f + (growth - 1.0f) * fraction));
    if (Light* light = gameObject().getComponent<Light>()) {
        // Squared, so the light dies faster than the glow: halfway it is at a quarter, the alphas
        // at half.
        light->intensity = startIntensity_ * left * left;
        if (fraction >= 1.0f) light->setEnabled(false);
    }
    std::size_t i = 0;
    for (Renderer* renderer : gameObject().getComponentsInChildren<Renderer>()) {
        if (Material* material = renderer->material(); material && i < startAlphas_.size()) {
            Color tint = material->getColor(kTint);
            tint.a = startAlphas_[i] * left;
            material->setColor(kTint, tint);
        }
        ++i;
        if (fraction >= 1.0f) renderer->setEnabled(false);
    }
    done_ = fraction >= 1.0f;
}

} // namespace platform
