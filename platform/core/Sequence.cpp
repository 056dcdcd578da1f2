/*
 * Runs coroutines by polling: an awaiter writes what it waits for into the promise, and
 * `stepIfDue` tests that against the clock and resumes the coroutine when it is met. `begin` must
 * come first, because it stores the clock that the awaiters and `due` read. Coroutine frames come
 * from free lists by size, shared under one mutex.
 */
#include "platform/core/Sequence.h"

#include <array>
#include <mutex>
#include <new>

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepsMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepsMemory = false;
#else
constexpr bool kKeepsMemory = true;
#endif
#else
constexpr bool kKeepsMemory = true;
#endif

constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargestKept = 4096;

// The link lives inside the free block itself, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct SequenceMemory {
    std::mutex mutex;
    std::array<FreeBlock*, kLargestKept / kGrain> free{}; // by size class: 1..64 bytes, 65..128, ...
};

SequenceMemory& sequenceMemory() {
    // Never destroyed: a sequence of a static engine may end during the program's exit.
    static auto* memory = new SequenceMemory;
    return *memory;
}

bool kept(std::size_t size) {
    return kKeepsMemory && size > 0 && size <= kLargestKept;
}

// 64 gives class 0, 65 gives 1 and 4096 gives 63, the last slot. Size 0 would wrap round; `kept`
// rules it out.
std::size_t sizeClass(std::size_t size) {
    return (size - 1) / kGrain;
}

} // namespace

void* takeSequenceMemory(std::size_t size) {
    if (!kept(size)) return ::operator new(size);
    const std::size_t kind = sizeClass(size);
    SequenceMemory& memory = sequenceMemory();
    {
        const std::lock_guard lock(memory.mutex);
        if (FreeBlock* block = memory.free[kind]) {
            memory.free[kind] = block->next;
            return block;
        }
    }
    // Rounded up to the whole class, so the block fits any later request of that class: 100 bytes
    // takes 128.
    return ::operator new((kind + 1) * kGrain);
}

// `size` must be the one asked for when the block was taken, since it alone picks the list.
void giveSequenceMemory(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kept(size)) {
        ::operator delete(block);
        return;
    }
    SequenceMemory& memory = sequenceMemory();
    const std::lock_guard lock(memory.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = memory.free[sizeClass(size)];
    memory.free[sizeClass(size)] = freed;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void Sequence::begin(const Time& clock) {
    if (!handle_ || handle_.done()) return;
    handle_.promise().clock = &clock;
    handle_.resume();
}

// An empty sequence counts as finished. One that has already finished must not be stepped again,
// as a completed coroutine cannot be resumed.
bool Sequence::stepIfDue() {
    return !handle_ || step(handle_);
}

bool Sequence::due(promise_type& promise) {
    const Time& clock = *promise.clock;
    switch (promise.wait) {
    case WaitKind::None:
        return true;
    case WaitKind::Seconds:
        return clock.frameCount() >= promise.wakeFrame && clock.time() >= promise.wakeTime;
    case WaitKind::Frames:
        return clock.frameCount() >= promise.wakeFrame;
    case WaitKind::Until:
        // The condition is not called before the wake frame.
        return clock.frameCount() >= promise.wakeFrame && promise.until && promise.until();
    case WaitKind::Child:
        return false;
    }
    return false;
}

bool Sequence::step(Handle handle) {
    promise_type& promise = handle.promise();
    // Recursion reaches the innermost child first; when a child finishes, its parent resumes
    // within the same call.
    if (promise.wait == WaitKind::Child) {
        // The child is owned by the awaiter inside this frame; it is only stepped here.
        if (!step(promise.child)) return false;
        promise.child = {};
    } else if (!due(promise)) {
        return false;
    }
    // Cleared before resuming, because the coroutine records its next wait in these same fields.
    promise.wait = WaitKind::None;
    promise.until = nullptr;
    handle.resume();
    return handle.done();
}

} // namespace platform
