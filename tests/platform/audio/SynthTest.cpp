/*
 * Checks generated audio by measuring it rather than comparing it with stored clips: pitch by
 * counting zero crossings, envelopes by gain at chosen times, noise by how much neighbouring
 * samples differ. Clips built from constant levels then make the sums in mixing, joining and
 * overlaying easy to work out by hand. The last test feeds in unusable values and expects usable
 * clips, with warnings logged for a mismatched rate and a bad frequency.
 */
#include "platform/audio/Synth.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace platform::testing {
namespace {

using namespace platform::synth;

// Sign changes from negative to non-negative: one per cycle of a tone.
int upwardCrossings(const AudioClip& clip, std::size_t from, std::size_t to) {
    int crossings = 0;
    // Starts one past from because each step looks back a sample; at zero, i - 1 would wrap
    // around.
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += clip.sample(i - 1, 0) < 0.0f && clip.sample(i, 0) >= 0.0f;
    return crossings;
}

TEST(SynthTest, TonesHaveTheirLengthAndFrequency) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        const AudioClip clip = tone(440.0f, 0.5f, {}, wave);
        EXPECT_EQ(clip.frames(), 24000u);
        EXPECT_EQ(clip.channels(), 1);
        // 440 Hz for half a second is 220 cycles. One either way is allowed because a crossing at
        // the very start or end may not be counted.
        EXPECT_NEAR(upwardCrossings(clip, 0, clip.frames()), 220, 1);
    }
}

TEST(SynthTest, SweepGlidesFromItsStartToItsEndFrequency) {
    // The flat envelope keeps the gain at 1. The frequency follows 200 * 4^t, which gives about
    // 433 cycles in the second; a glide linear in hertz would give 500 and fail the last check.
    const AudioClip clip = sweep(200.0f, 800.0f, 1.0f, Envelope::adsr(0, 0, 1, 0));
    EXPECT_NEAR(upwardCrossings(clip, 0, 4800), 21, 2);           // ~200 Hz over the first 0.1 s
    EXPECT_NEAR(upwardCrossings(clip, 43200, 48000), 75, 2);      // ~750 Hz over the last 0.1 s
    EXPECT_NEAR(upwardCrossings(clip, 0, clip.frames()), 433, 3); // even in pitch: (800-200)/ln 4
}

TEST(SynthTest, EnvelopeRisesDecaysSustainsAndReleases) {
    // Over a one-second note the attack ends at 0.1, the decay at 0.2, and the release runs from
    // 0.8 to 1.0. So 0.15 lies halfway from 1 down to 0.5, giving 0.75, and 0.9 halfway from 0.5
    // to silence, giving 0.25.
    const Envelope envelope = Envelope::adsr(0.1f, 0.1f, 0.5f, 0.2f);
    struct Case {
        float at;
        float gain;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f},
                         Case{0.5f, 0.5f}, Case{0.9f, 0.25f}, Case{1.0f, 0.0f}, Case{1.5f, 0.0f}}) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(envelope.gainAt(c.at, 1.0f), c.gain, 1e-5f);
    }
    // Too short for its phases: all of them shrink together, here to a quarter.
    EXPECT_NEAR(envelope.gainAt(0.0125f, 0.1f), 0.5f, 1e-5f);
    // The phases add up to 0.4 s but the note has 0.1 s, so attack and decay take 0.025 s each and
    // the release 0.05 s. The decay therefore ends here, and 0.075 is halfway through the release.
    EXPECT_NEAR(envelope.gainAt(0.05f, 0.1f), 0.5f, 1e-5f);
    EXPECT_NEAR(envelope.gainAt(0.075f, 0.1f), 0.25f, 1e-5f);
    EXPECT_NEAR(Envelope::percussive(0.5f).gainAt(0.25f, 1.0f), 0.5f, 1e-5f);
}

TEST(SynthTest, NoiseIsDeterministicPerSeedAndLowPassDarkensIt) {
    const AudioClip a = noise(0.1f, Envelope::adsr(0, 0, 1, 0), 7);
    const AudioClip b = noise(0.1f, Envelope::adsr(0, 0, 1, 0), 7);
    const AudioClip c = noise(0.1f, Envelope::adsr(0, 0, 1, 0), 8);
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_NE(a.samples(), c.samples());
    EXPECT_TRUE(
        std::all_of(a.samples().begin(), a.samples().end(), [](float s) { return s >= -1.0f && s <= 1.0f; }));

    // Roughness: how far each sample jumps from the last, relative to the loudness.
    const auto roughness = [](const AudioClip& clip) {
        double jumps = 0.0, level = 0.0;
        for (std::size_t i = 1; i < clip.frames(); ++i) {
            jumps += std::abs(clip.sample(i, 0) - clip.sample(i - 1, 0));
            level += std::abs(clip.sample(i, 0));
        }
        // Dividing by the level matters because filtering also makes noise quieter, which alone
        // would shrink the jumps.
        return jumps / level;
    };
    // Same seed as a, so the low pass is the only difference between the two.
    const AudioClip dark = noise(0.1f, Envelope::adsr(0, 0, 1, 0), 7, 500.0f);
    EXPECT_LT(roughness(dark), roughness(a) / 2.0);
}

TEST(SynthTest, MixingConcatenationAndOverlayLineSamplesUp) {
    const auto level = [](float value, std::size_t frames) {
        return AudioClip({}, 1, kSampleRate, std::vector<float>(frames, value));
    };
    // Clips are lined up at their starts and the result is as long as the longest: 0.25 + 0.5
    // while both sound, then 0.5 alone.
    const AudioClip mixed = mix({level(0.25f, 10), level(0.5f, 20)});
    EXPECT_EQ(mixed.frames(), 20u);
    EXPECT_FLOAT_EQ(mixed.sample(5, 0), 0.75f);
    EXPECT_FLOAT_EQ(mixed.sample(15, 0), 0.5f);

    const AudioClip joined = concat({level(0.25f, 10), level(0.5f, 20)});
    EXPECT_EQ(joined.frames(), 30u);
    EXPECT_FLOAT_EQ(joined.sample(9, 0), 0.25f);
    EXPECT_FLOAT_EQ(joined.sample(10, 0), 0.5f);

    const AudioClip stereo({}, 2, kSampleRate, {0.1f, 0.2f, 0.1f, 0.2f});
    // The start time equals two frames and the gain is 2, so frame 1 keeps the base's 0.5, frame 2
    // gets 0.5 + 2 * 0.1 on the left and frame 3 gets 0.5 + 2 * 0.2 on the right. The mono base is
    // spread over both channels.
    const AudioClip layered = overlay(level(0.5f, 4), stereo, 2.0f / kSampleRate, 2.0f);
    EXPECT_EQ(layered.channels(), 2);
    EXPECT_FLOAT_EQ(layered.sample(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(layered.sample(2, 0), 0.7f);
    EXPECT_FLOAT_EQ(layered.sample(3, 1), 0.9f);

    const AudioClip loud = normalize(level(0.25f, 4), 0.9f);
    EXPECT_FLOAT_EQ(loud.sample(0, 0), 0.9f);
    EXPECT_EQ(finish("Click", loud)->name(), "Click");
}

TEST(SynthTest, BadInputIsReportedAndPutRight) {
    ScopedLogCapture log;
    const AudioClip other = tone(440.0f, 0.01f, {}, Wave::Sine, 22050);
    const AudioClip base = tone(440.0f, 0.01f);
    EXPECT_EQ(mix({base, other}).frames(), base.frames()); // the other rate is left out
    EXPECT_TRUE(log.contains("left out", LogLevel::Warning));
    // A frequency that is not a number is replaced, while the length still counts: 0.01 s is 480
    // frames.
    EXPECT_EQ(tone(std::nanf(""), 0.01f).frames(), 480u);
    EXPECT_TRUE(log.contains("440", LogLevel::Warning));
    EXPECT_EQ(noise(-1.0f).frames(), 0u);

    // Five channels and a rate of zero fall back to mono at the default rate, and the NaN sample
    // becomes silence.
    const AudioClip odd("Odd", 5, 0, {0.5f, std::nanf(""), 1.0f});
    EXPECT_EQ(odd.channels(), 1);
    EXPECT_EQ(odd.sampleRate(), AudioClip::kDefaultSampleRate);
    EXPECT_FLOAT_EQ(odd.sample(1, 0), 0.0f);
    // Three samples make one whole stereo frame; the unpaired third is not counted as a frame.
    const AudioClip partial("Partial", 2, kSampleRate, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(partial.frames(), 1u);
}

} // namespace
} // namespace platform::testing
