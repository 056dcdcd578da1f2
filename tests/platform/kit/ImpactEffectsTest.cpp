/*
 * Fires shots at boxes, zombies and water and checks the effect each one leaves: bursts, bullet
 * marks and tracers. A ray cast finds the point, collider and normal, these go to the effects
 * component, and lastEffect() gives the object it showed. Effects come from pools, so the tests
 * also follow them until they expire, are reused, or are lost along with the object they were
 * attached to.
 */
#include "platform/kit/ImpactEffects.h"

#include "ArsenalScene.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

class ImpactEffectsTest : public ArsenalScene {
protected:
    ImpactEffects* effects = nullptr;
    FakeWeapon* gun = nullptr;

    // The effects component sits on the same object as the inventory, and the rifle is listed in
    // the inventory's order so that the first step draws it. Later tests change the rifle's
    // projectileCount and expect the effects to follow.
    void SetUp() override {
        {
            Engine::BuildScope build(engine);
            GameObject& holder = engine.createObject("Weapons");
            auto& inventory = holder.addComponent<WeaponInventory>();
            effects = &holder.addComponent<ImpactEffects>();
            GameObject& gunObject = engine.createObject("Rifle", &holder.transform());
            gun = &gunObject.addComponent<FakeWeapon>();
            gun->haveWeapon = true;
            inventory.weaponOrder.emplace_back(&gunObject);
        }
        step(); // the rifle is drawn
    }

    // Fires from 5 units on the negative z side towards positive z, so a box is hit on its near
    // face, with the normal pointing back to the shooter. The function returns a value, which
    // rules out the fatal ASSERT macros; a miss is recorded as a failure and yields an empty hit.
    RaycastHit shootAt(GameObject& target) {
        auto hit = world.raycast(target.transform().position() + Vector3{0, 0, -5}, {0, 0, 1}, 10.0f);
        EXPECT_TRUE(hit.has_value());
        return hit.value_or(RaycastHit{});
    }

    // Looks up the latest effect on every call, so a test that needs an earlier one must keep its
    // own reference before showing another.
    GameObject& shown() {
        GameObject* last = effects->lastEffect();
        EXPECT_NE(last, nullptr);
        return *last;
    }
};

TEST_F(ImpactEffectsTest, TheBurstDependsOnWhatWasHitAndExpires) {
    GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    GameObject& zombieBody = zombie({3, 1, 0}).gameObject();
    GameObject& pond = box("Pond", {6, 0, 0}, {2, 1, 2});
    pond.setTag("Water");
    struct Case {
        GameObject* target;
        std::string_view effect;
    };
    // No templates are set here, so the bursts carry the component's built-in names.
    const Case cases[] = {{&crate, ImpactEffects::kHitName},
                          {&zombieBody, ImpactEffects::kBloodName},
                          {&pond, ImpactEffects::kWaterName}};
    for (const Case& c : cases) {
        const RaycastHit hit = shootAt(*c.target);
        effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal);
        Ref<GameObject> burst = &shown();
        EXPECT_EQ(burst->name(), c.effect);
        EXPECT_LT(Vector3::distance(burst->transform().position(), hit.point), 1e-4f);
        // Facing back along the surface normal, towards the shooter.
        EXPECT_GT(Vector3::dot(burst->transform().forward(), hit.normal), 0.99f);
        // The two waits end 0.1 before and 0.1 after the burst's lifetime. Once it is put away,
        // lastEffect() no longer reports it.
        runFor(effects->impactLifetime - 0.1);
        EXPECT_TRUE(burst->activeSelf()) << c.effect;
        runFor(0.2);
        EXPECT_FALSE(burst->activeSelf()) << c.effect; // put away in its pool
        EXPECT_EQ(effects->lastEffect(), nullptr) << c.effect;
    }
}

TEST_F(ImpactEffectsTest, TemplatesAreCopiedAndPelletsShowSmallBursts) {
    GameObject& spark = engine.createObject("Sparks");
    spark.setActive(false);
    effects->hitEffect = &spark;
    GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    RaycastHit hit = shootAt(crate);

    effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal);
    // The template is switched off and must stay a template: what shows is a copy with the same
    // name, switched on.
    EXPECT_NE(&shown(), &spark);
    EXPECT_EQ(shown().name(), "Sparks");
    EXPECT_TRUE(shown().activeSelf());
    EXPECT_EQ(shown().transform().localScale(), (Vector3{1, 1, 1}));

    // More than one projectile per shot makes each burst a pellet's burst, shown at the smaller
    // scale.
    gun->settings.projectileCount = 8;
    effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal);
    EXPECT_FLOAT_EQ(shown().transform().localScale().x, effects->pelletEffectScale);
}

TEST_F(ImpactEffectsTest, BulletMarksSitOnHardSurfacesOnlyAndTheOldestGoFirst) {
    GameObject& wall = box("Wall", {0, 1, 0}, {4, 4, 0.5f});
    GameObject& zombieBody = zombie({6, 1, 0}).gameObject();
    GameObject& trigger = box("Trigger", {-6, 1, 0}, {1, 1, 1});
    // The step below comes before any shot, so the physics world has seen the change. The ray in
    // shootAt still hits the trigger, so refusing the mark is up to BulletMarks.
    trigger.getComponent<Collider>()->isTrigger = true;
    step();

    const RaycastHit onWall = shootAt(wall);
    effects->BulletMarks(onWall, false);
    ASSERT_EQ(effects->markCount(), 1);
    GameObject& mark = shown();
    EXPECT_EQ(mark.name(), ImpactEffects::kMarkName);
    // The mark is a child of the wall, so it moves with the surface it sits on.
    EXPECT_EQ(mark.transform().parent(), &wall.transform());
    EXPECT_LT(mark.transform().position().z, onWall.point.z); // just off the surface, shooter side

    effects->BulletMarks(onWall, true);               // a blow leaves no mark
    effects->BulletMarks(shootAt(zombieBody), false); // nor does flesh
    effects->BulletMarks(shootAt(trigger), false);    // nor a trigger
    EXPECT_EQ(effects->markCount(), 1);

    // One mark is already up, so three more make four against a limit of three, and the first has
    // to go.
    effects->maxBulletMarks = 3;
    Ref<GameObject> oldest = &mark;
    for (int i = 0; i < 3; ++i)
        effects->BulletMarks(onWall, false);
    step();
    EXPECT_EQ(effects->markCount(), 3);
    EXPECT_FALSE(oldest->activeSelf());

    // No further shots are fired, so the remaining marks all outlive their time and the count
    // falls to zero.
    runFor(effects->markLifetime + 0.1);
    EXPECT_EQ(effects->markCount(), 0);
}

TEST_F(ImpactEffectsTest, TracersRunAlongTheShotForTheirLengthAndVanish) {
    GameObject& pond = box("Pond", {0, 0, 20}, {4, 2, 4});
    pond.setTag("Water");
    pond.getComponent<Collider>()->isTrigger = true;
    step();

    // The direction has length 2 and the tracer still measures 30, so the length comes from the
    // range given and not from the vector.
    effects->BulletTracers({0, 0, 2}, {0, 1, 0}, 30.0f, 5.0f, true);
    Ref<GameObject> tracer = &shown();
    EXPECT_EQ(tracer->name(), ImpactEffects::kTracerName);
    EXPECT_GT(tracer->transform().forward().z, 0.999f);
    EXPECT_FLOAT_EQ(tracer->transform().localScale().z, 30.0f);

    // Only the start has moved, into the pond, and that selects the shorter length of 5. The first
    // tracer started outside the water and kept its 30.
    effects->BulletTracers({0, 0, 1}, {0, 0, 20}, 30.0f, 5.0f, true); // fired under water
    EXPECT_FLOAT_EQ(shown().transform().localScale().z, 5.0f);

    runFor(effects->tracerLifetime + 0.05);
    EXPECT_FALSE(tracer->activeSelf());
    EXPECT_EQ(effects->lastEffect(), nullptr);

    // A blast of pellets shows one tracer.
    gun->settings.projectileCount = 8;
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 30.0f, 5.0f, true);
    Ref<GameObject> first = &shown();
    // The second pellet goes off in another direction with no step in between, and the effect
    // shown is still the first one's.
    effects->BulletTracers({0.1f, 0, 1}, {0, 1, 0}, 30.0f, 5.0f, true);
    EXPECT_EQ(effects->lastEffect(), first.get());
}

TEST_F(ImpactEffectsTest, ShootingReusesThePooledEffectsAndADryPoolShowsItsOldestAgain) {
    GameObject& spark = engine.createObject("Sparks");
    spark.setActive(false);
    effects->hitEffect = &spark;
    // Set before the first burst, together with the template, so that the pool is built with room
    // for three.
    effects->burstsAtOnce = 3;
    GameObject& wall = box("Wall", {0, 1, 0}, {4, 4, 0.5f});
    step();
    const RaycastHit hit = shootAt(wall);
    effects->ImpactEffect(hit.collider, hit.point, false, false, hit.normal); // the pool made anew
    // Waiting out the lifetime returns that burst, so the loop starts with all three free.
    runFor(effects->impactLifetime + 0.1);

    // Counted before any mark or tracer has been shown. The count has to hold through the loop, so
    // their objects must exist already by now.
    const std::size_t objects = engine.objectCount();
    std::vector<Ref<GameObject>> shownBursts;
    for (int i = 0; i < 4; ++i) {
        // Each burst lands 0.1 further along x, so the fourth belongs at 0.3, which tells a moved
        // burst from one left where it first showed.
        effects->ImpactEffect(hit.collider, hit.point + Vector3{0.1f * static_cast<float>(i), 0, 0}, false,
                              false, hit.normal);
        shownBursts.emplace_back(&shown());
        effects->BulletMarks(hit, false);
        effects->BulletTracers({0, 0, 1}, {0, 1, -3}, 30.0f, 5.0f, true);
        step();
    }
    EXPECT_EQ(engine.objectCount(), objects); // nothing made, nothing removed
    // The fourth burst is the first one again, moved to where the last shot landed; the second
    // and third still show.
    EXPECT_EQ(shownBursts[3].get(), shownBursts[0].get());
    EXPECT_LT(Vector3::distance(shownBursts[3]->transform().position(), hit.point + Vector3{0.3f, 0, 0}),
              1e-4f);
    EXPECT_TRUE(shownBursts[1]->activeSelf());
    EXPECT_TRUE(shownBursts[2]->activeSelf());
    // The bursts ran out at three, but marks have their own limit, so all four still show.
    EXPECT_EQ(effects->markCount(), 4);

    // A mark removed with the crate it was on is made anew when the pool comes round to it.
    GameObject& crate = box("Crate", {0, 1, -2}, {1, 1, 1});
    step();
    // The mark becomes a child of the crate and is destroyed along with it, which leaves its pool
    // without one of its objects.
    effects->BulletMarks(shootAt(crate), false);
    Ref<GameObject> onCrate = &shown();
    engine.destroy(crate);
    step();
    EXPECT_FALSE(onCrate);
    // A full round of the pool is sure to reach the lost mark's place. The earlier hit on the wall
    // is used again, as the crate is gone. The count reaches the limit only if that place was
    // filled with a new mark.
    for (int i = 0; i < effects->maxBulletMarks; ++i)
        effects->BulletMarks(hit, false);
    EXPECT_EQ(effects->markCount(), effects->maxBulletMarks);
}

} // namespace
} // namespace platform::testing
