#include "platform/core/Sequence.h"

namespace platform {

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
        return clock.frameCount() >= promise.wakeFrame && promise.until && promise.until();
    case WaitKind::Child:
        return false;
    }
    return false;
}

bool Sequence::step(Handle handle) {
    promise_type& promise = handle.promise();
    if (promise.wait == WaitKind::Child) {
        // The child is owned by the awaiter inside this frame; it is only stepped here.
        if (!step(promise.child)) return false;
        promise.child = {};
    } else if (!due(promise)) {
        return false;
    }
    promise.wait = WaitKind::None;
    promise.until = nullptr;
    handle.resume();
    return handle.done();
}

} // namespace platform
