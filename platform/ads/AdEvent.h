#pragma once
/// An event of an ad object (loaded, closed, reward earned…): the game attaches handlers, the
/// network raises it. The networks raise every event on the main thread, at the input step of a
/// frame after the call that caused it, never inside that call.
///
///     interstitial->onAdLoaded.add([] { platform::log::info("loaded"); });
///
/// Limits: handlers stay attached for the ad object's life; there is no removal (replace the ad
/// object instead, as the game does after every show).

#include <functional>
#include <vector>

namespace platform {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    std::size_t handlerCount() const { return handlers_.size(); }

    /// Calls every handler in the order they were added. Works on a copy, so a handler may attach
    /// more handlers or drop the last reference to the ad object.
    void raise(const Args&... args) const {
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& handler : handlers)
            handler(args...);
    }

private:
    std::vector<Handler> handlers_;
};

} // namespace platform
