/*
 * Schedules the object's destruction by handler name at start, so the string given to invoke must
 * match the table's entry.
 */
#include "zombies/ZombieRagdoll.h"

#include "platform/core/Engine.h"

const platform::HandlerTable* ZombieRagdoll::handlers() const {
    static const auto table = platform::HandlerTable::of<ZombieRagdoll>({
        {"DestroyFunc", &ZombieRagdoll::DestroyFunc},
    });
    return &table;
}

void ZombieRagdoll::start() {
    invoke("DestroyFunc", kBodyStaySeconds);
}

void ZombieRagdoll::DestroyFunc() {
    engine().destroy(gameObject());
}
