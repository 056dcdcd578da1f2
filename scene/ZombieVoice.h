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
    platform::AudioSource* source() const;
    bool alive() const;

    // The audio source and the damage receiver found on the object, asked every frame (a
    // horde's thousand voices looked for them afresh each time); found again once one goes, and
    // afresh by a copy.
    struct Memo {
        Memo() = default;
        Memo(const Memo&) {}
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): an assigned voice looks afresh too
        Memo& operator=(const Memo&) {
            source = nullptr;
            receiverComponent = nullptr;
            receiver = nullptr;
            return *this;
        }
        platform::Ref<platform::AudioSource> source;
        platform::Ref<platform::Component> receiverComponent;
        const platform::NpcDamageReceiver* receiver = nullptr;
    };
    mutable Memo memo_;

    platform::Random random_{1};
    float untilNext_ = 0.0f;
    int groanCount_ = 0;
    bool cried_ = false;
};
