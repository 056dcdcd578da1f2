#pragma once
/// Timed sequences: a component's routine written as a C++20 coroutine that reads as its
/// description reads,
///
///     Sequence WeaponBehavior::Reload() {
///         PlayReloadSound();
///         co_await wait(reloadTime);
///         FillMagazine();
///     }
///
/// started and stopped by name on its component (see Component). Starting runs it at once up to
/// its first wait. Waits count scaled game seconds (nothing moves at time scale 0) or frames, and
/// always last at least until the next frame. A sequence may await another sequence, which then
/// runs as part of it. The engine resumes due sequences once per frame, after the frame steps.

#include "platform/core/Time.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

/// Memory for a running sequence's coroutine frame and bookkeeping, kept when given back and
/// handed out again for the next of about its size: a weapon starting its shot and its casing
/// every tenth of a second asks the heap for nothing once the first shots have run. Blocks
/// larger than a few kilobytes come from the heap and go back to it. Any thread. Under
/// AddressSanitizer every block comes from the heap, so its checks see each one.
void* takeSequenceMemory(std::size_t size);
void giveSequenceMemory(void* block, std::size_t size) noexcept;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Frames, Until, Child };

    struct promise_type {
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t size) { return takeSequenceMemory(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            giveSequenceMemory(frame, size);
        }

        const Time* clock = nullptr;
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;
        std::int64_t wakeFrame = 0;
        std::function<bool()> until;
        Handle child;
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// Runs the sequence up to its first wait, on the given clock.
    void begin(const Time& clock);
    /// Resumes the sequence if what it waits for has come. Returns true once it has finished.
    bool stepIfDue();
    bool done() const { return !handle_ || handle_.done(); }

    /// Awaiting a sequence runs it as part of the awaiting one.
    auto operator co_await() && noexcept;

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    static bool due(promise_type& promise);
    static bool step(Handle handle);

    Handle handle_;
};

/// Awaitables of sequences. Components offer them as `wait`, `waitFrames` and `waitUntil`.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wait = Sequence::WaitKind::Seconds;
        promise.wakeTime = promise.clock->time() + seconds;
        promise.wakeFrame = promise.clock->frameCount() + 1;
    }
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wait = Sequence::WaitKind::Frames;
        promise.wakeFrame = promise.clock->frameCount() + (frames > 1 ? frames : 1);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) noexcept {
        auto& promise = handle.promise();
        promise.wait = Sequence::WaitKind::Until;
        promise.wakeFrame = promise.clock->frameCount() + 1;
        promise.until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

inline auto Sequence::operator co_await() && noexcept {
    struct ChildAwaiter {
        Sequence child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent) {
            child.begin(*parent.promise().clock);
            if (child.done()) return false;
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child.handle_;
            return true;
        }
        void await_resume() const noexcept {}
    };
    return ChildAwaiter{std::move(*this)};
}

} // namespace platform
