/*
 * Sends lines to one process-wide sink, or to standard error while that sink is empty. The sink
 * and its mutex are function-local statics, so they exist at first use, even during static
 * initialisation. Log holds the mutex while the sink runs, so a sink must not call Log or
 * SetLogSink itself.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace cornered {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void Log(std::string_view line) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

ScopedLogCapture::ScopedLogCapture() {
    previous = SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
}

// Nested captures must end in reverse order, because each puts back the sink it found.
ScopedLogCapture::~ScopedLogCapture() { SetLogSink(std::move(previous)); }

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const std::string& line : lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace cornered
