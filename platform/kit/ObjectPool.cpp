#include "platform/kit/ObjectPool.h"

namespace platform {

ObjectPool* ObjectPool::instance(Engine& engine) { return engine.findObjectOfType<ObjectPool>(); }
void ObjectPool::returnToPool(Engine& engine, int, GameObject& object) { engine.destroy(object); }
GameObject* ObjectPool::SpawnPooledObj(int, Vector3, Quaternion) { return nullptr; }
void ObjectPool::RecyclePooledObj(int, GameObject&) {}
int ObjectPool::pooledCount(int) const { return 0; }
int ObjectPool::freeCount(int) const { return 0; }
void ObjectPool::awake() {}
void ObjectPool::onDestroy() {}

} // namespace platform
