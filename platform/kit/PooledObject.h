#pragma once
/// What a pooled object's components hear when the ObjectPool hands the object out again. A
/// recycled shell, arrow or grenade keeps its components and their state from its last life; each
/// component that implements this puts itself back to a fresh start here (velocities, timers,
/// stuck or exploded flags).
///
/// The pool calls it on every component of the object and its children that implements it, after
/// the object has been placed and activated and before SpawnPooledObj returns, so the caller's
/// own writes (launch impulse, fuse, fields) come after the reset.

namespace platform {

class PooledObject {
public:
    virtual ~PooledObject() = default;
    /// `poolIndex` is the pool the object came from, for returning itself later.
    virtual void OnSpawnedFromPool(int poolIndex) = 0;
};

} // namespace platform
