#pragma once
/// What the player sees where a shot lands: impact bursts (blood on flesh, a splash on water,
/// dust and sparks on anything else), bullet marks on hard surfaces and tracers along the shot.
/// It sits on the weapons object beside the inventory; the weapon in hand asks for the effects of
/// each hit. Every effect is a short-lived scene object the renderer draws: a copy of its template
/// when the scene gives one, else a plain object of that name; it is removed after its lifetime.
///
/// - ImpactEffect(hitcol, hitPoint, NpcAttack, meleeAttack, rayNormal): a burst at the point,
///   facing along the normal; its kind from the tag of the hit collider's object ("Flesh" blood,
///   "Water" splash). A melee blow gives the same burst. A shot of several pellets (the weapon in
///   hand has `projectileCount` above 1) shows its bursts at `pelletEffectScale`.
/// - BulletMarks(hit, meleeAttack): a mark on the surface, parented to what was hit so it moves
///   and goes with it; none for melee blows, flesh, water or triggers. At most `maxBulletMarks`
///   stay: the oldest goes first.
/// - BulletTracers(direction, position, tracerDist, tracerDistSwim, isPlayer): a tracer from the
///   position along the direction, `tracerDist` long (`tracerDistSwim` when the start is in
///   water, i.e. inside a trigger tagged "Water"); a shot of several pellets shows one tracer.
///
/// The player's graphics preset (DeviceSettings' particle share) thins them out: at a share of a
/// half only half of a blast's pellet bursts show and only half of `maxBulletMarks` stay.
///
/// Limits: no particle simulation; an effect is one object with a pose, scale and lifetime.

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <deque>
#include <string_view>

namespace platform {

class Collider;
class GameObject;

class ImpactEffects : public Component {
public:
    static constexpr std::string_view kHitName = "Impact";
    static constexpr std::string_view kBloodName = "BloodImpact";
    static constexpr std::string_view kWaterName = "WaterImpact";
    static constexpr std::string_view kMarkName = "BulletMark";
    static constexpr std::string_view kTracerName = "Tracer";

    /// Templates (optional, kept inactive in the scene): copies are shown, else plain objects.
    Ref<GameObject> hitEffect;
    Ref<GameObject> bloodEffect;
    Ref<GameObject> waterEffect;
    Ref<GameObject> bulletMark;
    Ref<GameObject> tracer;

    float impactLifetime = 1.0f;
    float markLifetime = 20.0f;
    float tracerLifetime = 0.08f;
    int maxBulletMarks = 40;
    /// Scale of each pellet's burst for shots of several pellets.
    float pelletEffectScale = 0.5f;
    /// How far off the surface a mark sits, so it does not flicker into it.
    float markOffset = 0.01f;

    /// The weapons' "ImpactEffects" call; singular here because C++ keeps the class's own name for
    /// its constructor. `NpcAttack` marks a shot fired by an NPC; it shows the same burst.
    void ImpactEffect(Collider* hitcol, Vector3 hitPoint, bool NpcAttack, bool meleeAttack,
                      Vector3 rayNormal);
    void BulletMarks(const RaycastHit& hit, bool meleeAttack);
    void BulletTracers(Vector3 direction, Vector3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer);

    /// Bullet marks shown now.
    int markCount();
    /// The effect shown last (empty once it has expired).
    GameObject* lastEffect() const { return last_.get(); }

private:
    /// A copy of the template (or a plain object of that name) at the pose, active, removed after
    /// `lifetime` seconds of game time.
    GameObject& show(const Ref<GameObject>& original, std::string_view name, Vector3 position,
                     Quaternion rotation, float lifetime);
    bool severalPellets() const;
    float effectsShare() const;
    /// Whether this pellet of the frame's blast shows its burst at the effects share.
    bool pelletBurstShown();

    std::deque<Ref<GameObject>> marks_;
    Ref<GameObject> last_;
    std::int64_t pelletFrame_ = -1;
    int pelletsThisFrame_ = 0;
    int tracerFrame_ = -1;
};

} // namespace platform
