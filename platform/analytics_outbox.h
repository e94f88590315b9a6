// The analytics events a collector has not taken yet, kept in a file of the data folder so
// that they outlive a collector that is down, a device that is offline and the game itself.
// They are posted one at a time, oldest first, so they arrive in the order they happened;
// each is taken off once the collector has answered it with a success. After a failure the
// oldest is tried again after a pause that doubles from RetryPauses::first up to ::longest,
// and back at the first pause after a success. An event may reach the collector twice (its
// answer was lost, a beacon sent it as the page closed): each carries its own id for the
// collector to drop the second. A file grown over the cap keeps its newest three quarters.
//
// Everything runs on a worker of its own; the caller never waits for the network.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/background_worker.h"
#include "platform/http_client.h"

namespace cornered {

// Where every event is also posted: an http(s) address and the client that posts there.
// The client's completions may run on any thread.
struct AnalyticsCollector {
    std::string url;
    std::unique_ptr<HttpClient> http;
};

struct RetryPauses {
    std::chrono::milliseconds first{1000};
    std::chrono::milliseconds longest{std::chrono::minutes(5)};
};

// A file of events grown over its cap keeps its newest events up to this many bytes, so that
// it is rewritten once in many events rather than after each one.
constexpr uintmax_t BytesKeptOverTheCap(uintmax_t capBytes) { return capBytes / 4 * 3; }

class AnalyticsOutbox {
public:
    static constexpr const char* FILE_NAME = "analytics-outbox.jsonl";
    static constexpr int POST_TIMEOUT_SECONDS = 10;
    // As the web build's analytics file: about a thousand match reports.
    static constexpr uintmax_t CAP_BYTES = uintmax_t{1} << 20;

    // Reads what an earlier run left in the folder and starts posting it.
    AnalyticsOutbox(const std::filesystem::path& dataFolder, AnalyticsCollector collector, uintmax_t capBytes,
                    RetryPauses pauses = {});
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // `eventJson` is one line of JSON holding `id` as its "id".
    void Add(const std::string& id, const std::string& eventJson);
    // Blocks until every event added so far is in the file.
    void WaitUntilKept();
    // Runs after each change of the file, on the outbox's worker (the web page stores the
    // data folder in IndexedDB then).
    void SetAfterWrite(std::function<void()> afterWrite);

private:
    struct Entry {
        std::string id;
        std::string json;
    };

    void Load();
    void Keep(Entry entry);
    void PostOldest();
    void Answered(const std::string& id, const HttpResult& result);
    // Over the cap: down to what it keeps, oldest first.
    void DropOldestOverTheCap();
    void WriteFile();
    void AfterWrite();

    std::filesystem::path file;
    uintmax_t capBytes;
    RetryPauses pauses;
    std::deque<Entry> entries;
    uintmax_t bytes = 0;
    // What the collector took since the file was last rewritten: it is rewritten once this
    // is large, or the outbox is empty, rather than after every event taken. An event taken
    // but still in the file after a crash is sent again, and dropped by its id.
    uintmax_t takenSinceWrite = 0;
    bool posting = false;
    bool waitingToRetry = false;
    std::chrono::milliseconds nextPause;
    bool fileFailureLogged = false;
    bool collectorFailureLogged = false;
    std::function<void()> afterWrite;

    // Answers arriving while the outbox goes find `closing` set and are dropped.
    std::mutex answersMutex;
    bool closing = false;
    AnalyticsCollector collector;  // after what its answers use: stopped before they go
    BackgroundWorker worker;       // last: joined first
};

}  // namespace cornered
