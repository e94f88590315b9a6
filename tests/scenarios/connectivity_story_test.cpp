// The connectivity gate against a network that is first down, then answers with an error,
// then too slowly, then as it should (the probes answered from a script, a frame after they
// are made): the level waits behind the no-internet dialog and starts as usual once a probe
// succeeds. The HTTP client's own tests hold it to the time-out against a real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/constants.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "match/match_config.h"
#include "platform/headless/headless_services.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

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

// The game's probes answered from a script (ScriptedHttpClient: offline once its answers run
// out), each recorded with the time-out the game gave it and how it ended.
class RecordedHttpClient : public HttpClient {
public:
    RecordedHttpClient(StoryOptions::MainThreadPoster post, std::shared_ptr<ProbeLog> probeLog)
        : log(std::move(probeLog)), client(std::move(post)) {}

    void Get(const std::string& url, int timeoutSeconds, Completion done) override {
        const size_t index = log->probes.size();
        log->probes.push_back({url, timeoutSeconds});
        client.Get(url, timeoutSeconds, [probeLog = log, index, done = std::move(done)](const HttpResult& result) {
            probeLog->probes[index].done = true;
            probeLog->probes[index].failed = result.isError;
            probeLog->probes[index].status = result.status;
            done(result);
        });
    }
    void PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) override {
        client.PostJson(url, body, timeoutSeconds, std::move(done));
    }

    // The answers to the next requests, in order.
    std::deque<HttpResult>& Answers() { return client.results; }

private:
    std::shared_ptr<ProbeLog> log;
    ScriptedHttpClient client;
};

HttpResult Answer(long status, bool isError, const std::string& errorText = "") {
    HttpResult result;
    result.status = status;
    result.isError = isError;
    result.errorText = errorText;
    return result;
}

float LoadingBarValue(ChaseStory& story) { return story.Object(Names::LOADING_BAR).GetComponent<Slider>()->Value(); }

TEST(ConnectivityStory, TheLevelWaitsBehindTheDialogUntilTheServerAnswersAndThenStarts) {
    const std::string probeUrl = "http://probe.example.test/generate_204";
    auto log = std::make_shared<ProbeLog>();
    RecordedHttpClient* http = nullptr;
    StoryOptions options;
    options.makeHttp = [log, &http](StoryOptions::MainThreadPoster post) {
        auto client = std::make_unique<RecordedHttpClient>(std::move(post), log);
        http = client.get();
        return client;
    };
    ChaseStory story(options);
    story.StoreReturningPlayer(2, 2);
    story.Settings().SetString(MatchConfig::PROBE_URL_KEY, probeUrl);
    story.Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "always");
    story.OpenLevel(2);
    HeadlessSession& player = story.Player();
    ASSERT_NE(http, nullptr);

    // Down: the first failure shows the dialog, and probes follow one another.
    ASSERT_TRUE(story.RunUntil([&] { return player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG); }, 5.0));
    ASSERT_TRUE(story.RunUntil([&] { return log->Failures() >= 3; }, 5.0));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);
    EXPECT_FALSE(story.Escaper().IsBestMoveMapLoaded()) << "the map is not even read while the gate is closed";
    EXPECT_EQ(LoadingBarValue(story), 0.0f);
    EXPECT_FALSE(player.IsActive(Names::GOAL_TEXT));

    // Up, but answering 503: still offline.
    http->Answers().push_back(Answer(503, true, "HTTP 503"));
    ASSERT_TRUE(story.RunUntil([&] { return log->EndedWith(503); }, 5.0));
    story.Frames(2);
    EXPECT_TRUE(player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);

    // Answering, but after the time-out: still offline.
    const size_t firstSlowProbe = log->probes.size();
    http->Answers().push_back(Answer(0, true, "Timeout was reached"));
    ASSERT_TRUE(story.RunUntil([&] { return log->EndedWith(0, firstSlowProbe); }, 5.0));
    EXPECT_FALSE(log->EndedWith(204)) << "no probe has succeeded";
    story.Frames(2);
    EXPECT_TRUE(player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);

    // Answering at once: the dialog goes and the level proceeds as if the gate had been open.
    http->Answers().push_back(Answer(204, false));
    ASSERT_TRUE(story.RunUntil([&] { return !player.IsActive(Names::NO_INTERNET_CONNECTION_DIALOG); }, 5.0));
    EXPECT_TRUE(log->EndedWith(204));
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
}

}  // namespace
}  // namespace cornered::scenarios
