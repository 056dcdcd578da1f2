#pragma once
// Small animated scenes: an engine stepped in frames of 1/8 s (exact in binary, so clip times
// read back exactly) and clips whose offsets tell at a glance which clip moved an object.

#include "platform/animation/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <memory>

namespace platform::testing {

inline constexpr float kFrame = 0.125f;

/// A 1 s clip sliding its object from 0 to `to` along a straight line.
inline std::shared_ptr<const AnimationClip> slide(const char* name, Vector3 to,
                                                  WrapMode wrap = WrapMode::Once) {
    return AnimationClip::build(name, 1.0f).wrap(wrap).position(0.0f, {}).position(1.0f, to).make();
}

class AnimationTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessRunner runner{engine, HeadlessRunner::Options{kFrame, 1}};

    void step(int frames = 1) { runner.step(frames); }
};

inline void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace platform::testing
