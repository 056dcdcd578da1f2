// The shared blast: who it reaches, how hard, once each, and what it leaves alone.

#include "platform/kit/Explosion.h"

#include "platform/kit/BreakableProp.h"
#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>

namespace platform::testing {
namespace {

class ExplosionTest : public KitPhysicsTest {
protected:
    ExplosionSettings settings{.radius = 6.0f, .damage = 200.0f, .impulse = 12.0f};
};

// Damage falls in a straight line, damage * (1 - distance / radius). At 1.5 of 6 that is 200 *
// 0.75 = 150, and at 5.4 it is 200 * 0.1 = 20.
TEST_F(ExplosionTest, DamageFallsOffFromTheCentreToTheEdge) {
    struct Case {
        float distance;
        float damage;
    };
    const Case cases[] = {{0.0f, 200.0f}, {1.5f, 150.0f}, {3.0f, 100.0f}, {5.4f, 20.0f}};
    for (const Case& c : cases) {
        FakeZombie& target = zombie("Zombie", {c.distance, 0, 0});
        step();
        const ExplosionResult result = explode(engine, {0, 0, 0}, settings);
        ASSERT_EQ(target.hits.size(), 1u) << c.distance;
        EXPECT_NEAR(target.hits[0].damage, c.damage, 1e-3f) << c.distance;
        EXPECT_TRUE(target.hits[0].isExplosion);
        EXPECT_TRUE(target.hits[0].isPlayer) << "thrown by the player by default";
        EXPECT_EQ(result.zombiesHit, 1);
        // The target is removed and a step run before the next case, so that each blast meets one
        // zombie and zombiesHit stays 1.
        engine.destroy(target.gameObject());
        step();
    }
}

TEST_F(ExplosionTest, OnlyWhatIsWithinTheRadiusIsHurt) {
    FakeZombie& near = zombie("Near", {0, 0, 4});
    FakeZombie& far = zombie("Far", {0, 0, 8});
    FakePlayer& hero = player({-3, 0, 0});
    BreakableProp& crate = prop<BreakableProp>("Crate", {2, 0, 0});
    // Enough hit points to outlast the blast, so the loss can be read afterwards. At 2 of 6 the
    // crate takes 200 * (1 - 2 / 6), about 133.3, and keeps about 866.7.
    crate.hitPoints = 1000.0f;
    step();
    const ExplosionResult result = explode(engine, {0, 0, 0}, settings);
    EXPECT_EQ(near.hits.size(), 1u);
    EXPECT_TRUE(far.hits.empty());
    ASSERT_EQ(hero.damages.size(), 1u);
    EXPECT_NEAR(hero.damages[0].damage, 100.0f, 1e-3f);
    EXPECT_FALSE(hero.damages[0].isMeleeAttack);
    EXPECT_NEAR(crate.hitPoints, 1000.0f - 200.0f * (1.0f - 2.0f / 6.0f), 1e-2f);
    EXPECT_EQ(result.zombiesHit, 1);
    EXPECT_EQ(result.propsHit, 1);
    EXPECT_TRUE(result.playerHit);
}

TEST_F(ExplosionTest, AWallSheltersWhatStandsBehindItButNotWhatStandsBeside) {
    floor();
    // The wall crosses the straight lines from the blast to the zombie behind it and to the
    // player, but not the line to the zombie beside it. All three stand within the radius of 6, so
    // only cover can spare the first two.
    box("Wall", {2, 1, 0}, {0.3f, 3, 4});
    FakeZombie& behind = zombie("Behind the wall", {4, 0.9f, 0});
    FakeZombie& beside = zombie("Beside the wall", {0, 0.9f, 4});
    FakePlayer& hero = player({3.5f, 0.9f, 1});
    step();
    const ExplosionResult result = explode(engine, {0, 0.1f, 0}, settings); // a grenade on the floor
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_TRUE(hero.damages.empty());
    ASSERT_EQ(beside.hits.size(), 1u) << "the floor under the grenade is no cover";
    EXPECT_EQ(result.zombiesHit, 1);
    EXPECT_FALSE(result.playerHit);
}

TEST_F(ExplosionTest, OtherZombiesAndTheExplodingBarrelGiveNoCover) {
    FakeZombie& front = zombie("Front", {1.5f, 0, 0});
    FakeZombie& back = zombie("Back", {3, 0, 0});
    // The barrel stands between the blast and both zombies and is passed as the source, so it must
    // not block the line to either. The front zombie likewise stands in line with the back one.
    BreakableProp& barrel = prop<BreakableProp>("ExplosiveBarrel", {0.8f, 0, 0});
    step();
    explode(engine, {0, 0, 0}, settings, &barrel.gameObject());
    EXPECT_EQ(front.hits.size(), 1u);
    EXPECT_EQ(back.hits.size(), 1u);
}

TEST_F(ExplosionTest, AZombieOfManyCollidersIsHurtOnce) {
    FakeZombie& target = zombie("Zombie", {2, 0, 0});
    {
        Engine::BuildScope build(engine);
        // The limbs are separate colliders on child objects, all within reach. Each has to be
        // traced to the same zombie, and that zombie hurt only the first time it is found.
        for (float y : {0.5f, 1.0f, 1.5f}) {
            SphereCollider& limb = sphere("Limb", {2, y, 0}, 0.2f, 13);
            limb.transform().setParent(&target.transform());
        }
    }
    step();
    explode(engine, {0, 0, 0}, settings);
    EXPECT_EQ(target.hits.size(), 1u);
}

TEST_F(ExplosionTest, TheSourceIsSparedAndTheMaskIsHonoured) {
    // The bomber stands at the very centre, where damage is greatest, so only being named as the
    // source spares it.
    FakeZombie& self = zombie("Bomber", {0, 0, 0});
    FakeZombie& other = zombie("Other", {1, 0, 0});
    FakeZombie& onLayer13 = zombie("Zombie13", {-1, 0, 0});
    other.gameObject().setLayer(0);
    step();
    ExplosionSettings zombiesOnly = settings;
    // The mask lets through layer 13 alone. The other zombie was moved to layer 0 and is just as
    // close as the one that is hit, so distance does not explain the difference.
    zombiesOnly.mask = layerBit(13);
    explode(engine, {0, 0, 0}, zombiesOnly, &self.gameObject());
    EXPECT_TRUE(self.hits.empty()) << "not hurt by its own blast";
    EXPECT_TRUE(other.hits.empty()) << "layer 0 is outside the mask";
    ASSERT_EQ(onLayer13.hits.size(), 1u);
    // The source is spared but still credited: its transform is handed on as the attacker.
    EXPECT_EQ(onLayer13.hits[0].attacker, &self.transform());
}

TEST_F(ExplosionTest, LooseBodiesAreThrownOutwards) {
    Rigidbody& loose = crate("Crate", {2, 0.5f, 0}, false);
    // The kinematic body is as far from the centre as the loose crate, on the opposite side. It
    // must neither gain speed nor be counted among the bodies pushed.
    Rigidbody& fixed = body(box("Kinematic", {-2, 0.5f, 0}), 1.0f, false, true);
    step();
    const ExplosionResult result = explode(engine, {0, 0.5f, 0}, settings);
    step();
    EXPECT_GT(loose.velocity().x, 1.0f);
    EXPECT_EQ(fixed.velocity(), Vector3::zero());
    EXPECT_EQ(result.bodiesPushed, 1);
}

TEST_F(ExplosionTest, NothingHappensWithoutARadius) {
    FakeZombie& target = zombie("Zombie", {0, 0, 0});
    step();
    // Comparisons with a value that is not a number are false, so a check for radius <= 0 alone
    // would let the last case through. The zombie stands at the centre, where a blast that did go
    // off would reach it.
    for (float radius : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ExplosionSettings none = settings;
        none.radius = radius;
        explode(engine, {0, 0, 0}, none);
    }
    EXPECT_TRUE(target.hits.empty());
}

} // namespace
} // namespace platform::testing
