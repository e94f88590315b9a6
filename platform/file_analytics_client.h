// The analytics client: appends each event as one JSON line to a file in the data folder
// ("analytics.jsonl"; a line left torn by a power cut is ended first), and, when a
// collector is given, also hands the same JSON to an outbox that posts it there until the
// collector has taken it (platform/analytics_outbox.h). Both happen away from the frame. The
// first failure of each kind is logged; later ones are silent, so a missing network never
// floods the log. Where storage is scarce the file can be capped: an append that takes it
// over the cap drops its oldest lines.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics_client.h"
#include "platform/analytics_outbox.h"
#include "platform/background_worker.h"
#include "platform/random.h"

namespace cornered {

class FileAnalyticsClient : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // `utcNow` gives the event time; without a collector, events are only written. Without
    // a cap the file grows for as long as events come. Each event's id is a GUID drawn from
    // `ids`.
    FileAnalyticsClient(const std::filesystem::path& dataFolder, std::function<int64_t()> utcNow,
                        AnalyticsCollector collector = {}, std::optional<uintmax_t> capBytes = std::nullopt,
                        Random ids = Random(FreshSeed()), RetryPauses collectorRetries = {});

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // Blocks until every event so far is written; posts may still be on their way.
    void Flush() override;
    void SetAfterWrite(std::function<void()> afterWrite) override;

    // The JSON line of one event:
    // {"event":..,"time":..,"id":..,"utc":..,"parameters":[{"name":..,"value":..},..]}.
    static std::string EventJson(const std::string& name, const AnalyticsParameters& parameters, int64_t utcSeconds,
                                 const std::string& id);
    // A seed no other installation shares, for the event ids.
    static uint64_t FreshSeed();

private:
    void Append(const std::string& line);
    void DropOldestLines();

    std::filesystem::path file;
    std::optional<uintmax_t> capBytes;
    std::function<int64_t()> utcNow;
    Random ids;
    std::atomic<bool> fileFailureLogged{false};
    std::function<void()> afterWrite;  // used on the worker only
    std::unique_ptr<AnalyticsOutbox> outbox;
    BackgroundWorker worker;  // last: joined first
};

}  // namespace cornered
