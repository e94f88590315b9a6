/*
 * Drives the curl HTTP client and the file analytics client against a local HTTP server. Both get
 * their completions through a counting poster, so a test can wait until a known number has been
 * handed over. The HTTP tests send completions through the engine of a headless session and must
 * run a frame before a result shows up, while the analytics tests run them directly where they
 * arrive. The analytics tests then compare the log file, read back after the client is gone, with
 * the lines expected for a fixed time. Counters are declared before the clients that use them,
 * because the poster keeps a pointer to its counter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/curl/curl_http_client.h"
#include "platform/file_analytics_client.h"
#include "platform/log.h"
#include "platform/text_file.h"
#include "test_scene.h"
#include "tests/support/event_ids.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace cornered {
namespace {

using Clock = std::chrono::steady_clock;

// Counts the completions a client hands over, so that a test waits for them, not for time.
class CountedCompletions {
public:
    // A poster for the client: hands each completion to `deliver`, then counts it.
    CurlHttpClient::Poster Poster(std::function<void(std::function<void()>)> deliver) {
        // The lambda holds `this`, so the counter must outlive the client that owns the poster.
        // Delivery comes before counting: once a waiter sees the new count, the task has already
        // run or is already in the engine's queue.
        return [this, deliver = std::move(deliver)](std::function<void()> task) {
            deliver(std::move(task));
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Only the increment is locked. The delivery above stays outside, so a task may
                // take its time or call Count() itself without a deadlock.
                ++handed;
            }
            changed.notify_all();
        };
    }

    int Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return handed;
    }

    // True once `count` completions were handed over; gives up after `limit`.
    bool WaitFor(int count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex);
        // The count is the total since construction, not the number still to come. The condition
        // is checked before the first wait, so completions that arrived before this call are seen
        // too.
        return changed.wait_for(lock, limit, [&] { return handed >= count; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int handed = 0;
};

// A collector posted to with the real client, its completions run where they arrive.
AnalyticsCollector CollectorAt(const std::string& url, CountedCompletions& completions) {
    return {url,
            std::make_unique<CurlHttpClient>(completions.Poster([](const std::function<void()>& task) { task(); }))};
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() : session(HeadlessOptions{}) { testing::LoadBuiltScene(session, "Chase"); }

    void SetUp() override {
        // The session posts completions to its engine, like the game does.
        Engine& engine = session.GetEngine();
        // Made here and not in the constructor, with a poster that refers to both the engine and
        // the counter.
        client = std::make_unique<CurlHttpClient>(
            completions.Poster([&engine](std::function<void()> task) { engine.PostToMainThread(std::move(task)); }));
        server.Start();
    }

    // Runs a frame every few milliseconds until the completion is posted, then the frame
    // that delivers it.
    std::optional<HttpResult> Request(const std::string& url, int timeoutSeconds) {
        std::optional<HttpResult> result;
        // Read before the request starts, so that an answer arriving at once is not missed. With 2
        // completions so far, the wait below is for the third.
        const int posted = completions.Count() + 1;
        client->Get(url, timeoutSeconds, [&](const HttpResult& r) { result = r; });
        // Longer than the longest time-out the tests ask for, 5 seconds. If it passes without a
        // completion, the result stays empty and the caller's check fails instead of the test
        // hanging.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!completions.WaitFor(posted, std::chrono::milliseconds(5)) && Clock::now() < end) session.RunFrames(1);
        // The loop stops as soon as the completion is counted, when it may only be queued in the
        // engine. This frame runs it and fills `result`.
        session.RunFrames(1);
        return result;
    }

    // Members are destroyed in reverse order, so the client goes first, while the counter and the
    // engine its poster refers to still exist. Keep the client last.
    HeadlessSession session;
    testing::LocalHttpServer server;
    CountedCompletions completions;
    std::unique_ptr<CurlHttpClient> client;
};

TEST_F(HttpClientTest, StatusOutside2xxAndUnreachableServersAreErrors) {
    struct Case {
        int status;
        bool isError;
    };
    // An error still carries the server's own status, so a caller can tell 404 from 503. A
    // redirect such as 301 is reported as an error with status 301.
    for (const Case& c : {Case{200, false}, Case{204, false}, Case{301, true}, Case{404, true}, Case{503, true}}) {
        server.status = c.status;
        const auto result = Request(server.Url("/probe"), 5);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->isError, c.isError) << c.status;
        EXPECT_EQ(result->status, c.status);
    }
    server.Stop();
    const auto down = Request(server.Url(), 5);
    ASSERT_TRUE(down.has_value());
    EXPECT_TRUE(down->isError);
    // No response came, so there is no HTTP status to report, and 0 marks that.
    EXPECT_EQ(down->status, 0);
    // curl itself can support file addresses, so the refusal has to come from how the client sets
    // it up. value() throws if no completion arrived, which also fails the test.
    EXPECT_FALSE(Request("file:///etc/passwd", 5).value().errorText.empty()) << "only web addresses are fetched";
}

TEST_F(HttpClientTest, TheTimeOutIsEnforcedAndFramesGoOnMeanwhile) {
    // The answer comes after 3 s, the time-out is 1 s and the bound below is 2.5 s. A client that
    // ignored its time-out could not finish before 3 s, while a working one has 1.5 s to spare on
    // a slow machine.
    server.delayMilliseconds = 3000;
    const auto start = Clock::now();
    const long long framesBefore = session.GetEngine().GetClock().FrameCount();
    const auto result = Request(server.Url(), 1);
    const auto took = Clock::now() - start;
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isError);
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    // Each pass of the loop in Request waits at most 5 ms and then runs a frame, so one second has
    // room for well over 20. A Get that blocked until the time-out would leave only a few.
    EXPECT_GT(session.GetEngine().GetClock().FrameCount() - framesBefore, 20) << "the request never blocks a frame";
}

TEST(AnalyticsClient, AppendsOneOrderedJsonLinePerEventAndPostsToTheCollector) {
    const testing::TempFolder data("analytics-test");
    const std::filesystem::path& folder = data.Path();
    testing::LocalHttpServer collector;
    collector.Start();
    CountedCompletions completions;
    {
        FileAnalyticsClient client(
            folder, [] { return int64_t{1767225600}; }, CollectorAt(collector.Url("/events"), completions));
        client.LogEvent("ChaseLevelEvent", {{"AppUuid", "abc"}, {"SelectedLevel", "4"}, {"GameStatus", "GAME_WON"}});
        // The quote and the line break must be escaped. A raw line break would split this event
        // over two lines, and parsing either half would throw.
        client.LogEvent("ChaseLevelEvent", {{"Quote\"d", "line\nbreak"}});
        client.Flush();
        ASSERT_TRUE(completions.WaitFor(2, std::chrono::seconds(5))) << "both posts are answered";
    }
    const auto text = ReadTextFile(folder / FileAnalyticsClient::FILE_NAME);
    ASSERT_TRUE(text.has_value());
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    // Takes only text that ends in a line break; an unfinished last line would not be counted.
    // parse() throws on a broken line, which fails the test.
    for (size_t end = text->find('\n'); end != std::string::npos; start = end + 1, end = text->find('\n', start)) {
        lines.push_back(nlohmann::json::parse(text->substr(start, end - start)));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "ChaseLevelEvent");
    EXPECT_EQ(lines[0]["time"], 1767225600);
    // 1767225600 is 20454 days of 86400 seconds after 1 January 1970, which is midnight at the
    // start of 2026.
    EXPECT_EQ(lines[0]["utc"], "2026-01-01T00:00:00Z");
    ASSERT_EQ(lines[0]["parameters"].size(), 3u);
    // Parameters are an array of name and value pairs in the order they were logged, so they can
    // be checked by index.
    EXPECT_EQ(lines[0]["parameters"][1]["name"], "SelectedLevel");
    EXPECT_EQ(lines[0]["parameters"][2]["value"], "GAME_WON");
    EXPECT_EQ(lines[1]["parameters"][0]["value"], "line\nbreak");

    const auto posted = collector.Requests();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_NE(posted[0].find("POST /events"), std::string::npos);
    EXPECT_NE(posted[0].find("\"SelectedLevel\""), std::string::npos);
}

TEST(AnalyticsClient, AnEventAfterATornLastLineStartsALineOfItsOwn) {
    const testing::TempFolder data("analytics-torn");
    const std::filesystem::path& folder = data.Path();
    // Stops inside a key and has no line break, as after a write that was cut short.
    const std::string torn = R"({"event":"ChaseLevelEvent","time":1,"param)";
    ASSERT_TRUE(WriteTextFileAtomically(folder / FileAnalyticsClient::FILE_NAME, torn));
    {
        FileAnalyticsClient client(folder, [] { return int64_t{2}; });
        client.LogEvent("ChaseLevelEvent", {{"SelectedLevel", "4"}});
        client.LogEvent("ChaseLevelEvent", {{"SelectedLevel", "5"}});
        client.Flush();
    }
    const auto text = ReadTextFile(folder / FileAnalyticsClient::FILE_NAME);
    ASSERT_TRUE(text.has_value());
    const auto line = [](const char* level) {
        return FileAnalyticsClient::EventJson("ChaseLevelEvent", {{"SelectedLevel", level}}, 2,
                                              std::string(testing::PLACEHOLDER_EVENT_ID));
    };
    // The torn text is kept as it was and closed with a line break. Only the first new event needs
    // that extra break, so no blank line comes before the second. Event ids are replaced by a
    // placeholder since the test cannot know them.
    EXPECT_EQ(testing::WithPlaceholderEventIds(*text), torn + "\n" + line("4") + "\n" + line("5") + "\n");
}

TEST(AnalyticsClient, AHeldLogKeepsItsNewestWholeLinesWithinTheLimit) {
    const testing::TempFolder data("analytics-held");
    const std::filesystem::path& folder = data.Path();
    constexpr uintmax_t LIMIT = 1000;
    constexpr int EVENTS = 40;
    {
        FileAnalyticsClient client(
            folder, [] { return int64_t{3}; }, {}, LIMIT);
        for (int i = 0; i < EVENTS; ++i) client.LogEvent("ChaseLevelEvent", {{"Index", std::to_string(i)}});
        client.Flush();
    }
    const auto text = ReadTextFile(folder / FileAnalyticsClient::FILE_NAME);
    ASSERT_TRUE(text.has_value());
    EXPECT_LE(text->size(), LIMIT);
    // Whole lines, ending with the newest events in order.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text->find('\n'); end != std::string::npos; start = end + 1, end = text->find('\n', start))
        lines.push_back(text->substr(start, end - start));
    // After the loop, `start` is one past the last line break, which equals the size only if
    // nothing follows it.
    EXPECT_EQ(start, text->size()) << "the file ends with a whole line";
    ASSERT_GE(lines.size(), 3u);
    // Fewer lines than events proves that the limit was reached and old lines were dropped; the
    // lower bound above rules out a log that keeps next to nothing.
    ASSERT_LT(lines.size(), static_cast<size_t>(EVENTS));
    for (size_t i = 0; i < lines.size(); ++i) {
        // The kept lines must be the last ones logged. If 8 of the 40 remain, the first has index
        // 40 - 8 + 0 = 32 and the last 40 - 8 + 7 = 39.
        const std::string index = std::to_string(EVENTS - static_cast<int>(lines.size()) + static_cast<int>(i));
        EXPECT_EQ(testing::WithPlaceholderEventIds(lines[i]),
                  FileAnalyticsClient::EventJson("ChaseLevelEvent", {{"Index", index}}, 3,
                                                 std::string(testing::PLACEHOLDER_EVENT_ID)));
    }
}

TEST(AnalyticsClient, ACollectorThatIsDownIsLoggedOnce) {
    const testing::TempFolder data("analytics-down");
    const std::filesystem::path& folder = data.Path();
    testing::LocalHttpServer collector;
    collector.Start();
    // Taken while the server runs, then the server is stopped, so the address is well formed but
    // nobody answers there.
    const std::string url = collector.Url("/events");
    collector.Stop();
    ScopedLogCapture log;
    CountedCompletions completions;
    {
        // Pauses of one millisecond let the retries happen within the test's wait.
        FileAnalyticsClient client(
            folder, [] { return int64_t{0}; }, CollectorAt(url, completions), std::nullopt, Random(1),
            RetryPauses{std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
        for (int i = 0; i < 3; ++i) client.LogEvent("ChaseLevelEvent", {});
        client.Flush();
        ASSERT_TRUE(completions.WaitFor(3, std::chrono::seconds(5))) << "the oldest fails, and fails again";
    }
    // Three failed attempts were waited for, so a client that logged every failure would have
    // written more than one line by now.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace cornered
