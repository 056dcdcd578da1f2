#include "platform/kit/ImpactEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/SceneContract.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DeviceSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {
constexpr std::string_view kWaterTag = "Water";

Quaternion facing(Vector3 normal) {
    return normal.sqrMagnitude() > 1e-8f ? Quaternion::lookRotation(normal) : Quaternion::identity();
}

/// Puts its effect away once its time is up, late in the frame as a timed removal would go.
class EffectLifetime : public Component {
public:
    double due = -1.0; ///< game time; below zero the effect stays until shown again

    void putAwayWhenDue() {
        if (due < 0.0 || engine().time().time() < due) return;
        due = -1.0;
        gameObject().setActive(false);
    }

protected:
    void lateUpdate() override { putAwayWhenDue(); }
};
} // namespace

void ImpactEffects::start() {
    fillPools();
}

void ImpactEffects::lateUpdate() {
    // A mark on something put away (a casing back in its pool) hears no frame steps, yet its time
    // runs out there as well: it must not show again when that comes back.
    for (const Ref<GameObject>& mark : marks_.effects)
        if (GameObject* asleep = mark.get(); asleep && asleep->activeSelf() && !asleep->activeInHierarchy())
            asleep->getComponent<EffectLifetime>()->putAwayWhenDue();
}

void ImpactEffects::fillPools() {
    fill(hits_, hitEffect, kHitName, burstsAtOnce);
    fill(blood_, bloodEffect, kBloodName, burstsAtOnce);
    fill(water_, waterEffect, kWaterName, burstsAtOnce / 4);
    fill(marks_, bulletMark, kMarkName, maxBulletMarks);
    fill(tracers_, tracer, kTracerName, tracersAtOnce);
}

void ImpactEffects::fill(EffectPool& pool, const Ref<GameObject>& original, std::string_view name, int size) {
    if (pool.made && pool.madeFrom == original.get()) return;
    for (const Ref<GameObject>& effect : pool.effects)
        if (GameObject* old = effect.get()) engine().destroy(*old);
    pool.effects.clear();
    pool.effects.reserve(static_cast<std::size_t>(std::max(size, 1)));
    for (int i = 0; i < std::max(size, 1); ++i)
        pool.effects.emplace_back(&makeEffect(original, name));
    pool.shownAt.assign(pool.effects.size(), 0);
    pool.madeFrom = original.get();
    pool.made = true;
}

GameObject& ImpactEffects::makeEffect(const Ref<GameObject>& original, std::string_view name) {
    Engine& e = engine();
    GameObject* effect = nullptr;
    if (const GameObject* shape = original.get()) {
        effect = &e.instantiate(*shape, Vector3{}, Quaternion::identity());
    } else {
        effect = &e.createObject(std::string(name));
    }
    effect->setActive(false);
    effect->addComponent<EffectLifetime>();
    return *effect;
}

GameObject& ImpactEffects::show(EffectPool& pool, const Ref<GameObject>& original, std::string_view name,
                                Vector3 position, Quaternion rotation, float lifetime) {
    fillPools(); // a template given after the start
    const std::size_t at = oldest(pool, false);
    pool.shownAt[at] = ++pool.shows;
    Ref<GameObject>& slot = pool.effects[at];
    if (!slot) slot = &makeEffect(original, name); // removed with what it was on
    GameObject& effect = *slot;
    // The oldest, still showing when the pool has run dry, moves to the new place.
    effect.setActive(false);
    Transform& pose = effect.transform();
    pose.setParent(nullptr, false);
    pose.setPosition(position);
    pose.setRotation(rotation);
    pose.setLocalScale(original ? original->transform().localScale() : Vector3{1.0f, 1.0f, 1.0f});
    effect.getComponent<EffectLifetime>()->due =
        lifetime > 0.0f ? engine().time().time() + static_cast<double>(lifetime) : -1.0;
    effect.setActive(true);
    last_ = &effect;
    return effect;
}

std::size_t ImpactEffects::oldest(const EffectPool& pool, bool showingOnly) {
    // The free one put away longest ago, so a copy just put away does not at once show again.
    std::size_t free = pool.effects.size(), showing = pool.effects.size();
    for (std::size_t i = 0; i < pool.effects.size(); ++i) {
        const GameObject* effect = pool.effects[i].get();
        std::size_t& best = effect && effect->activeSelf() ? showing : free;
        if (best == pool.effects.size() || pool.shownAt[i] < pool.shownAt[best]) best = i;
    }
    return showingOnly || free == pool.effects.size() ? showing : free;
}

GameObject* ImpactEffects::lastEffect() const {
    GameObject* last = last_.get();
    return last && last->activeSelf() ? last : nullptr;
}

bool ImpactEffects::severalPellets() const {
    const auto* inventory = gameObject().getComponent<WeaponInventory>();
    const KitWeapon* weapon = inventory ? inventory->CurrentWeaponBehaviorComponent.get() : nullptr;
    return weapon && weapon->handling().projectileCount > 1;
}

void ImpactEffects::ImpactEffect(Collider* hitcol, Vector3 hitPoint, bool /*NpcAttack*/, bool meleeAttack,
                                 Vector3 rayNormal) {
    const GameObject* surface = hitcol ? &hitcol->gameObject() : nullptr;
    const Ref<GameObject>* shape = &hitEffect;
    std::string_view name = kHitName;
    EffectPool* pool = &hits_;
    if (surface && surface->compareTag(scene::kFleshTag)) {
        shape = &bloodEffect;
        name = kBloodName;
        pool = &blood_;
    } else if (surface && surface->compareTag(kWaterTag)) {
        shape = &waterEffect;
        name = kWaterName;
        pool = &water_;
    }
    const bool pellet = !meleeAttack && severalPellets();
    if (pellet && !pelletBurstShown()) return;
    GameObject& burst = show(*pool, *shape, name, hitPoint, facing(rayNormal), impactLifetime);
    // Pellets of one shot land close together: small bursts keep the spread readable.
    if (pellet) burst.transform().setLocalScale(burst.transform().localScale() * pelletEffectScale);
}

float ImpactEffects::effectsShare() const {
    const DeviceSettings* settings = engine().service<DeviceSettings>();
    return settings ? std::clamp(settings->graphics().particleShare, 0.0f, 1.0f) : 1.0f;
}

bool ImpactEffects::pelletBurstShown() {
    const std::int64_t frame = engine().time().frameCount();
    if (frame != pelletFrame_) {
        pelletFrame_ = frame;
        pelletsThisFrame_ = 0;
    }
    // At a share of a half every second pellet of a blast bursts, the first always.
    const float share = effectsShare();
    const int before = pelletsThisFrame_++;
    return before == 0 || std::floor(static_cast<float>(before + 1) * share) >
                              std::floor(static_cast<float>(before) * share);
}

void ImpactEffects::BulletMarks(const RaycastHit& hit, bool meleeAttack) {
    if (meleeAttack || !hit.collider || !hit.gameObject) return;
    if (hit.collider->isTrigger || hit.gameObject->compareTag(scene::kFleshTag) ||
        hit.gameObject->compareTag(kWaterTag))
        return;
    if (maxBulletMarks <= 0) return;
    // A lower graphics preset keeps fewer marks on the walls.
    const int kept =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(maxBulletMarks) * effectsShare())));
    keepMarksUnder(kept);
    GameObject& mark = show(marks_, bulletMark, kMarkName, hit.point + hit.normal * markOffset,
                            facing(hit.normal), markLifetime);
    // On what was hit, so the mark moves with a pushed crate and goes when it is removed.
    mark.transform().setParent(&hit.gameObject->transform(), true);
}

void ImpactEffects::keepMarksUnder(int kept) {
    for (int showing = markCount(); showing >= kept; --showing)
        marks_.effects[oldest(marks_, true)]->setActive(false);
}

void ImpactEffects::BulletTracers(Vector3 direction, Vector3 position, float tracerDist, float tracerDistSwim,
                                  bool /*isPlayer*/) {
    if (direction.sqrMagnitude() < 1e-8f) return;
    Engine& e = engine();
    const auto frame = static_cast<int>(e.time().frameCount());
    if (severalPellets() && frame == tracerFrame_) return; // one tracer per shotgun blast
    tracerFrame_ = frame;

    bool underWater = false;
    if (PhysicsWorld* physics = e.service<PhysicsWorld>()) {
        physics->overlapSphere(position, 0.01f, waterProbe_);
        for (Collider* collider : waterProbe_)
            underWater = underWater || (collider->isTrigger && collider->gameObject().compareTag(kWaterTag));
    }
    const float length = underWater ? tracerDistSwim : tracerDist;
    if (!(length > 0.0f)) return;

    GameObject& streak = show(tracers_, tracer, kTracerName, position,
                              Quaternion::lookRotation(direction.normalized()), tracerLifetime);
    // The tracer's length runs along its forward axis.
    Vector3 scale = streak.transform().localScale();
    scale.z *= length;
    streak.transform().setLocalScale(scale);
}

int ImpactEffects::markCount() {
    return static_cast<int>(
        std::count_if(marks_.effects.begin(), marks_.effects.end(),
                      [](const Ref<GameObject>& mark) { return mark && mark->activeSelf(); }));
}

} // namespace platform
