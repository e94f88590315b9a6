// The connectivity gate against a real web server on this machine that is first down, then
// answers with an error, then too slowly, then as it should: the level waits behind the
// no-internet dialog and starts as usual once a probe succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "board/constants.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "match/match_config.h"
#include "platform/curl/curl_http_client.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"
#include "tests/support/local_http_server.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

// The probes the game asked for and how they ended.
struct ProbeLog {
    struct Probe {
        std::string url;
        int timeoutSeconds = 0;
        bool done = false;
        bool failed = false;
        long status = 0;  // the HTTP status, 0 when no response came
    };
    std::vector<Probe> probes;

    size_t Failures() const {
        return static_cast<size_t>(
            std::count_if(probes.begin(), probes.end(), [](const Probe& p) { return p.failed; }));
    }
    // Whether a probe from index `first` on has ended with the status.
    bool EndedWith(long status, size_t first = 0) const {
        return std::any_of(probes.begin() + static_cast<std::ptrdiff_t>(std::min(first, probes.size())), probes.end(),
                           [status](const Probe& p) { return p.done && p.status == status; });
    }
};

// The real client, with every time-out cut to one second so that a test of the time-out
// does not wait the game's full five seconds; it records what the game asked for.
class ShortTimeoutHttpClient : public HttpClient {
public:
    static constexpr int TEST_TIMEOUT_SECONDS = 1;

    ShortTimeoutHttpClient(StoryOptions::MainThreadPoster post, std::shared_ptr<ProbeLog> probeLog)
        : log(std::move(probeLog)), client(std::move(post)) {}

    void Get(const std::string& url, int timeoutSeconds, Completion done) override {
        const size_t index = log->probes.size();
        log->probes.push_back({url, timeoutSeconds});
        client.Get(url, std::min(timeoutSeconds, TEST_TIMEOUT_SECONDS),
                   [probeLog = log, index, done = std::move(done)](const HttpResult& result) {
                       probeLog->probes[index].done = true;
                       probeLog->probes[index].failed = result.isError;
                       probeLog->probes[index].status = result.status;
                       done(result);
                   });
    }
    void PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) override {
        client.PostJson(url, body, std::min(timeoutSeconds, TEST_TIMEOUT_SECONDS), std::move(done));
    }

private:
    std::shared_ptr<ProbeLog> log;  // before the client, which is stopped first
    CurlHttpClient client;
};

// Frames until `done` holds, letting the real network catch up between them.
bool RunUntilWithin(ChaseStory& story, const std::function<bool()>& done, std::chrono::milliseconds wallTime) {
    const auto end = std::chrono::steady_clock::now() + wallTime;
    while (std::chrono::steady_clock::now() < end) {
        story.Frames(1);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

float LoadingBarValue(ChaseStory& story) { return story.Object(Names::LOADING_BAR).GetComponent<Slider>()->Value(); }

TEST(ConnectivityStory, TheLevelWaitsBehindTheDialogUntilTheServerAnswersAndThenStarts) {
    using std::chrono_literals::operator""ms;
    testing::LocalHttpServer server;
    server.Start();
    const std::string probeUrl = server.Url("/generate_204");
    server.Stop();

    auto log = std::make_shared<ProbeLog>();
    StoryOptions options;
    options.makeHttp = [log](StoryOptions::MainThreadPoster post) {
        return std::make_unique<ShortTimeoutHttpClient>(std::move(post), log);
    };
    ChaseStory story(options);
    story.StoreReturningPlayer(2, 2);
    story.Settings().SetString(MatchConfig::PROBE_URL_KEY, probeUrl);
    story.Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "always");
    story.OpenLevel(2);
    HeadlessSession& player = story.Player();

    // Down: the first failure shows the dialog, and probes follow one another.
    ASSERT_TRUE(RunUntilWithin(
        story, [&] { return player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG); }, 5000ms));
    ASSERT_TRUE(RunUntilWithin(
        story, [&] { return log->Failures() >= 3; }, 5000ms));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);
    EXPECT_FALSE(story.Escaper().IsBestMoveMapLoaded()) << "the map is not even read while the gate is closed";
    EXPECT_EQ(LoadingBarValue(story), 0.0f);
    EXPECT_FALSE(player.IsActive(Names::GOAL_TEXT));

    // Up, but answering 503: still offline.
    server.status = 503;
    server.Start();
    ASSERT_TRUE(RunUntilWithin(
        story, [&] { return log->EndedWith(503); }, 5000ms));
    story.Frames(2);
    EXPECT_TRUE(player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);

    // Answering, but after the time-out: still offline.
    server.delayMilliseconds = 1300;
    server.status = 200;
    // Probes sent from here on run into the time-out (the server is up but slow).
    const size_t firstSlowProbe = log->probes.size() + 1;
    ASSERT_TRUE(RunUntilWithin(
        story, [&] { return log->EndedWith(0, firstSlowProbe); }, 5000ms));
    EXPECT_FALSE(log->EndedWith(200)) << "no probe has succeeded";
    story.Frames(2);
    EXPECT_TRUE(player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);

    // Answering at once: the dialog goes and the level proceeds as if the gate had been open.
    server.delayMilliseconds = 0;
    ASSERT_TRUE(RunUntilWithin(
        story, [&] { return !player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG); }, 8000ms));
    const size_t probesMade = log->probes.size();
    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
    EXPECT_TRUE(player.IsActive(Names::GOAL_TEXT));
    story.WaitForPlay();
    story.Frames(64);
    EXPECT_EQ(log->probes.size(), probesMade) << "the gate stays open for the rest of the scene";

    for (const ProbeLog::Probe& probe : log->probes) {
        EXPECT_EQ(probe.url, probeUrl);
        EXPECT_EQ(probe.timeoutSeconds, GameManagerScript::PROBE_TIMEOUT_SECONDS);
    }
    // Requests the client gave up on may reach the server empty; the others are the probe's GET.
    size_t gets = 0;
    for (const std::string& request : server.Requests()) {
        if (request.empty()) continue;
        EXPECT_EQ(request.rfind("GET /generate_204 ", 0), 0u) << request;
        ++gets;
    }
    EXPECT_GE(gets, 2u);
}

}  // namespace
}  // namespace cornered::scenarios
