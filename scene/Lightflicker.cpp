/*
 * Blends between the two intensities by noise sampled at a fixed row and the current time.
 */
#include "scene/Lightflicker.h"

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Noise.h"
#include "platform/graphics/Light.h"

using namespace platform;

namespace {
constexpr float kHighestNoiseRow = 6.0f;
} // namespace

void Lightflicker::start() {
    randomintensity = engine().random().range(0.0f, kHighestNoiseRow);
}

void Lightflicker::update() {
    const float noise = math::perlinNoise(randomintensity, static_cast<float>(engine().time().time()));
    mylight = gameObject().getComponent<Light>();
    // With the default limits a noise of 0.5 gives 1.5; without a light the frame is skipped.
    if (Light* light = mylight.get())
        light->intensity = math::lerp(minFlickerIntensity, maxFlickerIntensity, noise);
}
