#include "scene/ZombieVoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/NpcDamageReceiver.h"

using namespace platform;

AudioSource* ZombieVoice::source() const {
    return gameObject().getComponent<AudioSource>();
}

bool ZombieVoice::alive() const {
    const Component* known = receiver_.component.get();
    if (!known || known->removing()) {
        receiver_ = ReceiverMemo();
        for (const auto& component : gameObject().components())
            if (const auto* receiver = dynamic_cast<const NpcDamageReceiver*>(component.get())) {
                receiver_.component = component.get();
                receiver_.receiver = receiver;
                break;
            }
    }
    return !receiver_.receiver || receiver_.receiver->npcHitPoints() > 0.0f;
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
