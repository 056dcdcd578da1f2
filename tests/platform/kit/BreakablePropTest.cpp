// Breakable props: the damage it takes to break one, the pieces it leaves and how long they stay.

#include "platform/kit/BreakableProp.h"

#include "platform/core/Reference.h"
#include "tests/platform/kit/KitPhysicsScene.h"

#include <limits>
#include <vector>

namespace platform::testing {
namespace {

class BreakablePropTest : public KitPhysicsTest {
protected:
    // The patterns the debris is copied from. They are created while the fixture is built, which
    // works because the engine belongs to its base class.
    GameObject& planks = piece("Planks");
    GameObject& splinters = piece("Splinters");

    GameObject& piece(const std::string& name) {
        GameObject& made = engine.createObject(name);
        // Copies carry the tag, and that is how the tests find them.
        made.setTag(name);
        // Inactive patterns are not found by tag, so left() counts only the pieces of broken
        // crates.
        made.setActive(false);
        return made;
    }

    BreakableProp& crate(Vector3 at) {
        BreakableProp& made = prop<BreakableProp>("Crate", at, 1);
        made.debris = {Ref<GameObject>(&planks), Ref<GameObject>(&splinters)};
        made.debrisLifetime = 10.0f;
        return made;
    }

    int left(const std::string& name) { return static_cast<int>(engine.findAllWithTag(name).size()); }
};

TEST_F(BreakablePropTest, ItBreaksOnceItsHitPointsAreSpent) {
    struct Case {
        std::vector<float> hits;
        bool breaks;
    };
    // The crate starts with 20 hit points. Reaching 0 exactly breaks it: 20 in one hit or 4 * 5
    // does, while 19.9 or 3 * 5 does not.
    const Case cases[] = {
        {{19.9f}, false}, {{20.0f}, true}, {{5, 5, 5}, false}, {{5, 5, 5, 5}, true}, {{500.0f}, true},
    };
    for (const Case& c : cases) {
        BreakableProp& target = crate({0, 0.5f, 0});
        Ref<GameObject> object(&target.gameObject());
        {
            // Puts off the removal of a broken crate, so that target can still be asked and hit
            // again within the same frame, as with several pellets of one shot.
            Engine::RemovalHold sameFrame(engine);
            for (float damage : c.hits)
                target.ApplyDamage(damage);
            EXPECT_EQ(target.broken(), c.breaks);
            if (target.broken()) target.ApplyDamage(100.0f); // shots after breaking change nothing more
        }
        step();
        EXPECT_EQ(!object, c.breaks);
        // A crate that held and all pieces are cleared away, so the next case starts counting from
        // none.
        if (object) engine.destroy(*object);
        EXPECT_EQ(left("Planks"), c.breaks ? 1 : 0) << "one set of pieces, however often it was hit";
        for (const char* name : {"Planks", "Splinters"})
            for (GameObject* each : engine.findAllWithTag(name))
                engine.destroy(*each);
        step();
    }
}

TEST_F(BreakablePropTest, PiecesLieWhereItStoodForTheirLifetime) {
    BreakableProp& target = crate({3, 0.5f, -2});
    step();
    // More than the 20 hit points, so one hit is enough.
    target.ApplyDamage(25.0f);
    step();
    GameObject* lying = engine.findWithTag("Splinters");
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->transform().position(), (Vector3{3, 0.5f, -2}));
    // Becomes empty once the piece is destroyed, where the plain pointer would dangle.
    Ref<GameObject> pieces(lying);
    // The lifetime is 10 s: the pieces are still there after 9.9 and gone after 10.1.
    runFor(9.9);
    EXPECT_TRUE(pieces);
    runFor(0.2);
    EXPECT_FALSE(pieces);
    EXPECT_EQ(left("Planks"), 0);
}

TEST_F(BreakablePropTest, DamageThatIsNotANumberIsRefused) {
    BreakableProp& target = crate({0, 0.5f, 0});
    ScopedLogCapture log;
    // Subtracting NaN would leave the hit points NaN, which never compares as spent, so the crate
    // could not be broken again. Minus infinity would raise them without limit.
    target.ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    target.ApplyDamage(-std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(target.hitPoints, 20.0f);
    EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
}

} // namespace
} // namespace platform::testing
