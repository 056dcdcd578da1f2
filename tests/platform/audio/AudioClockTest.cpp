#include "AudioFixture.h"
#include "platform/audio/AudioSetup.h"

#include <cmath>

namespace platform::testing {
namespace {

TEST(AudioClockTest, NullClockFollowsUnscaledTimeThroughPausesAndBulletTime) {
    Engine engine;
    // 61 frames a second: each frame is 786.88... samples, so the fractions must carry over.
    HeadlessRunner runner(engine, HeadlessRunner::Options{1.0 / 61.0, 1});
    AudioMixer& mixer = provideAudio(engine, AudioDeviceKind::Null);
    const auto& device = static_cast<const NullAudioDevice&>(mixer.device());

    struct Phase {
        float timeScale;
        int frames;
    };
    std::uint64_t heard = 0;
    for (const Phase phase : {Phase{1.0f, 100}, Phase{0.0f, 61}, Phase{0.35f, 37}, Phase{1.0f, 500}}) {
        engine.time().setTimeScale(phase.timeScale);
        for (int i = 0; i < phase.frames; ++i) {
            runner.step();
            heard += device.lastBlock().size() / 2;
            const double unscaled = engine.time().unscaledTime();
            ASSERT_LE(unscaled - mixer.audioTime(), 1.0 / kRate);
            ASSERT_GE(unscaled - mixer.audioTime(), -1e-9);
            ASSERT_EQ(engine.time().audioTime(), mixer.audioTime());
        }
    }
    EXPECT_EQ(heard, mixer.mixedFrames());
    EXPECT_EQ(mixer.mixedFrames(), 698u * kRate / 61u); // 698 frames of 1/61 s, every sample of them
}

TEST(AudioClockTest, ClockReturnsToUnscaledTimeWhenTheMixerGoes) {
    Engine engine;
    HeadlessRunner runner(engine);
    auto mixer = std::make_unique<AudioMixer>(engine, std::make_unique<NullAudioDevice>());
    runner.step(3);
    EXPECT_NEAR(engine.time().audioTime(), mixer->audioTime(), 1e-12);
    mixer.reset();
    EXPECT_DOUBLE_EQ(engine.time().audioTime(), engine.time().unscaledTime());
}

// The weapon's automatic fire: each frame it reads the audio clock and releases a shot up to
// 0.1 s before its sound, scheduled exactly `fireRate` after the last on alternating sources.
class AutomaticFire : public Component {
public:
    AudioSource* sources[2] = {};
    double fireRate = 0.097;
    double nextFireTime = 0.0;
    bool alternate = false;

protected:
    void update() override {
        const double now = engine().time().audioTime();
        if (nextFireTime == 0.0) nextFireTime = now;
        if (now <= nextFireTime - 0.1) return;
        sources[alternate ? 1 : 0]->playScheduled(nextFireTime);
        alternate = !alternate;
        nextFireTime += fireRate;
    }
};

TEST_F(AudioTest, ShotsScheduledOnTheAudioClockSoundExactlyAFireRateApart) {
    AudioSource& second = addSource(weapon);
    source.clip = second.clip = constant("Fire", 2400);
    AutomaticFire& gun = weapon.addComponent<AutomaticFire>();
    gun.sources[0] = &source;
    gun.sources[1] = &second;
    engine.time().setTimeScale(0.35f); // the audio clock does not care
    runner.runFor(1.0);

    const auto& log = mixer.playedSounds();
    ASSERT_GE(log.size(), 10u);
    const double first = log.front().startTime;
    for (std::size_t k = 0; k < log.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(log[k].scheduled);
        EXPECT_EQ(log[k].sourceName, "Weapon");
        const double expected = std::round((first + 0.097 * static_cast<double>(k)) * kRate) / kRate;
        EXPECT_NEAR(log[k].startTime, expected, 0.5 / kRate);
    }
}

} // namespace
} // namespace platform::testing
