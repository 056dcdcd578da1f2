#include "scene/ZombieVoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/NpcDamageReceiver.h"

using namespace platform;

AudioSource* ZombieVoice::source() const {
    if (const AudioSource* known = memo_.source.get(); !known || known->removing())
        memo_.source = gameObject().getComponent<AudioSource>();
    return memo_.source.get();
}

bool ZombieVoice::alive() const {
    if (const Component* known = memo_.receiverComponent.get(); !known || known->removing()) {
        memo_.receiverComponent = nullptr;
        memo_.receiver = nullptr;
        for (const auto& component : gameObject().components())
            if (const auto* receiver = dynamic_cast<const NpcDamageReceiver*>(component.get())) {
                memo_.receiverComponent = component.get();
                memo_.receiver = receiver;
                break;
            }
    }
    return !memo_.receiver || memo_.receiver->npcHitPoints() > 0.0f;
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
    if (groans.empty()) return;
    const int pick = random_.range(0, static_cast<int>(groans.size()));
    voice->playOneShot(groans[static_cast<std::size_t>(pick)], random_.range(0.7f, 1.0f));
    ++groanCount_;
}
