// Sends analytics events: a name and an ordered list of name/text parameters. Never blocks
// a frame; the game does not wait for delivery and never retries (a client may keep an
// event and send it again until it is taken).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cornered {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // Blocks until every event so far is kept, so that the last moments before the game
    // exits (an abandoned match) are not lost.
    virtual void Flush() = 0;
    // Runs after each write the client makes to the data folder (the web page then stores
    // the folder in the browser); the client may call it from a thread of its own.
    virtual void SetAfterWrite(std::function<void()> afterWrite) = 0;
};

}  // namespace cornered
