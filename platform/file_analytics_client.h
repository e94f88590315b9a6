// The analytics client: appends each event as one JSON line to a file in the data folder
// ("analytics.jsonl"; a line left torn by a power cut is ended first), and, when a collector address is set, also POSTs the same JSON
// there. Both happen on a worker thread; nothing is retried. The first failure of each kind
// is logged; later ones are silent, so a missing network never floods the log.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/analytics_client.h"
#include "platform/background_worker.h"
#include "platform/curl_http_client.h"

namespace cornered {

class FileAnalyticsClient : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr int COLLECTOR_TIMEOUT_SECONDS = 10;

    // `utcNow` gives the event time; `collectorUrl` may be empty.
    FileAnalyticsClient(std::filesystem::path dataFolder, std::string collectorUrl, std::function<int64_t()> utcNow);

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // Blocks until every event so far is written (and posted, if a collector is set).
    void Flush();

    // The JSON line of one event: {"event":..,"time":..,"utc":..,"parameters":[{"name":..,"value":..},..]}.
    static std::string EventJson(const std::string& name, const AnalyticsParameters& parameters, int64_t utcSeconds);

private:
    void Append(const std::string& line);

    std::filesystem::path file;
    std::string collectorUrl;
    std::function<int64_t()> utcNow;
    std::atomic<bool> fileFailureLogged{false};
    std::atomic<bool> collectorFailureLogged{false};
    std::unique_ptr<CurlHttpClient> collector;  // only when a collector address is set
    BackgroundWorker worker;                    // last: joined first
};

}  // namespace cornered
