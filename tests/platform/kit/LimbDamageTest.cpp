// Limbs of a zombie: hits scaled by the part and passed to that zombie's receiver (also on a
// copy of the zombie), and the bullet time a player's hit may start.

#include "platform/kit/LimbDamage.h"

#include "platform/kit/NpcBrain.h"
#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>

namespace platform::testing {
namespace {

class LimbDamageTest : public KitPhysicsTest {
protected:
    // Built with the fixture, so the player is in the scene before a test makes its first zombie.
    FakePlayer& hero = player({0, 0.9f, -5});

    // The references point at components the engine owns and are good only while that zombie
    // exists.
    struct Zombie {
        FakeZombie& receiver;
        LimbDamage& head;
        LimbDamage& arm;
    };

    // Makes a zombie with a brain and two limbs parented to it. The limbs' damageReceiver is left
    // unset, so each has to find the receiver itself.
    Zombie makeZombie(Vector3 at) {
        Engine::BuildScope build(engine);
        FakeZombie& receiver = zombie("Zombie", at);
        receiver.gameObject().addComponent<NpcBrain>();
        auto limb = [&](const std::string& name, Vector3 offset, float multiplier) -> LimbDamage& {
            // The shape is placed in the world first and parented afterwards: with the zombie at
            // height 0.9, the head is created at 0.9 + 1.7 = 2.6.
            SphereCollider& shape = sphere(name, at + offset, 0.15f, LimbDamage::kLayer);
            body(shape, 4.0f, false, true);
            shape.transform().setParent(&receiver.transform());
            LimbDamage& part = shape.gameObject().addComponent<LimbDamage>();
            part.damageMultiplier = multiplier;
            // Zero keeps chance out of the damage tests; the bullet time test sets its own value.
            part.bulletTimeChance = 0.0f;
            return part;
        };
        LimbDamage& head = limb("Head", {0, 1.7f, 0}, 2.0f);
        LimbDamage& arm = limb("Arm", {0.4f, 1.2f, 0}, 0.5f);
        return {receiver, head, arm};
    }

    // The attacker is the hero whatever isPlayer says, so a case with the flag off shows that the
    // flag decides, not who the attacker is.
    void shoot(LimbDamage& part, float damage, bool isPlayer = true) {
        part.ApplyDamage(damage, Vector3::forward(), hero.transform().position(), &hero.transform(), isPlayer,
                         false);
    }
};

TEST_F(LimbDamageTest, HitsAreScaledByThePartAndPassedToItsZombie) {
    Zombie z = makeZombie({0, 0.9f, 0});
    step();
    struct Case {
        LimbDamage* part;
        float damage;
        float dealt;
    };
    // The head doubles 20 to 40 and the arm halves it to 10. A hit of zero is still passed on as
    // one entry.
    const Case cases[] = {{&z.head, 20.0f, 40.0f}, {&z.arm, 20.0f, 10.0f}, {&z.head, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        // Without this the first entry would remain the one from an earlier row.
        z.receiver.hits.clear();
        shoot(*c.part, c.damage);
        ASSERT_EQ(z.receiver.hits.size(), 1u);
        const FakeZombie::Hit& hit = z.receiver.hits[0];
        EXPECT_FLOAT_EQ(hit.damage, c.dealt);
        EXPECT_EQ(hit.hitBody, c.part->gameObject().getComponent<Rigidbody>())
            << "the part's body, for the ragdoll";
        EXPECT_FLOAT_EQ(hit.bodyForce, c.part->bodyForce);
        EXPECT_EQ(hit.attacker, &hero.transform());
        EXPECT_TRUE(hit.isPlayer);
        EXPECT_FALSE(hit.isExplosion);
    }
    EXPECT_EQ(z.head.brain(), z.receiver.gameObject().getComponent<NpcBrain>())
        << "the use ray finds its NPC";
}

TEST_F(LimbDamageTest, ACopyOfAZombieTakesHitsOnItsOwnReceiver) {
    Zombie original = makeZombie({0, 0.9f, 0});
    // The copy takes over this field with its pointer to the original, so a limb that simply
    // trusted it would hurt the wrong zombie.
    original.head.damageReceiver = &original.receiver; // as a prefab sets it
    GameObject& copy =
        engine.instantiate(original.receiver.gameObject(), {5, 0.9f, 0}, Quaternion::identity());
    step();
    FakeZombie& copyReceiver = *copy.getComponent<FakeZombie>();
    LimbDamage& copyHead = *copy.getComponentInChildren<LimbDamage>();
    // Guards the test itself: if the lookup returned the original's head, the checks below would
    // say nothing about the copy.
    ASSERT_NE(&copyHead, &original.head);
    shoot(copyHead, 10.0f);
    EXPECT_EQ(copyReceiver.hits.size(), 1u);
    EXPECT_TRUE(original.receiver.hits.empty()) << "a copy's fields still name the original";
    EXPECT_EQ(copyHead.brain(), copy.getComponent<NpcBrain>());
}

TEST_F(LimbDamageTest, APlayersHitNowAndThenStartsBulletTime) {
    Zombie z = makeZombie({0, 0.9f, 0});
    step();
    struct Case {
        const char* what;
        float chance;
        bool isPlayer;
        float zombieHitPoints;
        bool slowMotion;
    };
    // Chances of 1 and 0 make each outcome certain, so no row depends on a random draw.
    const Case cases[] = {
        {"always, by the player", 1.0f, true, 100.0f, true},
        {"never", 0.0f, true, 100.0f, false},
        {"not for hits that are not the player's", 1.0f, false, 100.0f, false},
        {"not on the dead", 1.0f, true, 0.0f, false},
    };
    for (const Case& c : cases) {
        hero.bulletTimes.clear();
        // Set for each row because the fake loses hit points with every hit; the arm's half share
        // of 5 takes 100 down to 97.5.
        z.receiver.hitPoints = c.zombieHitPoints;
        z.arm.bulletTimeChance = c.chance;
        shoot(z.arm, 5.0f, c.isPlayer);
        EXPECT_EQ(hero.bulletTimes.size(), c.slowMotion ? 1u : 0u) << c.what;
        if (c.slowMotion) {
            EXPECT_FLOAT_EQ(hero.bulletTimes[0], z.arm.bulletTimeDuration);
        }
    }
}

TEST_F(LimbDamageTest, BadHitsAndLostPartsAreLogged) {
    Zombie z = makeZombie({0, 0.9f, 0});
    LimbDamage* loose = nullptr;
    {
        Engine::BuildScope build(engine);
        // It has no parent and no receiver of its own, so there is nothing to pass the hit to.
        loose = &sphere("Severed", {3, 0, 0}, 0.2f, 13).gameObject().addComponent<LimbDamage>();
    }
    step();
    ScopedLogCapture log;
    // Such a hit must stop at the limb: subtracting it would turn the receiver's hit points into a
    // value for which every later greater-than check is false.
    shoot(z.head, std::numeric_limits<float>::quiet_NaN());
    shoot(*loose, 10.0f);
    EXPECT_TRUE(z.receiver.hits.empty());
    EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
    EXPECT_TRUE(log.contains("no damage receiver", LogLevel::Warning));
}

} // namespace
} // namespace platform::testing
