#pragma once
/// Debug log of the engine and the game: information, warnings and errors for developers, never
/// shown to the player. Messages go to standard error unless a sink is installed (tests capture
/// them that way). Safe to call from any thread.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view message)>;

namespace log {
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(LogLevel level, std::string_view message);

/// Replaces the sink; an empty sink restores standard error. Returns the previous sink.
LogSink setSink(LogSink sink);
/// Messages below this level are dropped (headless runs keep Info quiet with Warning).
void setMinimumLevel(LogLevel level);
} // namespace log

/// Collects every message while alive and restores the previous sink on destruction.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    /// True when some captured message of at least `level` contains `fragment`.
    bool contains(std::string_view fragment, LogLevel level = LogLevel::Info) const;
    std::string text() const;

private:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    LogSink previous_;
};

} // namespace platform
