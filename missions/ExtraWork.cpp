/*
 * Each frame, update picks one rule by level number and runs it until that rule switches this
 * component off. The rules share small helpers: one measures how near the zombies are, one reads
 * the countdown on the same object, and one damages the player. The release rule keeps its
 * progress between frames in a timer and an index. Where start opens a briefing, time stands still
 * until the play handler sets it going.
 */
#include "missions/ExtraWork.h"

#include "missions/TimeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Vector.h"
#include "platform/kit/SceneContract.h"

#include <string>

using namespace platform;

namespace {
constexpr float kGuardedRadius = 9.0f;
constexpr float kHomeRadius = 4.0f;
constexpr float kFirstReleaseSeconds = 0.5f;
constexpr float kLongestReleaseSeconds = 2.0f;
} // namespace

const HandlerTable* ExtraWork::handlers() const {
    static const auto table = HandlerTable::of<ExtraWork>({
        {"MissionStartFunc", &ExtraWork::MissionStartFunc},
        {"MissionPlayFunc", &ExtraWork::MissionPlayFunc},
        {"ZombiesActivation", &ExtraWork::ZombiesActivation},
    });
    return &table;
}

void ExtraWork::start() {
    if (LevelNo == 7 || LevelNo == 8 || LevelNo == 10) MissionStartFunc();
}

void ExtraWork::update() {
    switch (LevelNo) {
    case 0:
        GameOverOnTimeFunc();
        break;
    case 5:
        Level5Func();
        break;
    case 6:
        Level6Func();
        break;
    case 7:
        Level7Func();
        break;
    case 8:
        Level8Func();
        break;
    case 9:
        Level9Func();
        break;
    case 10:
        Level10Func();
        break;
    default:
        break;
    }
}

// ---- Briefing ---------------------------------------------------------------------------------

void ExtraWork::MissionStartFunc() {
    if (GameObject* panel = MissionPanel.get()) panel->setActive(true);
    // At scale 0 TimeScript takes nothing off its countdown, so reading the briefing costs no
    // time.
    engine().time().setTimeScale(0.0f);
}

void ExtraWork::MissionPlayFunc() {
    if (GameObject* panel = MissionPanel.get()) panel->setActive(false);
    engine().time().setTimeScale(1.0f);
}

// ---- Rules ------------------------------------------------------------------------------------

void ExtraWork::GameOverOnTimeFunc() {
    if (!TimeIsUp()) return;
    LoseLevel();
    // Needs no null check, since TimeIsUp is true only when there is a timer.
    TimeScript* timer = Timer();
    timer->totalTime = 0.0f;
    timer->setEnabled(false);
    // Without this the time would still be up next frame and the damage would be dealt again.
    setEnabled(false);
}

void ExtraWork::Level5Func() {
    GameOverOnTimeFunc();
}

void ExtraWork::Level9Func() {
    GameOverOnTimeFunc();
}

void ExtraWork::Level6Func() {
    const int count = static_cast<int>(ZombiesArray.size());
    if (count < kReleasedZombies && !warnedShortArray_) {
        log::warning("Mission rules release " + std::to_string(kReleasedZombies) + " zombies but list only " +
                     std::to_string(count));
        warnedShortArray_ = true;
    }
    // With a short list the release ends after its last zombie instead.
    const int last = (count < kReleasedZombies ? count : kReleasedZombies) - 1;
    // An empty list makes `last` -1, which must not become an index; 3 entries make it 2, and 14
    // or more make it 13.
    const GameObject* lastZombie = last >= 0 ? ZombiesArray[static_cast<std::size_t>(last)].get() : nullptr;
    // The test on `i` also ends the release when the last reference is empty and so can never be
    // seen active.
    if (LevelNo != 6 || last < 0 || (lastZombie && lastZombie->activeSelf()) || i > last) {
        setEnabled(false);
        return;
    }

    t -= engine().time().deltaTime();
    if (t > 0.0f) return;

    // The next wait replaces what is left of `t`, so one frame releases at most one zombie,
    // however long it was.
    t = engine().random().range(kFirstReleaseSeconds, kLongestReleaseSeconds);
    ZombiesActivation(i);
    i += 1;
}

void ExtraWork::Level7Func() {
    ProtectSpot(kGuardedRadius);
    GameOverOnTimeFunc();
}

void ExtraWork::Level8Func() {
    // Once a zombie has reached the spot the level is lost, so the clock is stopped too.
    if (ProtectSpot(kGuardedRadius))
        if (TimeScript* timer = Timer()) timer->setEnabled(false);
    GameOverOnTimeFunc();
}

void ExtraWork::Level10Func() {
    ProtectSpot(kHomeRadius);
}

void ExtraWork::ZombiesActivation(int index) {
    if (index < 0 || index >= static_cast<int>(ZombiesArray.size())) {
        log::warning("Mission rules have no zombie " + std::to_string(index) + " to release");
        return;
    }
    // An empty reference releases nothing, but Level6Func still moves on to the next index.
    if (GameObject* zombie = ZombiesArray[static_cast<std::size_t>(index)].get()) zombie->setActive(true);
}

// ---- Helpers ----------------------------------------------------------------------------------

// Every zombie in reach counts, even after the first has lost the level: a dead player takes
// no more damage.
bool ExtraWork::ProtectSpot(float radius) {
    bool reached = false;
    const Vector3 spot = transform().position();
    for (GameObject* flesh : engine().findAllWithTag(scene::kFleshTag)) {
        // A zombie at exactly the radius does not count, and the negated test also skips a
        // distance that is NaN.
        if (!(Vector3::distance(flesh->transform().position(), spot) < radius)) continue;
        LoseLevel();
        setEnabled(false);
        reached = true;
    }
    return reached;
}

// Without a TimeScript on this object the time is never up, so the level cannot be lost by the
// clock.
bool ExtraWork::TimeIsUp() const {
    const TimeScript* timer = Timer();
    return timer && timer->totalTime <= 0.0f;
}

void ExtraWork::LoseLevel() {
    if (PlayerCharacter* player = FPSPlayerInstance.get())
        player->ApplyDamage(kLosingDamage, &transform(), false);
}

TimeScript* ExtraWork::Timer() const {
    return gameObject().getComponent<TimeScript>();
}
