/*
 * Checks how animation clips are built and sampled, with no engine and no playback. Each test
 * chains calls on the builder from AnimationClip::build, takes the finished clip from make() and
 * then reads its tracks or asks sample or wrappedTime for a value. Keys go to the track chosen
 * last, and those added before any track() call get a track as well. The tests share no state.
 */
#include "AnimationFixture.h"
#include "platform/core/Log.h"

#include <cmath>
#include <limits>

namespace platform::testing {
namespace {

TEST(AnimationClipTest, CurvesInterpolateBetweenSortedKeysAndHoldOutsideThem) {
    // Keys given out of order: the builder sorts them.
    const auto clip = AnimationClip::build("Reload", 2.0f)
                          .position(2.0f, {0, 0, 0})
                          .position(0.0f, {0, 0, 0})
                          .position(1.0f, {0, -2, 0})
                          .make();
    const auto& keys = clip->tracks().at(0).position;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[0].time, 0.0f);
    EXPECT_FLOAT_EQ(keys[2].time, 2.0f);

    struct Case {
        float time;
        float y;
    };
    // Halfway from 0 to -2 gives -1, and a quarter of the way back from -2 to 0 gives -1.5. Times
    // -1 and 9 lie outside the keys and take the value of the first and the last one.
    for (const Case c :
         {Case{-1.0f, 0.0f}, Case{0.5f, -1.0f}, Case{1.0f, -2.0f}, Case{1.25f, -1.5f}, Case{9.0f, 0.0f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(AnimationClip::sample(keys, c.time).y, c.y, 1e-6f);
    }
}

TEST(AnimationClipTest, SmoothKeysEaseInAndOutWhileLinearKeysGoStraight) {
    const auto clip = AnimationClip::build("Kick", 1.0f)
                          .position(0.0f, {0, 0, 0})
                          .smooth()
                          .position(1.0f, {0, 0, 1})
                          .rotation(0.0f, {0, 0, 0})
                          .linear()
                          .rotation(1.0f, {10, 0, 0})
                          .make();
    const auto& track = clip->tracks().at(0);
    // smoothstep: 0.25 -> 0.15625, 0.5 -> 0.5
    EXPECT_NEAR(AnimationClip::sample(track.position, 0.25f).z, 0.15625f, 1e-6f);
    // A straight line also gives 0.5 here, so it is the sample at 0.25 that tells the two apart: 3
    // * 0.0625 - 2 * 0.015625 = 0.15625. The linear rotation gives 10 * 0.25 = 2.5.
    EXPECT_NEAR(AnimationClip::sample(track.position, 0.5f).z, 0.5f, 1e-6f);
    EXPECT_NEAR(AnimationClip::sample(track.rotation, 0.25f).x, 2.5f, 1e-6f);
}

TEST(AnimationClipTest, WrapModesMapPlayTimesIntoTheClip) {
    const auto clip = AnimationClip::build("Walk", 2.0f).loop().position(0, {}).make();
    EXPECT_EQ(clip->wrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->wrappedTime(5.0f, WrapMode::Loop), 1.0f);
    // A negative time counts back from the end, 2 - 0.5 = 1.5, where a bare fmod would leave -0.5.
    EXPECT_FLOAT_EQ(clip->wrappedTime(-0.5f, WrapMode::Loop), 1.5f);
    EXPECT_FLOAT_EQ(clip->wrappedTime(5.0f, WrapMode::ClampForever), 2.0f);
    EXPECT_FLOAT_EQ(clip->wrappedTime(-3.0f, WrapMode::Once), 0.0f);
    // A default clip has length 0, and looping over that must give 0 rather than a division by
    // zero.
    EXPECT_FLOAT_EQ(AnimationClip().wrappedTime(3.0f, WrapMode::Loop), 0.0f);
}

TEST(AnimationClipTest, BadInputIsReportedAndLeftOut) {
    ScopedLogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN is refused both as a key's time and as part of its value. The negative length becomes
    // 0, and the track named last gets no keys at all.
    const auto clip = AnimationClip::build("Broken", -1.0f)
                          .position(nan, {0, 1, 0})
                          .rotation(0.0f, {nan, 0, 0})
                          .track("Missing")
                          .make();
    EXPECT_FLOAT_EQ(clip->length(), 0.0f);
    EXPECT_TRUE(clip->tracks().empty()); // every key was dropped, and empty tracks are not kept
    EXPECT_TRUE(log.contains("length", LogLevel::Warning));
    EXPECT_TRUE(log.contains("non-finite", LogLevel::Warning));
}

TEST(AnimationClipTest, TracksKeepTheirKeysApartByPath) {
    const auto clip = AnimationClip::build("Walk", 1.0f)
                          .loop()
                          .track("LeftLeg")
                          .rotation(0.0f, {30, 0, 0})
                          .track("RightLeg")
                          .rotation(0.0f, {-30, 0, 0})
                          .track("LeftLeg")
                          .rotation(0.5f, {-30, 0, 0})
                          .make();
    // Going back to LeftLeg adds to its existing track instead of starting a third, and tracks
    // keep the order in which they were first named.
    ASSERT_EQ(clip->tracks().size(), 2u);
    EXPECT_EQ(clip->tracks()[0].path, "LeftLeg");
    EXPECT_EQ(clip->tracks()[0].rotation.size(), 2u);
    EXPECT_EQ(clip->tracks()[1].rotation.size(), 1u);
}

} // namespace
} // namespace platform::testing
