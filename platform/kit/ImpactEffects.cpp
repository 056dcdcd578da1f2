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
} // namespace

GameObject& ImpactEffects::show(const Ref<GameObject>& original, std::string_view name, Vector3 position,
                                Quaternion rotation, float lifetime) {
    Engine& e = engine();
    GameObject* effect = nullptr;
    if (const GameObject* shape = original.get()) {
        effect = &e.instantiate(*shape, position, rotation);
        effect->setActive(true);
    } else {
        effect = &e.createObject(std::string(name));
        effect->transform().setPosition(position);
        effect->transform().setRotation(rotation);
    }
    if (lifetime > 0.0f) e.destroy(*effect, lifetime);
    last_ = effect;
    return *effect;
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
    if (surface && surface->compareTag(scene::kFleshTag)) {
        shape = &bloodEffect;
        name = kBloodName;
    } else if (surface && surface->compareTag(kWaterTag)) {
        shape = &waterEffect;
        name = kWaterName;
    }
    const bool pellet = !meleeAttack && severalPellets();
    if (pellet && !pelletBurstShown()) return;
    GameObject& burst = show(*shape, name, hitPoint, facing(rayNormal), impactLifetime);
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
    std::erase_if(marks_, [](const Ref<GameObject>& mark) { return !mark; });
    while (static_cast<int>(marks_.size()) >= kept) {
        if (GameObject* oldest = marks_.front().get()) engine().destroy(*oldest);
        marks_.pop_front();
    }
    GameObject& mark =
        show(bulletMark, kMarkName, hit.point + hit.normal * markOffset, facing(hit.normal), markLifetime);
    // On what was hit, so the mark moves with a pushed crate and goes when it is removed.
    mark.transform().setParent(&hit.gameObject->transform(), true);
    marks_.push_back(Ref<GameObject>(&mark));
}

void ImpactEffects::BulletTracers(Vector3 direction, Vector3 position, float tracerDist, float tracerDistSwim,
                                  bool /*isPlayer*/) {
    if (direction.sqrMagnitude() < 1e-8f) return;
    Engine& e = engine();
    const auto frame = static_cast<int>(e.time().frameCount());
    if (severalPellets() && frame == tracerFrame_) return; // one tracer per shotgun blast
    tracerFrame_ = frame;

    bool underWater = false;
    if (PhysicsWorld* physics = e.service<PhysicsWorld>())
        for (Collider* collider : physics->overlapSphere(position, 0.01f))
            underWater = underWater || (collider->isTrigger && collider->gameObject().compareTag(kWaterTag));
    const float length = underWater ? tracerDistSwim : tracerDist;
    if (!(length > 0.0f)) return;

    GameObject& streak =
        show(tracer, kTracerName, position, Quaternion::lookRotation(direction.normalized()), tracerLifetime);
    // The tracer's length runs along its forward axis.
    Vector3 scale = streak.transform().localScale();
    scale.z *= length;
    streak.transform().setLocalScale(scale);
}

int ImpactEffects::markCount() {
    std::erase_if(marks_, [](const Ref<GameObject>& mark) { return !mark; });
    return static_cast<int>(marks_.size());
}

} // namespace platform
