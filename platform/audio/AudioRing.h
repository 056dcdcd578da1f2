#pragma once
/// The queue of mixed stereo frames between the main thread, which mixes a little ahead, and
/// the sound card's callback thread, which drains it. One writer and one reader, no locks: each
/// side only moves its own counter, published with release and read with acquire ordering.
///
/// Limits: exactly one writing thread and one reading thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class AudioRing {
public:
    /// Room for `capacityFrames` frames of `channels` floats (at least one frame).
    explicit AudioRing(std::size_t capacityFrames, int channels = 2);

    std::size_t capacity() const { return capacity_; }
    /// Frames written and not yet read.
    std::size_t queued() const;
    /// Writer side: copies up to `count` frames in; returns how many fitted.
    std::size_t write(const float* frames, std::size_t count);
    /// Reader side: copies up to `count` frames out; returns how many there were.
    std::size_t read(float* out, std::size_t count);
    /// Frames read since the ring was made.
    std::uint64_t framesRead() const { return read_.load(std::memory_order_acquire); }

private:
    std::size_t capacity_;
    std::size_t channels_;
    std::vector<float> buffer_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
};

} // namespace platform
