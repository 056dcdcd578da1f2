/*
 * Checks the life of pooled objects: made asleep when the pool starts, handed out placed and
 * awake, taken back, reset and used again. PoolLife counts what an object is told on the way, and
 * makeShell builds the objects that carry it. Pools are filled during an engine step, so the tests
 * set one up and then step before they spawn. Removal of objects also shows after a step, which is
 * why the tests hold such objects through a Ref and look at it afterwards. The remaining tests
 * cover growing, bad indices, copied templates and objects returned to the wrong place.
 */
#include "platform/kit/ObjectPool.h"

#include "ArsenalScene.h"
#include "platform/core/Log.h"
#include "platform/kit/PooledObject.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

/// What a pooled object's component hears of its lives.
class PoolLife : public Component, public PooledObject {
public:
    // lastPool starts at -1, which is no valid index, so a spawn from pool 0 can be told from no
    // spawn at all.
    int wakes = 0, spawns = 0, lastPool = -1;
    bool activeAtSpawn = false;
    void OnSpawnedFromPool(int poolIndex) override {
        ++spawns;
        lastPool = poolIndex;
        // Recorded inside the call, because the order matters: the object must already be active
        // when it hears of its spawn.
        activeAtSpawn = gameObject().activeInHierarchy();
    }

protected:
    void awake() override { ++wakes; }
};

// Serves as the prefab of a pool entry: the pool calls it for each object it needs, at start-up
// and when it grows.
GameObject& makeShell(Engine& engine) {
    GameObject& shell = engine.createObject("Shell");
    shell.addComponent<PoolLife>();
    return shell;
}

class ObjectPoolTest : public ArsenalScene {
protected:
    ObjectPool& shells(int size = 2) { return pool({{.name = "shells", .prefab = makeShell, .size = size}}); }
};

TEST_F(ObjectPoolTest, StartUpMakesSleepingObjectsUnderThePool) {
    ObjectPool& made = shells(3);
    step();
    EXPECT_EQ(made.pooledCount(0), 3);
    EXPECT_EQ(made.freeCount(0), 3);
    ASSERT_EQ(made.transform().childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& shell = made.transform().child(i).gameObject();
        EXPECT_FALSE(shell.activeSelf());
        // Waking is put off until an object is first activated, so filling the pool must not run
        // awake on objects that have not been used.
        EXPECT_EQ(shell.getComponent<PoolLife>()->wakes, 0);
    }
    EXPECT_EQ(ObjectPool::instance(engine), &made);
}

TEST_F(ObjectPoolTest, HandsOutAPlacedActiveObjectAndTakesItBack) {
    ObjectPool& made = shells();
    step();
    const Quaternion turned = Quaternion::euler(0, 90, 0);
    GameObject* shell = made.SpawnPooledObj(0, {1, 2, 3}, turned);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->activeInHierarchy());
    // While in use the object stands at the root of the scene, so the pool's own transform does
    // not affect its placement. Recycling puts it back under the pool.
    EXPECT_EQ(shell->transform().parent(), nullptr);
    EXPECT_LT(Vector3::distance(shell->transform().position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(Quaternion::angle(shell->transform().rotation(), turned), 0.01f);
    auto* life = shell->getComponent<PoolLife>();
    EXPECT_EQ(life->wakes, 1);
    EXPECT_EQ(life->spawns, 1);
    EXPECT_EQ(life->lastPool, 0);
    EXPECT_TRUE(life->activeAtSpawn);
    EXPECT_EQ(made.freeCount(0), 1);

    // Changed on purpose, so that the check at the end can see the scale being put back on reuse.
    shell->transform().setLocalScale({3, 3, 3});
    made.RecyclePooledObj(0, *shell);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_EQ(shell->transform().parent(), &made.transform());
    EXPECT_EQ(made.freeCount(0), 2);

    // The same object comes out again, reset, at its own scale, without waking twice.
    GameObject* again = nullptr;
    // Two objects are free and the order in which they come out is not fixed here, so at most two
    // spawns are needed to meet the same one again.
    for (int i = 0; i < 2 && again != shell; ++i)
        again = made.SpawnPooledObj(0, {}, Quaternion::identity());
    ASSERT_EQ(again, shell);
    // Spawning is reported on each use, but waking happens once in a lifetime. State that must be
    // fresh for each use therefore has to be reset in OnSpawnedFromPool and not in awake.
    EXPECT_EQ(life->spawns, 2);
    EXPECT_EQ(life->wakes, 1);
    EXPECT_EQ(shell->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsWithOneWarning) {
    ObjectPool& made = shells(1);
    step();
    ScopedLogCapture log;
    GameObject* first = made.SpawnPooledObj(0, {}, Quaternion::identity());
    // The pool's one object is already out, so this spawn and the next each add a new one: 1 + 2 =
    // 3 pooled and none free.
    GameObject* second = made.SpawnPooledObj(0, {}, Quaternion::identity());
    GameObject* third = made.SpawnPooledObj(0, {}, Quaternion::identity());
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(made.pooledCount(0), 3);
    EXPECT_EQ(made.freeCount(0), 0);
    EXPECT_NE(log.text().find("grows"), std::string::npos);
    // The first and the last occurrence are at the same place, so the word appears once although
    // the pool grew twice.
    EXPECT_EQ(log.text().find("grows"), log.text().rfind("grows"));
}

TEST_F(ObjectPoolTest, UnknownOrUnbuildablePoolsGiveNothing) {
    ObjectPool* made = nullptr;
    {
        ScopedLogCapture log; // said once, when the pool is filled, not at every shot
        made = &pool({{.name = "empty"}});
        step();
        EXPECT_TRUE(log.contains("neither prefab nor template", LogLevel::Warning));
    }
    EXPECT_EQ(made->SpawnPooledObj(0, {}, Quaternion::identity()), nullptr);
    // One index below the range and one above it. Unlike the entry that cannot be built, these are
    // reported at each call.
    for (int index : {-1, 5}) {
        ScopedLogCapture log;
        EXPECT_EQ(made->SpawnPooledObj(index, {}, Quaternion::identity()), nullptr) << index;
        EXPECT_TRUE(log.contains("no pool", LogLevel::Warning)) << index;
    }
    EXPECT_EQ(made->pooledCount(7), 0);
}

TEST_F(ObjectPoolTest, TemplateObjectsAreCopied) {
    GameObject& shape = engine.createObject("Arrow");
    // The template is switched off, yet its copies must come out active, and spawning must leave
    // the template as it was.
    shape.setActive(false);
    ObjectPool& made = pool({{.name = "arrows", .templateObject = &shape, .size = 2}});
    step();
    GameObject* arrow = made.SpawnPooledObj(0, {0, 1, 0}, Quaternion::identity());
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(arrow, &shape);
    EXPECT_EQ(arrow->name(), "Arrow");
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_FALSE(shape.activeSelf());
}

TEST_F(ObjectPoolTest, ObjectsOfNoPoolAreRemovedAndStrayReturnsGoHome) {
    ObjectPool& made =
        pool({{.name = "a", .prefab = makeShell, .size = 1}, {.name = "b", .prefab = makeShell, .size = 1}});
    step();
    GameObject* fromA = made.SpawnPooledObj(0, {}, Quaternion::identity());
    {
        ScopedLogCapture log;
        // The index passed in is wrong on purpose. The object goes home to pool 0 and pool 1 keeps
        // its count of 1, so an object never ends up in a pool of another kind.
        made.RecyclePooledObj(1, *fromA); // back where it belongs, with a word
        EXPECT_TRUE(log.contains("belongs to pool 0", LogLevel::Warning));
    }
    EXPECT_EQ(made.freeCount(0), 1);
    EXPECT_EQ(made.freeCount(1), 1);

    // A Ref turns false once its object is gone, so it can be tested after the removal, when a
    // plain pointer would dangle.
    Ref<GameObject> stranger = &engine.createObject("Stranger");
    {
        ScopedLogCapture log;
        made.RecyclePooledObj(0, *stranger);
        EXPECT_TRUE(log.contains("no pool", LogLevel::Warning));
    }
    step();
    EXPECT_FALSE(stranger);
}

TEST_F(ObjectPoolTest, ReturnWithoutALevelPoolRemovesTheObject) {
    Ref<GameObject> loose = &engine.createObject("Loose shell");
    // This scene has no pool, so the static call has nowhere to return the object and removes it
    // instead of leaving it in the level.
    ObjectPool::returnToPool(engine, 0, *loose);
    step();
    EXPECT_FALSE(loose);
}

TEST_F(ObjectPoolTest, AnObjectRemovedElsewhereLeavesItsPoolAndIsReplaced) {
    ObjectPool& made = shells(1);
    step();
    GameObject* shell = made.SpawnPooledObj(0, {}, Quaternion::identity());
    // The object is destroyed behind the pool's back while it is out. The pool must drop it from
    // its count, 1 to 0, and build a new one at the next spawn instead of handing out a dead
    // object.
    engine.destroy(*shell);
    step();
    EXPECT_EQ(made.pooledCount(0), 0);
    GameObject* fresh = made.SpawnPooledObj(0, {}, Quaternion::identity());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(made.pooledCount(0), 1);
}

} // namespace
} // namespace platform::testing
