#pragma once
/// What the player sees where a shot lands: impact bursts (blood on flesh, a splash on water,
/// dust and sparks on anything else), bullet marks on hard surfaces and tracers along the shot.
/// It sits on the weapons object beside the inventory; the weapon in hand asks for the effects of
/// each hit. Every effect is a short-lived scene object the renderer draws: a copy of its template
/// when the scene gives one, else a plain object of that name; it is put away (inactive) after its
/// lifetime. The copies are made once, when the level starts, in a pool for each kind, sized for
/// as many as can show at once; a pool that runs dry shows its oldest effect again in the new
/// place (a player does not miss one old burst or mark), so shooting makes and removes nothing.
///
/// - ImpactEffect(hitcol, hitPoint, NpcAttack, meleeAttack, rayNormal): a burst at the point,
///   facing along the normal; its kind from the tag of the hit collider's object ("Flesh" blood,
///   "Water" splash). A melee blow gives the same burst. A shot of several pellets (the weapon in
///   hand has `projectileCount` above 1) shows its bursts at `pelletEffectScale`.
/// - BulletMarks(hit, meleeAttack): a mark on the surface, parented to what was hit so it moves
///   and goes with it; none for melee blows, flesh, water or triggers. At most `maxBulletMarks`
///   stay: the oldest goes first. A mark removed with what it was on is made anew when needed.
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

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
    /// Bursts of one kind that can show at once: a rifle's ten rounds a second with a second's
    /// bursts, or a blast of pellets, with the zombies' own hits on top.
    int burstsAtOnce = 32;
    /// Tracers that can show at once: they last a few frames.
    int tracersAtOnce = 8;

    /// The weapons' "ImpactEffects" call; singular here because C++ keeps the class's own name for
    /// its constructor. `NpcAttack` marks a shot fired by an NPC; it shows the same burst.
    void ImpactEffect(Collider* hitcol, Vector3 hitPoint, bool NpcAttack, bool meleeAttack,
                      Vector3 rayNormal);
    void BulletMarks(const RaycastHit& hit, bool meleeAttack);
    void BulletTracers(Vector3 direction, Vector3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer);

    /// Bullet marks shown now.
    int markCount();
    /// The effect shown last (null once it has been put away).
    GameObject* lastEffect() const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    /// The copies of one template, each with when it was last shown (a count of shows).
    struct EffectPool {
        std::vector<Ref<GameObject>> effects;
        std::vector<std::uint64_t> shownAt;
        std::uint64_t shows = 0;
        const GameObject* madeFrom = nullptr;
        bool made = false;
    };

    /// Makes the pool's copies, again when its template has changed since.
    void fill(EffectPool& pool, const Ref<GameObject>& original, std::string_view name, int size);
    void fillPools();
    /// The slot of the oldest effect showing, or (unless `showingOnly`) of a free one first; the
    /// size when there is none.
    static std::size_t oldest(const EffectPool& pool, bool showingOnly);
    GameObject& makeEffect(const Ref<GameObject>& original, std::string_view name);
    /// A free effect of the pool, else its oldest (or a new one for a copy removed meanwhile), at
    /// the pose, active,
    /// put away after `lifetime` seconds of game time.
    GameObject& show(EffectPool& pool, const Ref<GameObject>& original, std::string_view name,
                     Vector3 position, Quaternion rotation, float lifetime);
    /// Puts away the oldest marks shown until fewer than `kept` stay.
    void keepMarksUnder(int kept);
    bool severalPellets() const;
    float effectsShare() const;
    /// Whether this pellet of the frame's blast shows its burst at the effects share.
    bool pelletBurstShown();

    EffectPool hits_;
    EffectPool blood_;
    EffectPool water_;
    EffectPool marks_;
    EffectPool tracers_;
    Ref<GameObject> last_;
    std::int64_t pelletFrame_ = -1;
    int pelletsThisFrame_ = 0;
    int tracerFrame_ = -1;
    std::vector<Collider*> waterProbe_; // kept from shot to shot, so the tracer's look costs no memory
};

} // namespace platform
