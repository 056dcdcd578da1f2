/*
 * Counts down a pause each update, then plays a random groan and draws the next pause. Before that
 * it checks the damage receiver: once hit points reach zero it cries and stays silent for good.
 * Without an audio source nothing happens, not even the death check.
 */
#include "scene/ZombieVoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/NpcDamageReceiver.h"

using namespace platform;

// Both found once and kept while they last: a horde's voices would otherwise search their
// objects' components every frame. Looked for again only once gone (or never found).
AudioSource* ZombieVoice::source() {
    if (!source_ || source_->removing()) source_ = gameObject().getComponent<AudioSource>();
    return source_.get();
}

bool ZombieVoice::alive() {
    if (!receiverComponent_) {
        // Cleared once its component is gone, so the raw pointer is not left dangling.
        receiver_ = nullptr;
        for (const auto& component : gameObject().components())
            if (const auto* receiver = dynamic_cast<const NpcDamageReceiver*>(component.get())) {
                receiverComponent_ = component.get();
                receiver_ = receiver;
                break;
            }
    }
    // No receiver counts as alive: the voice goes on groaning and never cries.
    return !receiverComponent_ || receiver_->npcHitPoints() > 0.0f;
}

void ZombieVoice::start() {
    random_.reseed(seed);
    untilNext_ = random_.range(0.5f, maxPause);
}

void ZombieVoice::update() {
    if (cried_) return;
    AudioSource* voice = source();
    if (!voice) return;
    if (!alive()) {
        cried_ = true;
        if (deathCry) voice->playOneShot(deathCry);
        return;
    }
    untilNext_ -= engine().time().deltaTime();
    if (untilNext_ > 0.0f) return;
    untilNext_ = random_.range(minPause, maxPause);
    // Also guards the pick below, which needs at least one clip.
    if (groans.empty()) return;
    const int pick = random_.range(0, static_cast<int>(groans.size()));
    voice->playOneShot(groans[static_cast<std::size_t>(pick)], random_.range(0.7f, 1.0f));
    ++groanCount_;
}
