/*
 * Throws pooled grenades onto a floor and checks when they explode, whom they hurt and whether
 * they can be thrown again. Time is advanced to just before and just after each fuse runs out, so
 * both an early and a late explosion fail. A grenade goes back to its pool after its blast, so its
 * state has to be made fresh for each throw.
 */
#include "platform/kit/GrenadeProjectile.h"

#include "ArsenalScene.h"
#include "platform/kit/ExplosiveProp.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Serves as the prefab maker for both pools; a pool calls it to build its own objects.
GameObject& makeGrenade(Engine& engine) {
    GameObject& grenade = engine.createObject("Grenade");
    grenade.addComponent<SphereCollider>().radius = 0.05f;
    grenade.addComponent<Rigidbody>().mass = 0.4f;
    grenade.addComponent<GrenadeProjectile>();
    return grenade;
}

class GrenadeProjectileTest : public ArsenalScene {
protected:
    // The index of the grenades in the list given to pool() in SetUp; the order there and this
    // number must agree.
    static constexpr int kGrenades = 1;

    ObjectPool* grenades = nullptr;

    void SetUp() override {
        floor();
        // Pool 0 stands for the casings; grenades are the weapon's projectile pool.
        grenades = &pool({{.name = "shells", .prefab = makeGrenade, .size = 1},
                          {.name = "grenades", .prefab = makeGrenade, .size = 2}});
        step();
    }

    /// A grenade handed out where it lies on the floor, with the weapon's fuse written.
    GrenadeProjectile& throwGrenade(Vector3 at, float fuse) {
        GameObject* object = grenades->SpawnPooledObj(kGrenades, at, Quaternion::identity());
        auto& grenade = *object->getComponent<GrenadeProjectile>();
        // The fuse is written after the pool has handed the grenade out, so it must be set before
        // the next step runs.
        grenade.fuseTimeAmt = fuse;
        return grenade;
    }

    // The expected part of the full damage: 1 at the centre, 0.5 at half the radius. Past the
    // radius the clamp gives 0, where the plain formula would go negative.
    static float expectedShare(Vector3 center, Vector3 at, float radius) {
        return std::max(0.0f, 1.0f - Vector3::distance(center, at) / radius);
    }
};

TEST_F(GrenadeProjectileTest, ExplodesAfterItsFuseAndHurtsOnlyWhatIsInItsRadiusWithFalloff) {
    FakeZombie& near = zombie({2, 1, 0}, "Near zombie");
    FakeZombie& far = zombie({20, 1, 0}, "Far zombie");
    FakePlayer& hero = player({0, 1, 5});
    GameObject& barrelObject = box("ExplosiveBarrel", {-3, 0.5f, 0}, {0.6f, 1, 0.6f});
    auto& barrel = barrelObject.addComponent<ExplosiveProp>();
    barrel.hitPoints = 1000.0f; // dented, not set off
    step();

    GrenadeProjectile& grenade = throwGrenade({0, 0.05f, 0}, 1.0f);
    // Radius and damage are read from the grenade itself, so the expected numbers follow its
    // settings.
    const float radius = grenade.blast.radius;
    const float full = grenade.blast.damage;
    runFor(0.9);
    EXPECT_FALSE(grenade.exploded());
    EXPECT_TRUE(near.hits.empty());
    EXPECT_TRUE(hero.damages.empty());
    // The centre is taken shortly before the blast, once the grenade has settled; the tolerance of
    // 1 below covers what little it may still move.
    const Vector3 center = grenade.transform().position();

    runFor(0.2);
    EXPECT_TRUE(grenade.exploded());
    ASSERT_EQ(near.hits.size(), 1u);
    EXPECT_NEAR(near.hits[0].damage, full * expectedShare(center, {2, 1, 0}, radius), 1.0f);
    EXPECT_TRUE(near.hits[0].isExplosion);
    EXPECT_TRUE(far.hits.empty());
    ASSERT_EQ(hero.damages.size(), 1u);
    EXPECT_NEAR(hero.damages[0].damage, full * expectedShare(center, {0, 1, 5}, radius), 1.0f);
    EXPECT_LT(hero.damages[0].damage, near.hits[0].damage); // further away, less hurt
    EXPECT_NEAR(barrel.hitPoints, 1000.0f - full * expectedShare(center, {-3, 0.5f, 0}, radius), 1.0f);

    // Once only, and the grenade is back in its pool.
    runFor(1.0);
    EXPECT_EQ(near.hits.size(), 1u);
    EXPECT_FALSE(grenade.gameObject().activeSelf());
    // Both grenades of the pool are free again, the used one included.
    EXPECT_EQ(grenades->freeCount(kGrenades), 2);
}

TEST_F(GrenadeProjectileTest, AGrenadeFromThePoolIsArmedAgainForEachThrow) {
    FakeZombie& target = zombie({1, 1, 0});
    step();
    GrenadeProjectile* first = &throwGrenade({0, 0.05f, 0}, 0.5f);
    runFor(0.6);
    ASSERT_TRUE(first->exploded());

    // Both pool objects go out again; each waits its own fuse from its own throw.
    GrenadeProjectile& second = throwGrenade({0, 0.05f, 0}, 0.5f);
    // The pool holds two grenades, so one of these two throws reuses the one that has already
    // exploded. Its exploded state has to be cleared when it goes out.
    GrenadeProjectile& third = throwGrenade({0, 0.05f, 0}, 0.5f);
    EXPECT_FALSE(second.exploded());
    EXPECT_FALSE(third.exploded());
    runFor(0.3);
    // Still the single hit from the first throw. At 0.6 both new fuses of 0.5 have run out, which
    // adds two and makes three.
    EXPECT_EQ(target.hits.size(), 1u);
    runFor(0.3);
    EXPECT_EQ(target.hits.size(), 3u);
}

TEST_F(GrenadeProjectileTest, TheFuseStopsWithTheGame) {
    FakeZombie& target = zombie({1, 1, 0});
    step();
    GrenadeProjectile& grenade = throwGrenade({0, 0.05f, 0}, 0.5f);
    engine.time().setTimeScale(0.0f);
    // Four times the fuse passes with the game stopped and must use up none of it.
    runFor(2.0);
    EXPECT_FALSE(grenade.exploded());
    engine.time().setTimeScale(1.0f);
    runFor(0.6);
    EXPECT_TRUE(grenade.exploded());
    EXPECT_EQ(target.hits.size(), 1u);
}

} // namespace
} // namespace platform::testing
