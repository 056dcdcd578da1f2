/*
 * Checks the life of an ejected casing: it leaves the gun, falls freely in the world, and goes
 * back to its pool when its time is up or once it drops below the level. The fixture sets up a
 * floor, a player holding a gun, and a pool of two casings. eject plays the weapon's part, filling
 * in the links and pushing the body before it calls InitializeShell. The tests then run time and
 * read the casing's state and the pool's free count.
 */
#include "platform/kit/ShellCasing.h"

#include "ArsenalScene.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Handed to the pool as its prefab, so a pooled casing has the collider, body and ShellCasing that
// eject looks up.
GameObject& makeShell(Engine& engine) {
    GameObject& shell = engine.createObject("Shell");
    shell.addComponent<BoxCollider>().size = {0.02f, 0.02f, 0.05f};
    shell.addComponent<Rigidbody>().mass = 0.01f;
    shell.addComponent<ShellCasing>();
    return shell;
}

class ShellCasingTest : public ArsenalScene {
protected:
    ObjectPool* shells = nullptr;
    FakePlayer* hero = nullptr;
    FakeWeapon* gun = nullptr;

    void SetUp() override {
        floor();
        hero = &player({0, 1, 0});
        Engine::BuildScope build(engine);
        GameObject& gunObject = engine.createObject("Pistol", &hero->transform());
        gunObject.transform().setLocalPosition({0.3f, 0.5f, 0.5f});
        gun = &gunObject.addComponent<FakeWeapon>();
        // Differs from the 5 s a casing falls back on without a weapon, so a test can tell which
        // of the two was used.
        gun->settings.shellDuration = 2;
        // With two casings the free count reads 1 while one is out and 2 once it is back.
        shells = &pool({{.name = "shells", .prefab = makeShell, .size = 2}});
    }

    /// As the weapon ejects a casing: from the pool at the port, parented, told, pushed, started.
    ShellCasing& eject(Vector3 push = {1.5f, 1.0f, 0.0f}) {
        Transform& port = gun->transform();
        GameObject* object = shells->SpawnPooledObj(0, port.position(), port.rotation());
        auto& shell = *object->getComponent<ShellCasing>();
        shell.playerObj = &hero->gameObject();
        shell.PlayerRigidbodyComponent = hero->gameObject().getComponent<Rigidbody>();
        shell.WeaponBehaviorComponent = gun;
        shell.RigidbodyComponent = object->getComponent<Rigidbody>();
        shell.FPSPlayerComponent = hero;
        shell.gunObj = &gun->gameObject();
        shell.RBPoolIndex = 0;
        object->transform().setParent(&port, true);
        // VelocityChange ignores mass, so the push is the casing's speed directly, even at a mass
        // of 0.01.
        object->getComponent<Rigidbody>()->addForce(push, ForceMode::VelocityChange);
        shell.InitializeShell();
        return shell;
    }
};

TEST_F(ShellCasingTest, FliesOutLandsAndReturnsToThePoolAfterItsDuration) {
    step();
    const Vector3 port = gun->transform().position();
    ShellCasing& shell = eject();
    // It leaves the gun where it is, to fall in the world rather than with the view.
    EXPECT_EQ(shell.transform().parent(), nullptr);
    EXPECT_LT(Vector3::distance(shell.transform().position(), port), 1e-4f);
    EXPECT_TRUE(shell.flying());
    EXPECT_FLOAT_EQ(shell.lifetime(), 2.0f);

    runFor(1.5);
    EXPECT_GT(shell.transform().position().x, port.x + 0.2f); // thrown out sideways
    EXPECT_LT(shell.transform().position().y, 0.1f);          // and down on the floor
    EXPECT_TRUE(shell.landed());
    EXPECT_TRUE(shell.gameObject().activeSelf());
    EXPECT_EQ(shells->freeCount(0), 1);

    // 1.5 + 0.6 = 2.1 s, just past the 2 s duration.
    runFor(0.6);
    EXPECT_FALSE(shell.gameObject().activeSelf());
    EXPECT_FALSE(shell.flying());
    EXPECT_EQ(shells->freeCount(0), 2);
}

TEST_F(ShellCasingTest, ACasingThrownOffTheLevelGoesBackOnceItFallsBelowIt) {
    step();
    // At 80 sideways it is about 40 units out after half a second. It is back in the pool by 1.5
    // s, before its 2 s are up, so the fall and not the clock returned it.
    ShellCasing& shell = eject({80.0f, 3.0f, 0.0f});
    runFor(0.5);
    EXPECT_TRUE(shell.gameObject().activeSelf()); // still over the floor, flying past its edge
    runFor(1.0);                                  // well within its 2 s, 2 m under the floor
    EXPECT_FALSE(shell.gameObject().activeSelf());
    EXPECT_FALSE(shell.flying());
    EXPECT_EQ(shells->freeCount(0), 2);
}

TEST_F(ShellCasingTest, ARecycledCasingStartsStillAndFresh) {
    step();
    // The pointer stays usable after the flight because a returned casing is switched off, not
    // destroyed.
    ShellCasing* first = &eject();
    runFor(2.1);
    ASSERT_FALSE(first->gameObject().activeSelf());

    GameObject* again = nullptr;
    // The pool may hand out either casing first; with two in it, two spawns are enough to meet the
    // used one again.
    for (int i = 0; i < 2 && again != &first->gameObject(); ++i)
        again = shells->SpawnPooledObj(0, {0, 3, 0}, Quaternion::identity());
    ASSERT_EQ(again, &first->gameObject());
    EXPECT_FALSE(first->flying());
    EXPECT_FALSE(first->landed());
    // Speed left over from the last flight would add to the next push.
    EXPECT_LT(again->getComponent<Rigidbody>()->velocity().magnitude(), 1e-4f);
}

TEST_F(ShellCasingTest, WithoutItsWeaponACasingStaysTheDefaultTime) {
    step();
    ShellCasing& shell = eject();
    // The link is dropped after eject has started the casing with 2 s, so InitializeShell is
    // called again to work out the lifetime anew. The checks at 4.9 s and 5.1 s bracket the 5 s.
    shell.WeaponBehaviorComponent.reset();
    shell.InitializeShell();
    EXPECT_FLOAT_EQ(shell.lifetime(), 5.0f);
    runFor(4.9);
    EXPECT_TRUE(shell.gameObject().activeSelf());
    runFor(0.2);
    EXPECT_FALSE(shell.gameObject().activeSelf());
}

} // namespace
} // namespace platform::testing
