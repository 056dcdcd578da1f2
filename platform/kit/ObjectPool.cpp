/*
 * Hands out reusable objects by pool index and takes them back, so a spawn normally moves and
 * wakes an existing object. Start-up and every spawn go through fillPools, which sizes states_ to
 * match pools and builds each pool once. A spawn takes the first free entry or builds another,
 * marks it in use, places and activates it, then tells its PooledObject components. A return finds
 * the entry by object address, so the entry lists decide which pool owns an object, whatever index
 * the caller names.
 */
#include "platform/kit/ObjectPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/PooledObject.h"

#include <algorithm>
#include <string>

namespace platform {

ObjectPool* ObjectPool::instance(Engine& engine) {
    return engine.findObjectOfType<ObjectPool>();
}

ObjectPool* ObjectPool::instance(Engine& engine, Ref<ObjectPool>& known) {
    // The kept pool is used only while it exists, is not being removed, is active in the hierarchy
    // and belongs to this engine. Failing one of these leads to a new search.
    if (const ObjectPool* kept = known.get();
        kept && !kept->removing() && kept->gameObject().activeInHierarchy() && &kept->engine() == &engine)
        return known.get();
    // A search that finds nothing stores null, so a level without a pool is searched again at the
    // next call.
    known = Ref<ObjectPool>(instance(engine));
    return known.get();
}

void ObjectPool::returnToPool(Engine& engine, int index, GameObject& object) {
    Ref<ObjectPool> none;
    returnToPool(engine, index, object, none);
}

void ObjectPool::returnToPool(Engine& engine, int index, GameObject& object, Ref<ObjectPool>& known) {
    // A pool decides by itself what to do with an object it does not own; the direct removal below
    // covers only a level with no pool.
    if (ObjectPool* pool = instance(engine, known)) {
        pool->RecyclePooledObj(index, object);
        return;
    }
    engine.destroy(object);
}

void ObjectPool::awake() {
    fillPools();
}

void ObjectPool::onDestroy() {
    // The free objects live under the pool and go with it; objects out in the level stay until
    // they return, and are then removed (there is no pool to take them).
    states_.clear();
}

bool ObjectPool::validIndex(int index, const char* operation) const {
    if (index >= 0 && index < static_cast<int>(pools.size())) return true;
    log::warning(std::string("ObjectPool ") + operation + ": no pool " + std::to_string(index) + " on \"" +
                 gameObject().name() + "\"");
    return false;
}

void ObjectPool::fillPools() {
    // Grows states_ alongside pools, so entries of pools filled earlier are kept and index i means
    // the same pool in both lists.
    states_.resize(pools.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        PoolState& state = states_[i];
        if (state.filled) continue;
        // Set before building, so a pool that cannot be built is not tried again by each later
        // fill, only by a spawn from it.
        state.filled = true;
        for (int n = 0; n < pools[i].size; ++n)
            if (!makeObject(static_cast<int>(i))) break;
    }
}

// Needs an index already checked and states_ already sized by fillPools. The returned pointer
// leads into the entries vector and holds only until that vector next changes.
ObjectPool::Entry* ObjectPool::makeObject(int index) {
    Pool& pool = pools[static_cast<std::size_t>(index)];
    PoolState& state = states_[static_cast<std::size_t>(index)];
    if (!pool.prefab && !pool.templateObject) {
        if (!state.warnedUnbuildable) {
            log::warning("ObjectPool: pool " + std::to_string(index) + " (\"" + pool.name +
                         "\") has neither prefab nor template");
            state.warnedUnbuildable = true;
        }
        return nullptr;
    }
    Engine& e = engine();
    GameObject* made = nullptr;
    {
        // Built inside a scope of our own and put away inactive before it closes, so the
        // object's components first wake when it is handed out.
        Engine::BuildScope build(e);
        if (pool.prefab)
            made = &e.instantiate(pool.prefab, transform().position(), Quaternion::identity(), &transform());
        else
            made = &e.instantiate(*pool.templateObject, transform().position(), Quaternion::identity(),
                                  &transform());
        made->setActive(false);
    }
    // The scale is recorded while the object is still as built, because both spawning and
    // recycling put it back after a user may have changed it.
    state.entries.push_back(Entry{Ref<GameObject>(made), made->transform().localScale(), false});
    return &state.entries.back();
}

// Drops entries whose object was removed elsewhere, so the search for a free entry never picks an
// empty Ref. Erasing shifts the vector, so this comes before any Entry pointer is taken.
void ObjectPool::prune(PoolState& state) {
    std::erase_if(state.entries, [](const Entry& entry) { return !entry.object; });
}

GameObject* ObjectPool::SpawnPooledObj(int index, Vector3 position, Quaternion rotation) {
    if (!validIndex(index, "SpawnPooledObj")) return nullptr;
    fillPools(); // pools added after start-up are filled on first use
    PoolState& state = states_[static_cast<std::size_t>(index)];
    prune(state);

    Entry* entry = nullptr;
    for (Entry& candidate : state.entries)
        if (!candidate.inUse) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        // Growth is reported only if the pool already holds entries. With size 2 and both objects
        // out, the third spawn warns and makes a third; a fourth grows silently. A pool of size 0
        // makes its first object without a warning.
        if (!state.warnedGrowth && !state.entries.empty()) {
            log::warning("ObjectPool: pool " + std::to_string(index) + " (\"" +
                         pools[static_cast<std::size_t>(index)].name + "\") is empty; it grows");
            state.warnedGrowth = true;
        }
        entry = makeObject(index);
        if (!entry) return nullptr;
    }

    GameObject& object = *entry->object;
    // Marked before activation, so code that wakes with the object and spawns from the same pool
    // cannot be given this one. Such a spawn may also reallocate the entries, so entry is not read
    // after setActive.
    entry->inUse = true;
    object.transform().setParent(nullptr, false);
    object.transform().setLocalScale(entry->restScale);
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    object.setActive(true);
    notifySpawned(object, index);
    return &object;
}

void ObjectPool::notifySpawned(GameObject& object, int index) {
    Ref<GameObject> alive(&object);
    // Taken out while in use: a reset that spawns another pooled object gets a list of its own.
    std::vector<PooledObject*> parts = std::move(spawnedParts_);
    // The list is gathered anew at each spawn, so components added to or removed from the object
    // since its last life are accounted for.
    object.getComponentsInChildren(parts, true);
    for (PooledObject* pooled : parts) {
        pooled->OnSpawnedFromPool(index);
        // Once the object is gone the remaining pointers in parts lead to removed components, so
        // the loop must stop.
        if (!alive) break; // a reset that removed its own object
    }
    // Gives the vector back so that its capacity serves the next spawn.
    spawnedParts_ = std::move(parts);
}

// Walks every entry of every pool, comparing addresses. An entry whose object was removed yields
// null and matches nothing.
std::pair<int, ObjectPool::Entry*> ObjectPool::findEntry(const GameObject& object) {
    for (std::size_t i = 0; i < states_.size(); ++i)
        for (Entry& entry : states_[i].entries)
            if (entry.object.get() == &object) return {static_cast<int>(i), &entry};
    return {-1, nullptr};
}

void ObjectPool::RecyclePooledObj(int index, GameObject& object) {
    auto [owner, entry] = findEntry(object);
    if (!entry) {
        log::warning("ObjectPool: \"" + object.name() + "\" belongs to no pool; removed");
        engine().destroy(object);
        return;
    }
    // Warns once for each wrong index, not for each object, so a misconfigured caller does not
    // fill the log. The object still goes to its owner's entry.
    if (owner != index &&
        std::find(warnedIndexes_.begin(), warnedIndexes_.end(), index) == warnedIndexes_.end()) {
        log::warning("ObjectPool: \"" + object.name() + "\" returned to pool " + std::to_string(index) +
                     " belongs to pool " + std::to_string(owner));
        warnedIndexes_.push_back(index);
    }
    object.setActive(false);
    object.transform().setParent(&transform(), false);
    // Undoes scale changes made during use; position and rotation can wait, as the next spawn sets
    // both.
    object.transform().setLocalScale(entry->restScale);
    entry->inUse = false;
}

// Reads states_ rather than pools, so a pool added after the last fill counts as 0. Removed
// objects can linger as entries until the next spawn prunes them, hence the test of each Ref.
int ObjectPool::pooledCount(int index) const {
    if (index < 0 || index >= static_cast<int>(states_.size())) return 0;
    const auto& entries = states_[static_cast<std::size_t>(index)].entries;
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return bool(e.object); }));
}

// With 8 objects of which 3 are out, this gives 5 while pooledCount gives 8.
int ObjectPool::freeCount(int index) const {
    if (index < 0 || index >= static_cast<int>(states_.size())) return 0;
    const auto& entries = states_[static_cast<std::size_t>(index)].entries;
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.object && !e.inUse; }));
}

} // namespace platform
