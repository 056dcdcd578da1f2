/*
 * Checks when a zombie makes its sounds and how they reach the listener. The fixture puts a
 * listener, a damageable body, an audio source and the voice into one scene. The timing test
 * advances the engine and counts clips by name in the audio service's log, while the hearing test
 * plays a looping tone and measures mixed blocks directly, without stepping the engine.
 */
#include "scene/ZombieVoice.h"

#include "SceneFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/kit/NpcDamageReceiver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace scene_testing;

// The least body the voice needs: it reports hit points, which the test sets to 0 directly to kill
// the zombie.
class Undead : public Component, public NpcDamageReceiver {
public:
    float hitPoints = 100.0f;
    void ApplyDamage(float damage, Vector3, Vector3, Transform*, bool, bool, Rigidbody*, float) override {
        hitPoints -= damage;
    }
    float npcHitPoints() const override { return hitPoints; }
};

class ZombieVoiceTest : public SceneTest {
protected:
    // Members are initialised in this order, after the engine in the base class, so the body and
    // the mouth are already there when the voice is added.
    GameObject& ears = engine.createObject("Main Camera");
    GameObject& zombie = engine.createObject("Zombie");
    Undead& body = zombie.addComponent<Undead>();
    AudioSource& mouth = zombie.addComponent<AudioSource>();
    ZombieVoice& voice = zombie.addComponent<ZombieVoice>();

    ZombieVoiceTest() {
        ears.addComponent<AudioListener>();
        mouth.playOnAwake = false;
        mouth.spatialBlend = 1.0f;
        mouth.minDistance = 2.0f;
        mouth.maxDistance = 35.0f;
        voice.groans = {synth::finish("groan", synth::tone(120.0f, 0.5f))};
        voice.deathCry = synth::finish("cry", synth::tone(300.0f, 0.5f));
    }

    // Counts over the whole log, so later checks compare with an earlier count instead of
    // expecting zero.
    int played(const std::string& clip) const {
        const auto& log = services.audio.playedSounds();
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const PlayedSound& s) { return s.clipName == clip; }));
    }

    /// The loudest sample on each side of the next block.
    std::pair<float, float> loudness() {
        // Stereo samples are interleaved: 1024 frames take 2048 floats, left at even and right at
        // odd indices.
        std::vector<float> block(2 * 1024);
        services.audio.mix(block.data(), 1024);
        float left = 0, right = 0;
        for (std::size_t i = 0; i < block.size(); i += 2) {
            left = std::max(left, std::fabs(block[i]));
            right = std::max(right, std::fabs(block[i + 1]));
        }
        return {left, right};
    }
};

TEST_F(ZombieVoiceTest, GroansAtPausesWhileAliveCriesOnceAtDeathAndKeepsQuietWhileTimeStands) {
    runFor(30.0);
    const int groans = played("groan");
    // Integer division gives 3 here, and 11 for the upper bound below, where the extra one allows
    // for a groan at the very start.
    EXPECT_GE(groans, 30 / 8) << "at most 8 s between groans";
    EXPECT_LE(groans, 30 / 3 + 1) << "at least 3 s between groans";

    engine.time().setTimeScale(0.0f);
    runFor(20.0);
    EXPECT_EQ(played("groan"), groans) << "a paused level is silent";
    engine.time().setTimeScale(1.0f);

    body.hitPoints = 0.0f;
    // Far longer than the 8 s pause, so a voice that went on groaning or repeated its cry would be
    // caught.
    runFor(20.0);
    EXPECT_EQ(played("cry"), 1);
    EXPECT_EQ(played("groan"), groans) << "the dead do not groan";
}

TEST_F(ZombieVoiceTest, IsHeardFromTheSideItStandsOnAndFadesWithDistance) {
    // The listener looks along +z: +x is his right.
    zombie.transform().setPosition({3.0f, 0.0f, 0.0f});
    // Looping keeps the half-second tone sounding through all the blocks measured below.
    mouth.loop = true;
    mouth.clip = voice.groans.front();
    mouth.play();
    const auto [left, right] = loudness();
    EXPECT_GT(right, left * 1.5f) << "a zombie on the right is heard on the right";

    // Still inside the mouth's maxDistance of 35, so the sound is only weaker; the 60 below lies
    // outside it.
    zombie.transform().setPosition({30.0f, 0.0f, 0.0f});
    const auto far = loudness();
    EXPECT_LT(far.second, right * 0.3f) << "farther off, quieter";
    zombie.transform().setPosition({60.0f, 0.0f, 0.0f});
    const auto beyond = loudness();
    // Both values are peaks of absolute samples, so their sum is 0 only when both sides are
    // silent.
    EXPECT_EQ(beyond.first + beyond.second, 0.0f) << "beyond its reach, silent";
}

} // namespace
