/*
 * Carries out a component's side of the engine's frame: its enabled flag, its delayed calls by
 * name and its timed sequences. Delayed calls live in the engine's `invokes_` list, shared by all
 * components, so queries and cancels filter it by target. Sequences are owned here; starting one
 * runs it at once and registers the component with the engine, which then calls `stepSequences`
 * each frame until it returns false. Stopping only marks a sequence, and pruning frees it once it
 * is not executing.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without an owner only the flag is stored; the engine reads it when the component wakes.
    if (owner_) engine().refreshEnabled(*this);
}

bool Component::isActiveAndEnabled() const {
    // The state last reported by onEnable or onDisable, so it is false before awake even when
    // `enabled_` is true.
    return wasActiveAndEnabled_;
}

// ---- Delayed calls ----

void Component::invoke(std::string_view handler, double delaySeconds) {
    const HandlerTable* table = handlers();
    if (!table || !table->find(handler)) {
        log::warning("invoke: \"" + owner_->name() + "\" has no handler \"" + std::string(handler) + "\"");
        return;
    }
    engine().schedule(*this, handler, delaySeconds);
}

bool Component::isInvoking(std::string_view handler) const {
    const Engine& e = engine();
    return std::any_of(e.invokes_.begin(), e.invokes_.end(), [&](const Engine::PendingInvoke& pending) {
        return pending.target.get() == this && pending.handler == handler;
    });
}

void Component::cancelInvoke(std::string_view handler) {
    // Reaches only calls still waiting: `runDueInvokes` takes the due ones out of the list before
    // running them.
    std::erase_if(engine().invokes_, [&](const Engine::PendingInvoke& pending) {
        return pending.target.get() == this && pending.handler == handler;
    });
}

void Component::cancelAllInvokes() {
    std::erase_if(engine().invokes_,
                  [&](const Engine::PendingInvoke& pending) { return pending.target.get() == this; });
}

// ---- Timed sequences ----

void Component::startSequence(std::string_view name) {
    const HandlerTable* table = handlers();
    const HandlerTable::Invoker* handler = table ? table->find(name) : nullptr;
    if (!handler) {
        log::warning("startSequence: \"" + owner_->name() + "\" has no sequence \"" + std::string(name) +
                     "\"");
        return;
    }
    (*handler)(*this, {});
}

void Component::startSequence(std::string_view name, Sequence sequence) {
    // Only the object's active state counts; a disabled component on an active object still runs
    // sequences.
    if (!owner_->activeInHierarchy()) {
        // An inactive object runs no sequences; starting one there is a scene mistake.
        log::warning("startSequence: \"" + owner_->name() + "\" is inactive; \"" + std::string(name) +
                     "\" not started");
        return;
    }
    // Held by pointer, so `run` stays valid when its own body starts another sequence and the
    // vector grows.
    sequences_.push_back(
        std::make_unique<RunningSequence>(RunningSequence{std::string(name), std::move(sequence)}));
    RunningSequence& run = *sequences_.back();
    engine().watchSequences(*this);
    runSequence(run, true);
    // During a stepping pass, erasing would shift the indexes of the loop in `stepSequences`,
    // which prunes at its end.
    if (!steppingSequences_) pruneSequences();
}

void Component::runSequence(RunningSequence& run, bool first) {
    run.executing = true;
    if (first)
        run.sequence.begin(engine().time());
    else
        run.sequence.stepIfDue();
    run.executing = false;
}

bool Component::stepSequences() {
    steppingSequences_ = true;
    // Indexes: a sequence may start others, which have already run to their first wait.
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        RunningSequence& run = *sequences_[i];
        if (!run.stopped && !run.sequence.done()) runSequence(run, false);
    }
    steppingSequences_ = false;
    pruneSequences();
    // False makes the engine drop this component from its watch list until the next start.
    return !sequences_.empty();
}

void Component::pruneSequences() {
    std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& run) {
        // A sequence that stops itself is still executing, so it outlives the call and goes at a
        // later prune.
        return !run->executing && (run->stopped || run->sequence.done());
    });
}

void Component::stopSequence(std::string_view name) {
    for (auto& run : sequences_)
        if (run->name == name) run->stopped = true;
    if (!steppingSequences_) pruneSequences();
}

void Component::stopAllSequences() {
    for (auto& run : sequences_)
        run->stopped = true;
    if (!steppingSequences_) pruneSequences();
}

bool Component::isSequenceRunning(std::string_view name) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const std::unique_ptr<RunningSequence>& run) {
                           return run->name == name && !run->stopped && !run->sequence.done();
                       });
}

} // namespace platform
