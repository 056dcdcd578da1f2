/*
 * Asks sources for sounds and checks the samples the mixer puts out, along with the voice count,
 * the playback position and the log of started sounds. Clips of constant value let a sample be
 * read as a sum of the gains at work. No test here steps the engine: the audio clock moves on as
 * mixFrames or firstSoundingFrame pull frames from the mixer, so a test decides exactly how much
 * is heard between two changes to a source. Pulled frames are used up, and the next call goes on
 * where the last one stopped.
 */
#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"

#include <cmath>

namespace platform::testing {
namespace {

TEST_F(AudioTest, ScheduledShotStartsOnTheExactSampleOfTheAudioClock) {
    source.clip = constant("Fire", 4800);
    struct Case {
        double audioTime;
        long frame;
    };
    // Inside the first block, on a later block's edge, deep into a later block.
    for (const Case c : {Case{1000.0 / kRate, 1000}, Case{0.5, 24000}, Case{0.5 + 123.0 / kRate, 24123}}) {
        SCOPED_TRACE(c.audioTime);
        // The clock is not reset between cases. The first search ends after two blocks of 800
        // frames, so the second case starts from frame 1600 and must sound at 25600.
        const std::uint64_t now = mixer.mixedFrames();
        source.playScheduled(static_cast<double>(now) / kRate + c.audioTime);
        EXPECT_TRUE(source.isPlaying()); // waiting for its sample counts as playing
        EXPECT_DOUBLE_EQ(source.time(), 0.0);
        EXPECT_EQ(firstSoundingFrame(48000), static_cast<long>(now) + c.frame);
        // An assertion that ends the test, because back() on an empty log is undefined.
        ASSERT_FALSE(mixer.playedSounds().empty());
        EXPECT_TRUE(mixer.playedSounds().back().scheduled);
        EXPECT_DOUBLE_EQ(mixer.playedSounds().back().startTime, static_cast<double>(now + c.frame) / kRate);
        // The clip is 4800 frames long and still sounding here; left alone, it would be found at
        // once by the next case's search.
        source.stop();
    }
}

TEST_F(AudioTest, ScheduledTimeAlreadyMixedStartsOnTheNextSample) {
    source.clip = constant("Fire", 4800);
    mixFrames(2000);
    source.playScheduled(0.01); // frame 480, long gone
    // A constant clip shows when the sound begins, not which of its samples comes first.
    EXPECT_EQ(firstSoundingFrame(4800), 2000);
}

TEST_F(AudioTest, OneShotsOverlapThePlayingClipAndTheirVolumeScalesAdd) {
    source.volume = 0.5f;
    source.clip = constant("Reload", 48000, 0.1f);
    source.play();
    mixFrames(100);
    source.playOneShot(constant("Click", 4800), 0.3f);
    source.playOneShot(constant("Click", 4800), 0.5f);
    const std::vector<float> out = mixFrames(800);
    // The source's volume applies to the clip and to both one-shots: 0.5 * 0.9 = 0.45.
    EXPECT_NEAR(out[0], 0.5f * (0.1f + 0.3f + 0.5f), 1e-6f);
    EXPECT_NEAR(out[1], out[0], 1e-7f);
    EXPECT_NEAR(source.time(), 900.0 / kRate, 1e-9); // the clip went on under the one-shots
    EXPECT_EQ(mixer.voiceCount(), 3u);
}

struct PitchCase {
    float pitch;
    std::size_t clipFrames;
    int clipRate;
    // Output frames that are not silent: clipFrames * (kRate / clipRate) / pitch, so 4800 frames
    // at pitch 3 last 1600.
    std::size_t soundingFrames;
};

class PitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PitchAndClipRateSetHowLongAClipSounds) {
    const PitchCase c = GetParam();
    source.clip = constant("Groan", c.clipFrames, 1.0f, c.clipRate);
    source.pitch = c.pitch;
    source.play();
    // Longer than the longest case, 9600 frames, so the sound ends inside this one buffer and the
    // source has stopped when it is asked below.
    const std::vector<float> out = mixFrames(20000);
    std::size_t sounding = 0;
    for (std::size_t i = 0; i < 20000; ++i)
        sounding += out[i * 2] != 0.0f;
    EXPECT_EQ(sounding, c.soundingFrames);
    EXPECT_FALSE(source.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Clips, PitchTest,
    ::testing::Values(PitchCase{1.0f, 4800, kRate, 4800}, PitchCase{2.0f, 4800, kRate, 2400},
                      PitchCase{0.5f, 4800, kRate, 9600},
                      PitchCase{1.0f, 2400, kRate / 2, 4800}, // half-rate clip: same length
                      PitchCase{3.0f, 4800, kRate, 1600}));

TEST_F(AudioTest, ResamplingInterpolatesLinearlyBetweenSamples) {
    source.clip =
        std::make_shared<const AudioClip>("Ramp", 1, kRate, std::vector<float>{0.0f, 0.2f, 0.4f, 0.8f});
    source.pitch = 0.5f;
    source.play();
    const std::vector<float> out = mixFrames(8);
    // Each output frame moves on by half a clip sample. Frame 5 reads at 2.5, midway between 0.4
    // and 0.8, and gives 0.6; frame 7 reads at 3.5, where there is no next sample to blend with.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f,
                              0.4f, 0.6f, 0.8f, 0.8f}; // the end holds its last sample
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(out[i * 2], expected[i], 1e-6f) << i;
}

TEST_F(AudioTest, PitchChangesDuringPlayTakeEffectFromTheNextBlock) {
    // Bullet time: the game sets pitch = time scale every frame.
    source.clip = constant("Fire", 48000);
    source.play();
    mixFrames(800);
    EXPECT_NEAR(source.time(), 800.0 / kRate, 1e-9);
    source.pitch = 0.35f;
    mixFrames(800);
    // 800 frames at pitch 0.35 use up 280 clip samples. The tolerance is wider than before because
    // 0.35 has no exact float value.
    EXPECT_NEAR(source.time(), (800.0 + 280.0) / kRate, 1e-6);

    source.pitch = 0.0f; // time stands still: the sound holds, silent, and still plays
    const std::vector<float> paused = mixFrames(800);
    EXPECT_NEAR(source.time(), (800.0 + 280.0) / kRate, 1e-6);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, StopEndsEverySoundOfTheSourceAndOnlyIt) {
    AudioSource& other = addSource(engine.createObject("Player"));
    other.clip = constant("Pain", 48000, 0.25f);
    other.play();
    source.clip = constant("Reload", 48000);
    source.play();
    source.playOneShot(constant("Click", 48000));
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(other.isPlaying());
    // Both stopped sounds have the value 1, so either of them still running would lift this sample
    // above 0.25.
    EXPECT_FLOAT_EQ(mixFrames(1)[0], 0.25f);
}

TEST_F(AudioTest, ClipEndLoopClipChangeDisableAndRemovalEndSounds) {
    source.clip = constant("Music", 1000, 0.5f);
    source.loop = true;
    source.play();
    mixFrames(2500);
    EXPECT_TRUE(source.isPlaying()); // looped twice over
    // 2500 frames are two passes of 1000 and half of a third; the position counts within the
    // current pass.
    EXPECT_NEAR(source.time(), 500.0 / kRate, 1e-9);
    // A running voice follows the flag: 500 frames of this pass are left, so the 600 mixed next
    // take it past the end.
    source.loop = false;
    mixFrames(600);
    EXPECT_FALSE(source.isPlaying());

    source.play();
    source.playOneShot(constant("Click", 48000));
    source.clip = nullptr; // the weapon silences its reload sound by taking the clip away
    mixFrames(10);
    EXPECT_TRUE(source.isPlaying()); // the one-shot goes on
    EXPECT_EQ(mixer.voiceCount(), 1u);

    // Ends the one-shot left over from above at once, with no mixing in between.
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());

    AudioSource& dying = addSource(engine.createObject("Zombie"));
    dying.playOneShot(constant("Groan", 48000));
    engine.destroy(dying.gameObject());
    // The count is read after a mix that follows the removal. Zero also covers the weapon's
    // source, silenced by the disabling above.
    mixFrames(10);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

struct WholeSampleCase {
    const char* name;
    int channels;
    bool loop;
    std::size_t startFrame; // scheduled, from the first block's start
};

class WholeSampleTest : public AudioTest, public ::testing::WithParamInterface<WholeSampleCase> {};

// At pitch 1 every mixed frame is one sample of the clip: each comes out where it belongs, times
// the gains, across blocks that split the clip anywhere, into its loop or to its end.
TEST_P(WholeSampleTest, AtPitchOneEverySampleLandsOnItsFrame) {
    const WholeSampleCase c = GetParam();
    constexpr std::size_t kClipFrames = 1000;
    std::vector<float> samples(kClipFrames * static_cast<std::size_t>(c.channels));
    // Values stay between -0.4 and 0.596, well inside the range where the output is not clipped.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.001f * static_cast<float>(i % 997) - 0.4f; // no two neighbours alike
    source.clip = std::make_shared<const AudioClip>("Ramp", c.channels, kRate, samples);
    source.loop = c.loop;
    source.volume = 0.75f;
    source.panStereo = 0.5f; // the left at half
    source.playScheduled(static_cast<double>(c.startFrame) / kRate);

    std::vector<float> heard;
    // 2400 frames in all, with edges at 333, 1133 and 1134. A clip started at 0 ends or wraps
    // inside the second block, one started at 700 begins inside it and ends in the last, and one
    // started at 333 begins right on an edge. The block of a single frame checks that the position
    // carries over.
    for (const std::size_t block : {333u, 800u, 1u, 1266u}) {
        const std::vector<float> out = mixFrames(block);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    for (std::size_t frame = 0; frame < heard.size() / 2; ++frame) {
        float left = 0.0f, right = 0.0f;
        // The start is compared first because the subtraction is unsigned and would wrap round for
        // earlier frames.
        if (frame >= c.startFrame && (c.loop || frame - c.startFrame < kClipFrames)) {
            const std::size_t at = (frame - c.startFrame) % kClipFrames;
            left = samples[at * static_cast<std::size_t>(c.channels)];
            // The last channel: the same sample as the left for a mono clip, the second of the
            // pair for a stereo one.
            right =
                samples[at * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(c.channels - 1)];
        }
        // Exact comparison works because halving a float loses nothing, so the order in which the
        // gains are multiplied does not change the rounding.
        ASSERT_EQ(heard[frame * 2], left * 0.5f * 0.75f) << "left of frame " << frame;
        ASSERT_EQ(heard[frame * 2 + 1], right * 0.75f) << "right of frame " << frame;
    }
    // Without a loop the latest end is frame 1700, before the 2400 mixed.
    EXPECT_EQ(source.isPlaying(), c.loop);
}

INSTANTIATE_TEST_SUITE_P(Clips, WholeSampleTest,
                         ::testing::Values(WholeSampleCase{"MonoToItsEnd", 1, false, 0},
                                           WholeSampleCase{"MonoLooping", 1, true, 0},
                                           WholeSampleCase{"StereoLateInABlock", 2, false, 700},
                                           WholeSampleCase{"StereoLoopingFromABlockEdge", 2, true, 333}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject& music = engine.createObject("Music");
    // Inactive before the component is added, so the clip can be set before the source is first
    // enabled. addSource is not used because it turns playOnAwake off.
    music.setActive(false);
    AudioSource& menuMusic = music.addComponent<AudioSource>();
    menuMusic.clip = constant("Theme", 48000);
    EXPECT_FALSE(menuMusic.isPlaying());
    music.setActive(true);
    EXPECT_TRUE(menuMusic.isPlaying());
}

struct GainCase {
    const char* label;
    float volume;
    float scale;
    float pan;
    bool mute;
    float master;
    float left;
    float right;
};

class GainTest : public AudioTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainTest, VolumesMultiplyAndPanBalances) {
    const GainCase c = GetParam();
    source.volume = c.volume;
    source.panStereo = c.pan;
    source.mute = c.mute;
    mixer.setMasterVolume(c.master);
    source.playOneShot(constant("Shot", 100, 0.5f), c.scale);
    const std::vector<float> out = mixFrames(1);
    EXPECT_NEAR(out[0], c.left, 1e-6f);
    EXPECT_NEAR(out[1], c.right, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, GainTest,
    ::testing::Values(GainCase{"Full", 1.0f, 1.0f, 0.0f, false, 1.0f, 0.5f, 0.5f},
                      GainCase{"ClickAtOneOverVolume", 0.25f, 4.0f, 0.0f, false, 1.0f, 0.5f, 0.5f},
                      GainCase{"LoudScaleIsClipped", 1.0f, 5.0f, 0.0f, false, 1.0f, 1.0f, 1.0f},
                      GainCase{"VolumeAboveOneIsOne", 3.0f, 1.0f, 0.0f, false, 1.0f, 0.5f, 0.5f},
                      GainCase{"HalfRight", 1.0f, 1.0f, 0.5f, false, 1.0f, 0.25f, 0.5f},
                      GainCase{"FullLeft", 1.0f, 1.0f, -1.0f, false, 1.0f, 0.5f, 0.0f},
                      GainCase{"Muted", 1.0f, 1.0f, 0.0f, true, 1.0f, 0.0f, 0.0f},
                      GainCase{"Master", 1.0f, 1.0f, 0.0f, false, 0.5f, 0.25f, 0.25f}),
    [](const ::testing::TestParamInfo<GainCase>& param) { return std::string(param.param.label); });

TEST_F(AudioTest, SpatialBlendAttenuatesWithDistanceFromTheListener) {
    GameObject& camera = engine.createObject("Main Camera");
    camera.addComponent<AudioListener>();
    source.spatialBlend = 1.0f;
    source.minDistance = 1.0f;
    source.maxDistance = 50.0f;
    // Gains follow from the distances set above: 0.5 is nearer than minDistance and stays at 1, 2
    // gives 1/2, 4 gives 1/4. At 60 the source is past maxDistance, so the result is 0 and not
    // 1/60. At 2 to the right the right ear gets 0.5 and the left 0.5 * 0.2 = 0.1.
    struct Case {
        Vector3 at;
        float left;
        float right;
    };
    const float far = 1.0f - 0.8f; // fully to one side, the far ear keeps a fifth
    // In front: both ears alike, 1/distance from the near distance on; past the far distance:
    // nothing; to the right: the left ear hears less.
    for (const Case c :
         {Case{{0, 0, 0.5f}, 1.0f, 1.0f}, Case{{0, 0, 2}, 0.5f, 0.5f}, Case{{0, 0, 4}, 0.25f, 0.25f},
          Case{{0, 0, 60}, 0.0f, 0.0f}, Case{{2, 0, 0}, 0.5f * far, 0.5f}}) {
        SCOPED_TRACE(c.at.x + c.at.z);
        weapon.transform().setPosition(c.at);
        source.playOneShot(constant("Groan", 10));
        const std::vector<float> out = mixFrames(1);
        EXPECT_NEAR(out[0], c.left, 1e-5f);
        EXPECT_NEAR(out[1], c.right, 1e-5f);
        // One of the clip's 10 frames has been mixed; the rest would add to the next case's
        // sample.
        source.stop();
    }
    // A 2D source does not care where it is.
    source.spatialBlend = 0.0f;
    weapon.transform().setPosition({0, 0, 60});
    source.playOneShot(constant("Click", 10));
    EXPECT_NEAR(mixFrames(1)[0], 1.0f, 1e-6f);
}

TEST_F(AudioTest, HalfSpatialBlendMixesTheFlatAndThePlacedGains) {
    engine.createObject("Main Camera").addComponent<AudioListener>().volume = 0.5f;
    source.spatialBlend = 0.5f;
    weapon.transform().setPosition({0, 0, 4});
    source.playOneShot(constant("Groan", 10));
    // The outer 0.5 is the listener's volume. Inside, half the flat gain of 1 and half the placed
    // gain of 1/4 make 0.625, so the sample is 0.3125.
    EXPECT_NEAR(mixFrames(1)[0], 0.5f * (0.5f * 1.0f + 0.5f * 0.25f), 1e-6f);
}

// A mixer with room for four voices and three log entries, so both limits are reached with a
// handful of sounds.
class SmallMixerTest : public AudioTest {
protected:
    SmallMixerTest() : AudioTest(AudioMixer::Options{4, 3}) {}
};

TEST_F(SmallMixerTest, AtTheVoiceLimitTheOldestVoiceMakesWay) {
    // Each value is double the one before, so the sum tells which voices are in it: 0.30 is the
    // last four, while 0.31 would be all five.
    const float values[] = {0.01f, 0.02f, 0.04f, 0.08f, 0.16f};
    for (int i = 0; i < 5; ++i)
        source.playOneShot(constant("Shot" + std::to_string(i), 4800, values[i]));
    EXPECT_EQ(mixer.voiceCount(), 4u);
    EXPECT_NEAR(mixFrames(1)[0], 0.02f + 0.04f + 0.08f + 0.16f, 1e-6f);
}

TEST_F(SmallMixerTest, PlayedSoundLogKeepsTheNewestEntriesWithWhatWasAsked) {
    GameObject& player = engine.createObject("FPS Player");
    AudioSource& otherfx = addSource(player);
    otherfx.volume = 0.8f;
    otherfx.pitch = 0.35f;
    otherfx.clip = constant("Reload", 4800);
    // Fills the log, so the three sounds started below must push these out.
    for (int i = 0; i < 3; ++i)
        source.playOneShot(constant("Old", 10));
    // Moves the clock to 480 / 48000 = 0.01 s, the start time expected of the one-shot.
    mixFrames(480);
    otherfx.playOneShot(constant("Pain", 10), 1.25f);
    otherfx.playScheduled(0.5);
    otherfx.play();

    const auto& log = mixer.playedSounds();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clipName, "Pain");
    EXPECT_EQ(log[0].sourceName, "FPS Player");
    // Scale and volume are logged separately as they were set, not as their product of 1.0.
    EXPECT_FLOAT_EQ(log[0].volumeScale, 1.25f);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(log[0].pitch, 0.35f);
    EXPECT_DOUBLE_EQ(log[0].startTime, 0.01);
    EXPECT_TRUE(log[0].oneShot);
    EXPECT_FALSE(log[0].scheduled);
    EXPECT_EQ(log[1].clipName, "Reload");
    EXPECT_TRUE(log[1].scheduled);
    EXPECT_DOUBLE_EQ(log[1].startTime, 0.5);
    EXPECT_FALSE(log[2].scheduled);
    EXPECT_FALSE(log[2].oneShot);
    mixer.clearPlayedSounds();
    EXPECT_TRUE(mixer.playedSounds().empty());
}

TEST_F(AudioTest, BadRequestsAreReportedAndSkipped) {
    ScopedLogCapture log;
    source.play(); // no clip
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("no clip", LogLevel::Warning));

    AudioSource& click = addSource(engine.createObject("Effects"));
    click.volume = 0.0f; // a sound setting of 0: the weapon's 1 / volume scale is infinite
    // Dividing by zero gives infinity here, and infinity times the volume of 0 is not a number, so
    // such a scale cannot be turned into a gain.
    click.playOneShot(constant("Click", 10), 1.0f / click.volume);
    EXPECT_FALSE(click.isPlaying());
    EXPECT_TRUE(log.contains("volume scale", LogLevel::Warning));

    AudioSource& shot = addSource(engine.createObject("Gun"));
    shot.clip = constant("Fire", 10);
    shot.pitch = std::nanf("");
    shot.playScheduled(std::nan("")); // plays now, at pitch 1
    // Exactly 1 also shows that the two refused requests above add nothing to the mix.
    EXPECT_FLOAT_EQ(mixFrames(1)[0], 1.0f);
    EXPECT_TRUE(log.contains("playing now", LogLevel::Warning));

    AudioSource& holstered = addSource(engine.createObject("Holstered"));
    holstered.clip = constant("Fire", 10);
    // With its object inactive, the source must refuse both the clip and the one-shot, so nothing
    // is left waiting to sound.
    holstered.gameObject().setActive(false);
    holstered.play();
    holstered.playOneShot(holstered.clip);
    EXPECT_FALSE(holstered.isPlaying());
    EXPECT_TRUE(log.contains("inactive source", LogLevel::Warning));
}

// A plain test, because the AudioTest fixture provides a mixer. Requests without one have to be
// harmless: nothing plays and the position reads 0.
TEST(AudioWithoutMixerTest, SourcesPlayNothingAndSayWhyOnce) {
    // Declared before the engine, so it is destroyed after it and captures messages for the
    // engine's whole life.
    ScopedLogCapture log;
    Engine engine;
    AudioSource& source = engine.createObject("Weapon").addComponent<AudioSource>();
    source.clip = constant("Fire", 10);
    source.play();
    source.playOneShot(source.clip);
    source.playScheduled(1.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    EXPECT_TRUE(log.contains("no audio mixer"));
    EXPECT_DOUBLE_EQ(engine.time().audioTime(), engine.time().unscaledTime());
}

} // namespace
} // namespace platform::testing
