// The analytics client: appends each event as one JSON line to a file in the data folder
// ("analytics.jsonl"; a line left torn by a power cut is ended first), and, when a
// collector is given, also POSTs the same JSON to its address. Both happen away from the
// frame; nothing is retried. The first failure of each kind is logged; later ones are
// silent, so a missing network never floods the log. Where storage is scarce (a browser's
// quota) the file can be held to a size: past it, the oldest lines are dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics_client.h"
#include "platform/background_worker.h"
#include "platform/http_client.h"

namespace cornered {

// Where every event is also posted: an http(s) address and the client that posts there.
// The client's completions may run on any thread; they only log a first failure.
struct AnalyticsCollector {
    std::string url;
    std::unique_ptr<HttpClient> http;  // last: stopped before the address goes
};

class FileAnalyticsClient : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr int COLLECTOR_TIMEOUT_SECONDS = 10;

    // `utcNow` gives the event time; without a collector, events are only written. With
    // `maxFileBytes`, a file grown past it keeps only its newest whole lines, half of it.
    FileAnalyticsClient(const std::filesystem::path& dataFolder, std::function<int64_t()> utcNow,
                        AnalyticsCollector collector = {}, std::optional<uintmax_t> maxFileBytes = std::nullopt);

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // Blocks until every event so far is written; posts may still be on their way.
    void Flush() override;

    // The JSON line of one event: {"event":..,"time":..,"utc":..,"parameters":[{"name":..,"value":..},..]}.
    static std::string EventJson(const std::string& name, const AnalyticsParameters& parameters, int64_t utcSeconds);

private:
    void Append(const std::string& line);
    void DropOldestLines();

    std::filesystem::path file;
    std::function<int64_t()> utcNow;
    std::optional<uintmax_t> maxBytes;
    std::atomic<bool> fileFailureLogged{false};
    std::atomic<bool> collectorFailureLogged{false};
    AnalyticsCollector collector;  // after what its completions use: stopped before it goes
    BackgroundWorker worker;       // last: joined first
};

}  // namespace cornered
