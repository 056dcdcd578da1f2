/*
 * Passes frames from one thread to another through a circular buffer. Both counters only grow;
 * their difference is the number of queued frames, and the remainder by the capacity is the place
 * in the buffer, so full and empty cannot be confused.
 */
#include "platform/audio/AudioRing.h"

#include <algorithm>

namespace platform {

AudioRing::AudioRing(std::size_t capacityFrames, int channels)
    : capacity_(std::max<std::size_t>(capacityFrames, 1)),
      channels_(static_cast<std::size_t>(std::max(channels, 1))), buffer_(capacity_ * channels_) {}

std::size_t AudioRing::queued() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_acquire));
}

std::size_t AudioRing::write(const float* frames, std::size_t count) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    // Acquire pairs with the release in `read`: room counts as free only once its frames have been
    // copied out.
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    const std::size_t room = capacity_ - static_cast<std::size_t>(written - read);
    const std::size_t n = std::min(count, room);
    const std::size_t at = static_cast<std::size_t>(written % capacity_);
    // Splits the copy at the buffer's end: 5 frames at place 6 of 8 go in as 2, then 3 from the
    // start.
    const std::size_t first = std::min(n, capacity_ - at);
    std::copy_n(frames, first * channels_, buffer_.begin() + static_cast<std::ptrdiff_t>(at * channels_));
    std::copy_n(frames + first * channels_, (n - first) * channels_, buffer_.begin());
    // Published after the copying, or the reader could take frames not yet there.
    written_.store(written + n, std::memory_order_release);
    return n;
}

std::size_t AudioRing::read(float* out, std::size_t count) {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, static_cast<std::size_t>(written - read));
    const std::size_t at = static_cast<std::size_t>(read % capacity_);
    const std::size_t first = std::min(n, capacity_ - at);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(at * channels_), first * channels_, out);
    std::copy_n(buffer_.begin(), (n - first) * channels_, out + first * channels_);
    read_.store(read + n, std::memory_order_release);
    return n;
}

} // namespace platform
