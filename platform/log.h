// The debug log: one line per call. Lines go to standard error unless a sink is installed
// (tests install one to read what was logged). Used for problems with outside input and for
// the map builder's progress; never for per-frame chatter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cornered {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line to the current sink.
void Log(std::string_view line);

// Replaces the sink and returns the previous one; an empty sink restores standard error.
LogSink SetLogSink(LogSink sink);

// Installs a sink for the lifetime of the object and restores the previous one after.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines;
    LogSink previous;
};

}  // namespace cornered
