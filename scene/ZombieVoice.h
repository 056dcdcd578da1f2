#pragma once
// A zombie's voice: a groan now and then while it lives, at random pauses, and one cry when it
// dies, from an audio source on its own object that the player hears from where it stands
// (fully spatial). Alive is what its damage receiver says. Its pauses are drawn from a random
// sequence of its own, so a level's zombies still move as the level's seed says; they count in
// game time, so a paused level is silent.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Reference.h"

#include <cstdint>
#include <vector>

namespace platform {
class AudioSource;
class NpcDamageReceiver;
} // namespace platform

class ZombieVoice : public platform::Component {
public:
    std::vector<platform::AudioClipPtr> groans;
    platform::AudioClipPtr deathCry;
    float minPause = 3.0f;
    float maxPause = 8.0f;
    /// Seeds the voice's own random pauses (zombies built apart sound apart).
    std::uint64_t seed = 1;

    /// Groans so far (the death cry not counted).
    int groanCount() const { return groanCount_; }
    bool cried() const { return cried_; }

protected:
    void start() override;
    void update() override;

private:
    platform::AudioSource* source();
    bool alive();

    platform::Ref<platform::AudioSource> source_;
    platform::Ref<platform::Component> receiverComponent_;
    const platform::NpcDamageReceiver* receiver_ = nullptr; // the receiver behind it

    platform::Random random_{1};
    float untilNext_ = 0.0f;
    int groanCount_ = 0;
    bool cried_ = false;
};
