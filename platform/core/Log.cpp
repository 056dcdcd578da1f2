/*
 * Sends a message that reaches the minimum level to the installed sink, or to standard error when
 * there is none. One mutex guards sink and level, so threads write one at a time. A capture
 * installs itself as the sink and guards its entries with its own mutex.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

std::mutex sinkMutex;
LogSink currentSink;
LogLevel minimumLevel = LogLevel::Info;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

namespace log {

void write(LogLevel level, std::string_view message) {
    std::lock_guard lock(sinkMutex);
    if (level < minimumLevel) return;
    // The sink runs with sinkMutex held, and that mutex is not recursive, so a sink must not log
    // or call setSink itself.
    if (currentSink) {
        currentSink(level, message);
        return;
    }
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void info(std::string_view message) {
    write(LogLevel::Info, message);
}
void warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void error(std::string_view message) {
    write(LogLevel::Error, message);
}

LogSink setSink(LogSink sink) {
    std::lock_guard lock(sinkMutex);
    return std::exchange(currentSink, std::move(sink));
}

void setMinimumLevel(LogLevel level) {
    std::lock_guard lock(sinkMutex);
    minimumLevel = level;
}

} // namespace log

ScopedLogCapture::ScopedLogCapture() {
    previous_ = log::setSink([this](LogLevel level, std::string_view message) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(message)});
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    // Waits for a write in progress, so no message reaches entries_ afterwards. Nested captures
    // must end in reverse order, or one would reinstall the sink of a capture already gone.
    log::setSink(std::move(previous_));
}

bool ScopedLogCapture::contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_)
        if (entry.level >= level && entry.message.find(fragment) != std::string::npos) return true;
    return false;
}

std::string ScopedLogCapture::text() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const Entry& entry : entries_) {
        all += levelName(entry.level);
        all += ": ";
        all += entry.message;
        all += '\n';
    }
    return all;
}

} // namespace platform
