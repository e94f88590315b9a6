// The analytics outbox against a real collector on 127.0.0.1, posted to with the real HTTP
// client: down, then up, across a restart of the game.
#include "platform/analytics_outbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/curl/curl_http_client.h"
#include "platform/file_analytics_client.h"
#include "platform/headless/headless_services.h"
#include "platform/log.h"
#include "platform/text_file.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace cornered {
namespace {

// Short pauses: a test waits for what the collector saw, not for the pauses.
constexpr RetryPauses QUICK_RETRIES{std::chrono::milliseconds(5), std::chrono::milliseconds(40)};

// Posted to with the real client; `answered` counts the answers it had.
AnalyticsCollector CollectorAt(const std::string& url, std::atomic<int>* answered = nullptr) {
    return {url, std::make_unique<CurlHttpClient>([answered](const std::function<void()>& task) {
                task();
                if (answered != nullptr) ++*answered;
            })};
}

// The collector's address while it is down: started once for a port of its own, then stopped.
std::string AddressWhileDown(testing::LocalHttpServer& collector) {
    collector.Start();
    const std::string url = collector.Url("/events");
    collector.Stop();
    return url;
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The ids of the events the collector got, in arrival order, a repeated one only the first
// time: what a collector that drops duplicates keeps.
std::vector<std::string> IdsTaken(testing::LocalHttpServer& collector) {
    std::vector<std::string> ids;
    for (const std::string& request : collector.Requests()) {
        const size_t body = request.find("\r\n\r\n");
        if (body == std::string::npos) continue;
        const nlohmann::json event = nlohmann::json::parse(request.substr(body + 4), nullptr, false);
        if (!event.is_object() || !event.contains("id")) continue;
        const std::string id = event["id"];
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// The ids of the events of an analytics file, in order.
std::vector<std::string> IdsIn(const std::filesystem::path& file) {
    std::vector<std::string> ids;
    const std::string text = ReadTextFile(file).value_or("");
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        const nlohmann::json event = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        if (event.is_object() && event.contains("id")) ids.push_back(event["id"]);
    }
    return ids;
}

std::string OutboxText(const testing::TempFolder& data) {
    return ReadTextFile(data.Path() / AnalyticsOutbox::FILE_NAME).value_or("<no file>");
}

TEST(AnalyticsOutbox, EveryEventReachesACollectorThatWasDownOnceByIdAndInOrderAcrossARestart) {
    testing::TempFolder data("outbox");
    testing::LocalHttpServer collector;
    const std::string url = AddressWhileDown(collector);
    const ScopedLogCapture quiet;
    const auto clock = [] { return int64_t{1767225600}; };
    {
        // The first run: the collector is down and the game ends with all three unsent.
        FileAnalyticsClient client(data.Path(), clock, CollectorAt(url), std::nullopt, Random(1), QUICK_RETRIES);
        for (int level = 1; level <= 3; ++level) client.LogEvent("ChaseLevelEvent", {{"Level", std::to_string(level)}});
        client.Flush();
    }
    EXPECT_EQ(IdsIn(data.Path() / AnalyticsOutbox::FILE_NAME).size(), 3u) << OutboxText(data);
    // A power cut in the middle of an append.
    {
        std::ofstream torn(data.Path() / AnalyticsOutbox::FILE_NAME, std::ios::app | std::ios::binary);
        torn << R"({"event":"ChaseLevelEvent","time":1767225600,"id":"torn)";
    }
    {
        // The next run starts with the collector still down, then it comes up.
        std::atomic<int> answered{0};
        FileAnalyticsClient client(data.Path(), clock, CollectorAt(url, &answered), std::nullopt, Random(2),
                                   QUICK_RETRIES);
        for (int level = 4; level <= 5; ++level) client.LogEvent("ChaseLevelEvent", {{"Level", std::to_string(level)}});
        client.Flush();
        ASSERT_TRUE(WaitUntil([&] { return answered >= 2; })) << "a post failed, and failed again";
        collector.Start();
        const std::vector<std::string> logged = IdsIn(data.Path() / FileAnalyticsClient::FILE_NAME);
        ASSERT_EQ(logged.size(), 5u);
        ASSERT_TRUE(WaitUntil([&] { return IdsTaken(collector).size() >= logged.size(); }));
        EXPECT_EQ(IdsTaken(collector), logged) << "every event, once by id, oldest first";
        ASSERT_TRUE(WaitUntil([&] { return OutboxText(data).empty(); })) << OutboxText(data);
    }
    const std::vector<std::string> taken = IdsTaken(collector);
    for (const std::string& id : taken) EXPECT_EQ(id.size(), 36u) << id;
}

TEST(AnalyticsOutbox, AnEventTheCollectorRefusesIsSentAgainUntilItIsTaken) {
    testing::TempFolder data("outbox-refused");
    testing::LocalHttpServer collector;
    collector.status = 503;
    collector.Start();
    const ScopedLogCapture log;
    FileAnalyticsClient client(
        data.Path(), [] { return int64_t{1}; }, CollectorAt(collector.Url("/events")), std::nullopt, Random(3),
        QUICK_RETRIES);
    client.LogEvent("ChaseLevelEvent", {});
    ASSERT_TRUE(WaitUntil([&] { return collector.Requests().size() >= 3; })) << "refused, and tried again";
    collector.status = 200;
    ASSERT_TRUE(WaitUntil([&] { return OutboxText(data).empty(); }));
    EXPECT_EQ(IdsTaken(collector), IdsIn(data.Path() / FileAnalyticsClient::FILE_NAME));
    EXPECT_EQ(log.Lines().size(), 1u) << "the first failure only";
}

TEST(AnalyticsOutbox, APostHandedToTheBrowsersBeaconQueueIsSentAgainLater) {
    testing::TempFolder data("outbox-beacon");
    std::atomic<int> answers{0};
    auto http = std::make_unique<ScriptedHttpClient>([&answers](const std::function<void()>& task) {
        task();
        ++answers;
    });
    // Beaconed as the page was hidden (a success with no status), then taken.
    http->results = {HttpResult{false, 0, ""}, HttpResult{false, 200, ""}};
    AnalyticsOutbox outbox(data.Path(), {"http://127.0.0.1/events", std::move(http)}, AnalyticsOutbox::CAP_BYTES,
                           QUICK_RETRIES);
    outbox.Add("beaconed", FileAnalyticsClient::EventJson("ChaseLevelEvent", {}, 1, "beaconed"));
    ASSERT_TRUE(WaitUntil([&] { return answers >= 2 && OutboxText(data).empty(); })) << OutboxText(data);
}

TEST(AnalyticsOutbox, AnOutboxOverItsCapKeepsItsNewestEvents) {
    testing::TempFolder data("outbox-cap");
    testing::LocalHttpServer collector;
    const std::string url = AddressWhileDown(collector);
    const ScopedLogCapture quiet;
    const auto line = [](int number) {
        return FileAnalyticsClient::EventJson("ChaseLevelEvent", {{"Number", std::to_string(number)}}, 1,
                                              "id-" + std::to_string(number));
    };
    const uintmax_t cap = (line(10).size() + 1) * 20;  // three quarters of it hold 15 events
    std::vector<std::string> expected;
    {
        AnalyticsOutbox outbox(data.Path(), CollectorAt(url), cap, QUICK_RETRIES);
        for (int number = 10; number < 31; ++number) outbox.Add("id-" + std::to_string(number), line(number));
        outbox.WaitUntilKept();
    }
    for (int number = 16; number < 31; ++number) expected.push_back("id-" + std::to_string(number));
    EXPECT_EQ(IdsIn(data.Path() / AnalyticsOutbox::FILE_NAME), expected);
}

}  // namespace
}  // namespace cornered
