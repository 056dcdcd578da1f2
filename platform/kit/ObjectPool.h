#pragma once
/// The level's shared pool of reusable objects: shells, arrows, grenades and effects are handed
/// out and taken back instead of being made and removed for every shot.
///
/// One per level, as a component on a scene object; `ObjectPool::instance(engine)` finds it. The
/// pool layout is scene content: `pools[i]` is pool index i (the weapons' `shellRBPoolIndex` and
/// `projectilePoolIndex` name these), each with a prefab function or a template object and a
/// size made at start-up.
///
/// - SpawnPooledObj(index, position, rotation) returns an object of that pool, moved to the scene
///   root, placed, active, its components told (PooledObject::OnSpawnedFromPool) so they reset
///   themselves. An empty pool grows by one with a warning (once per pool); an unknown index, or
///   a pool with neither prefab nor template, gives null with a warning.
/// - RecyclePooledObj(index, object) takes it back: inactive, under the pool's object. An object
///   of another pool goes back to its own (with a warning); an object of no pool is removed.
/// - returnToPool(engine, index, object) is what pooled objects call on themselves: it also
///   copes with a level that has no pool (the object is then removed).
/// - Objects made by the pool are built inactive, so they wake on their first spawn. A pooled
///   object removed by someone else (an arrow stuck in a zombie that is removed) leaves its pool;
///   the pool makes a new one when it needs it.
///
/// Limits: spawning finds a free object by a walk over its pool (pools are tens of objects).
/// Returning an object in the same frame as something removes its parent cannot save it (the
/// removal has already claimed it); the pool then replaces it later.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"

#include <string>
#include <vector>

namespace platform {

class PooledObject;

class ObjectPool : public Component {
public:
    struct Pool {
        std::string name{};               ///< for warnings
        Prefab prefab{};                  ///< builds one object; or
        Ref<GameObject> templateObject{}; ///< copied (keep it inactive in the scene)
        int size = 8;                     ///< objects made at start-up
    };

    std::vector<Pool> pools;

    ObjectPool() = default;
    /// A copy carries the pool layout, not the objects.
    ObjectPool(const ObjectPool& other) : Component(other), pools(other.pools) {}

    /// The level's pool, or null when the level has none.
    static ObjectPool* instance(Engine& engine);
    /// The same through `known`, kept by a caller that asks at every shot: the search walks every
    /// component of the level, so the pool found last is kept while it is still in the level.
    static ObjectPool* instance(Engine& engine, Ref<ObjectPool>& known);
    /// Back to the level's pool, or removed when there is none (or the object is of no pool).
    static void returnToPool(Engine& engine, int index, GameObject& object);
    static void returnToPool(Engine& engine, int index, GameObject& object, Ref<ObjectPool>& known);

    GameObject* SpawnPooledObj(int index, Vector3 position, Quaternion rotation);
    void RecyclePooledObj(int index, GameObject& object);

    /// Objects of that pool alive now, in use or free (0 for an unknown index).
    int pooledCount(int index) const;
    int freeCount(int index) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Entry {
        Ref<GameObject> object;
        Vector3 restScale{1.0f, 1.0f, 1.0f};
        bool inUse = false;
    };
    struct PoolState {
        std::vector<Entry> entries;
        bool filled = false;
        bool warnedGrowth = false;
        bool warnedUnbuildable = false;
    };

    bool validIndex(int index, const char* operation) const;
    /// Makes the start-up objects of every pool not filled yet.
    void fillPools();
    Entry* makeObject(int index);
    void prune(PoolState& state);
    /// The pool and entry holding the object, or {-1, null}.
    std::pair<int, Entry*> findEntry(const GameObject& object);
    void notifySpawned(GameObject& object, int index);

    std::vector<PoolState> states_;
    std::vector<int> warnedIndexes_;
    std::vector<PooledObject*> spawnedParts_; // kept from spawn to spawn, so telling costs no memory
};

} // namespace platform
