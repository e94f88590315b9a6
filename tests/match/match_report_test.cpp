// The match report's parameters, the connectivity gate, its probe and the game
// settings that steer them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/constants.h"
#include "match/connectivity_probe.h"
#include "match/match_config.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "scenes/chase_scene_names.h"
#include "tests/match/match_test_scene.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;
using testing::MatchTestGame;

// Written to the settings before the level loads, so the AppUuid in the expected reports is known
// in advance.
constexpr const char* INSTALLATION_ID = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Gives the parameters of the single event the session has sent. No event, a second one or one of
// another name throws, which ends the test instead of comparing the wrong data. The reference
// points into the session's event list, so it must not outlive the game.
const AnalyticsParameters& OnlyReport(MatchTestGame& game) {
    const auto& events = game.Session().Analytics().events;
    if (events.size() != 1) throw std::runtime_error("expected one report, got " + std::to_string(events.size()));
    if (events[0].name != "ChaseLevelEvent") throw std::runtime_error("unexpected event " + events[0].name);
    return events[0].parameters;
}

// The order of the entries counts: tests below pick parameters by index, such as 5 for AnyCaught,
// 8 for NavigationControls and 17 for PlayedLevel, so a new entry in the middle shifts them. The
// arguments are the values that differ between the matches compared in full; the rest belong to
// level 3 with default settings.
AnalyticsParameters ExpectedReport(const std::string& selected, const std::string& maxUnlocked,
                                   const std::string& status, const std::string& chaseTime,
                                   const std::string& anyCaught, const std::string& speedUps) {
    return {
        {"AppUuid", INSTALLATION_ID},
        {"SelectedLevel", selected},
        {"MaxUnlockedLevel", maxUnlocked},
        {"GameStatus", status},
        {"ChaseTime", chaseTime},
        {"AnyCaught", anyCaught},
        {"SpeedUpCount", speedUps},
        {"SlowDownCount", "0"},
        {"NavigationControls", "SPLIT"},
        {"MusicVolume", "0.5"},
        {"ChaserCharacter", "RED_ANY"},
        {"EscaperCharacter", "BLUE_ANY"},
        {"CameraViewAngle", "0"},
        {"rateUsClickedCount", "0"},
        {"firstPersonView", "True"},
        {"navigationControlsEducation", "NOT_DONE"},
        {"pathHighlighting", "1"},
        {"PlayedLevel", "3"},
        {"EscapePosition", ""},
    };
}

// A match of level 3 (of 3 unlocked; one escaper) with default settings, in play.
void StartDefaultMatch(MatchTestGame& game) {
    // StoreAfterMainMenu also turns the connectivity check off, so no probe holds up the start of
    // the match.
    game.StoreAfterMainMenu(3, 3);
    game.Settings().SetString("AppUuid", INSTALLATION_ID);
    game.LoadLevel(3);
    game.StartAndPlay();
}

// Winning level 3 with 3 unlocked moves both SelectedLevel and MaxUnlockedLevel to 4, while
// PlayedLevel stays 3, the level the match was played on. The time of 7.25 s reads 7.2 because a
// half tenth goes to the even neighbour.
TEST(MatchReport, AWonMatchReportsTheAdvancedLevels) {
    MatchTestGame game;
    StartDefaultMatch(game);
    game.Session().RunFrames(58);  // 7.25 s: tenfold 72.5 goes to 72
    game.Controller().OnGameOver(GAME_WON);
    EXPECT_EQ(OnlyReport(game), ExpectedReport("4", "4", "GAME_WON", "7.2", "True", "0"));
}

TEST(MatchReport, ALostMatchReportsItsChaseTimeAndAids) {
    MatchTestGame game;
    StartDefaultMatch(game);
    game.Session().Click(Names::SPEED_UP_BUTTON);
    // The 28 frames make 3.5 s; the click before them takes the other 0.25 s. Here the half tenth
    // goes up, as 38 is the even neighbour of 37.5.
    game.Session().RunFrames(28);  // 3.75 s in all: tenfold 37.5 goes to 38
    game.Controller().OnGameOver(GAME_LOST);
    EXPECT_EQ(OnlyReport(game), ExpectedReport("3", "3", "GAME_LOST", "3.8", "False", "1"));
}

// The escape position is reported in whole tenths: -40.0, -2.5 and -5.0 become -400,-25,-50. It is
// recorded before the win too, which shows that the final status decides whether it is reported.
TEST(MatchReport, ALostMatchReportsWhereTheEscaperGotAwayAndAWonOneNothing) {
    for (const int32_t status : {GAME_LOST, GAME_WON}) {
        // A new game for each status, because OnlyReport accepts one event per session.
        MatchTestGame game;
        StartDefaultMatch(game);
        game.Controller().RecordEscape({-40.0f, -2.5f, -5.0f});
        game.Controller().OnGameOver(status);
        const AnalyticsParameters& report = OnlyReport(game);
        EXPECT_EQ(report.at(17), (std::pair<std::string, std::string>{"PlayedLevel", "3"})) << status;
        EXPECT_EQ(report.at(18),
                  (std::pair<std::string, std::string>{"EscapePosition", status == GAME_LOST ? "-400,-25,-50" : ""}))
            << status;
    }
}

TEST(MatchReport, AnAbandonedMatchReportsPausedWithTheTimeBeforeThePause) {
    MatchTestGame game;
    StartDefaultMatch(game);
    game.Session().RunFrames(11);
    // Eleven frames give 1.375 s, and the frame that reads the key still counts, which makes 1.5
    // s. The pause then stops the timer, so the three seconds waited before the click on
    // YES_BUTTON add nothing to ChaseTime.
    game.Session().SetKey(Key::Escape, true);
    game.Session().RunFrames(1);  // 1.5 s
    game.Session().SetKey(Key::Escape, false);
    game.Session().Wait(3.0);
    game.Session().Click(Names::YES_BUTTON);
    EXPECT_EQ(OnlyReport(game), ExpectedReport("3", "3", "GAME_PAUSED", "1.5", "False", "0"));
}

// The two level 6 rows differ only in whether ESCAPER is active at the loss, so that alone turns
// AnyCaught from False to True.
TEST(MatchReport, AnyCaughtAfterALossCountsEscapersCaughtEarlier) {
    struct Case {
        int32_t level;
        std::vector<const char*> onBoard;  // the escapers not caught
        std::string anyCaught;
    };
    const std::vector<Case> cases = {
        {3, {Names::ESCAPER}, "False"},
        {6, {Names::ESCAPER, Names::SECOND_ESCAPER}, "False"},
        {6, {Names::SECOND_ESCAPER}, "True"},  // the first hidden once its caught message ended
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu(c.level, c.level);
        game.LoadLevel(c.level);
        // Play must be reached before the escapers are activated: getting there takes frames, and
        // in those an active escaper's script would run.
        game.StartAndPlay();
        // No frame runs after this, so the escapers' scripts still never do.
        for (const char* name : c.onBoard) game.Object(name).SetActive(true);
        game.Controller().OnGameOver(GAME_LOST);
        EXPECT_EQ(OnlyReport(game).at(5), (std::pair<std::string, std::string>{"AnyCaught", c.anyCaught}))
            << "level " << c.level << ", " << c.onBoard.size() << " on the board";
    }
}

// Each setting is written only once the match is in play, so the expected text can appear only if
// the report reads the store when the game ends. Numbers outside the known choices, such as 9 or
// -1, give the default text and a log line naming the key; an unknown tutorial state falls back
// without one.
TEST(MatchReport, ReportsTheStoredChoicesAndTheirDefaultsForValuesOfNoChoice) {
    struct Case {
        const char* key;
        int32_t stored;
        // Index into the report, in the order of ExpectedReport.
        size_t parameter;
        std::string text;
        bool logged;
    };
    const std::vector<Case> cases = {
        {Constants::NAVIGATION_CONTROLS, Constants::LEFT, 8, "LEFT", false},
        {Constants::NAVIGATION_CONTROLS, 9, 8, "SPLIT", true},
        {Constants::CHASER_CHARACTER_INDEX, 2, 10, "RED_LIGHT_SKINNED_WOMAN", false},
        {Constants::CHASER_CHARACTER_INDEX, 7, 10, "RED_ANY", true},
        {Constants::ESCAPER_CHARACTER_INDEX, 1, 11, "BLUE_DARK_SKINNED_MAN", false},
        {Constants::ESCAPER_CHARACTER_INDEX, -1, 11, "BLUE_ANY", true},
        {Constants::FIRST_PERSON_VIEW, 0, 14, "False", false},
        {Constants::NAVIGATION_CONTROLS_EDUCATION, 2, 15, "SKIPPED", false},
        // The tutorial is read as the game plays it: a state it does not know is not done.
        {Constants::NAVIGATION_CONTROLS_EDUCATION, 5, 15, "NOT_DONE", false},
        {Constants::PATH_HIGHLIGHTING, 0, 16, "0", false},
        {Constants::RATE_US_CLICKED_COUNT, 2, 13, "2", false},
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        StartDefaultMatch(game);
        game.Settings().SetInt(c.key, c.stored);
        ScopedLogCapture log;
        game.Controller().OnGameOver(GAME_LOST);
        const std::string label = std::string(c.key) + " " + std::to_string(c.stored);
        EXPECT_EQ(OnlyReport(game).at(c.parameter).second, c.text) << label;
        EXPECT_EQ(log.Contains(c.key), c.logged) << label;
    }
}

// The value 1.3f is really about 1.29999995, so widening it to double and printing it in full
// would show that tail. The report must give the short float text 1.3; 0.75 is exact either way.
TEST(MatchReport, FloatSettingsUseTheFloatText) {
    MatchTestGame game;
    StartDefaultMatch(game);
    game.Settings().SetFloat(Constants::MUSIC_VOLUME, 0.75f);
    game.Settings().SetFloat(Constants::CAMERA_VIEW_ANGLE, 1.3f);
    game.Controller().OnGameOver(GAME_LOST);
    EXPECT_EQ(OnlyReport(game).at(9).second, "0.75");
    EXPECT_EQ(OnlyReport(game).at(12).second, "1.3");
}

// A closed gate: every load probes.
void LoadWithGateClosed(MatchTestGame& game, const std::vector<bool>& probeAnswers) {
    // StoreAfterMainMenu writes "never", so the mode has to be overwritten after it. The answers
    // must be queued before the load, which already sends the first probe. With an empty list no
    // success is ever queued and the gate stays closed.
    game.StoreAfterMainMenu();
    game.Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "always");
    for (const bool online : probeAnswers) {
        HttpResult result;
        result.isError = !online;
        result.status = online ? 204 : 0;
        game.Session().ScriptedHttp()->results.push_back(result);
    }
    game.LoadLevel(3);
}

TEST(ConnectivityGate, ProbesAgainASecondAfterEachFailureUntilOnlineThenOpensForGood) {
    MatchTestGame game;
    LoadWithGateClosed(game, {false, false, true});
    GameManagerScript& gm = game.Controller();
    const auto& requests = game.Session().ScriptedHttp()->requestedUrls;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], MatchConfig::DEFAULT_PROBE_URL);
    EXPECT_FALSE(gm.IsConnectedToInternet());
    EXPECT_FALSE(game.Object(Names::NO_INTERNET_CONNECTION_DIALOG).ActiveSelf());  // no answer yet

    // Frames of 0.125 s: a second is eight of them.
    game.Session().RunFrames(1);  // the first answer: offline
    EXPECT_TRUE(game.Object(Names::NO_INTERNET_CONNECTION_DIALOG).ActiveSelf());
    EXPECT_FALSE(gm.IsConnectedToInternet());
    // Seven frames are 0.875 s after the failure, one frame short of the second. The eighth sends
    // the next probe, and its answer arrives one frame later.
    game.Session().RunFrames(7);
    EXPECT_EQ(requests.size(), 1u) << "no probe within a second of a failure";
    game.Session().RunFrames(1);
    EXPECT_EQ(requests.size(), 2u);
    game.Session().RunFrames(1);  // offline again
    game.Session().RunFrames(7);
    EXPECT_EQ(requests.size(), 2u);
    game.Session().RunFrames(1);
    EXPECT_EQ(requests.size(), 3u);
    // The dialog stays up while a retry is under way; only an online answer hides it.
    EXPECT_TRUE(game.Object(Names::NO_INTERNET_CONNECTION_DIALOG).ActiveSelf());

    game.Session().RunFrames(1);  // online
    EXPECT_TRUE(gm.IsConnectedToInternet());
    EXPECT_FALSE(game.Object(Names::NO_INTERNET_CONNECTION_DIALOG).ActiveSelf());
    // Twice the retry interval, so a probe loop still running would show up as a fourth request.
    game.Session().Wait(2.0);
    EXPECT_EQ(requests.size(), 3u);
    game.StartAndPlay();  // the scene goes on as if the gate had been open
    EXPECT_EQ(gm.GameStatus(), GAME_IN_PLAY);
}

TEST(ConnectivityGate, WhileClosedNothingOfTheMatchAdvances) {
    MatchTestGame game;
    LoadWithGateClosed(game, {});
    GameManagerScript& gm = game.Controller();
    // StartGame is called directly because StartAndPlay would throw when the match does not reach
    // play.
    gm.StartGame();
    game.Session().Wait(6.0);
    EXPECT_EQ(gm.GameStatus(), GAME_PAUSED);
    EXPECT_TRUE(game.Object(Names::GOAL_TEXT).ActiveSelf());
    EXPECT_FALSE(game.Object(Names::ONE_TEXT).ActiveSelf());
    // Even a match forced into play: no timer, no back key.
    gm.UnpauseGame();
    game.Session().SetKey(Key::Escape, true);
    game.Session().Wait(2.0);
    EXPECT_EQ(gm.GameStatus(), GAME_IN_PLAY);
    // The match has been in play for two seconds and the timer still reads zero, so it is the
    // closed gate that holds it, not the paused status.
    EXPECT_EQ(gm.ChaseTime(), 0.0f);
    EXPECT_FALSE(game.Object(Names::BACK_BUTTON_DIALOG).ActiveSelf());
    // The camera controls still answer.
    game.Session().Click(Names::FPS_CAMERA_BUTTON);
    EXPECT_FALSE(game.Object(Names::FIRST_PERSON_CAMERA).ActiveSelf());
}

TEST(ConnectivityGate, ProbesTheConfiguredAddress) {
    MatchTestGame game;
    game.Settings().SetString(MatchConfig::PROBE_URL_KEY, "https://probe.example.test/ok");
    LoadWithGateClosed(game, {true});
    ASSERT_EQ(game.Session().ScriptedHttp()->requestedUrls.size(), 1u);
    EXPECT_EQ(game.Session().ScriptedHttp()->requestedUrls[0], "https://probe.example.test/ok");
}

TEST(ConnectivityGate, NeverProbesWhenTheCheckIsOff) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    // Ten frames are 1.25 s, longer than the wait before a retry, so a delayed probe would be seen
    // as well.
    game.Session().RunFrames(10);
    EXPECT_TRUE(game.Controller().IsConnectedToInternet());
    EXPECT_TRUE(game.Session().ScriptedHttp()->requestedUrls.empty());
}

// The seeds are fixed, so the draws repeat from run to run. A draw of one in five has a standard
// deviation of about 9 over 500 loads, which puts the limits more than three deviations from 100.
TEST(ConnectivityGate, TheGamesOwnDrawClosesOneLoadInFive) {
    constexpr int LOADS = 500;
    int closed = 0;
    for (int seed = 0; seed < LOADS; ++seed) {
        MatchTestGame game(static_cast<uint64_t>(seed));
        game.StoreAfterMainMenu();
        game.Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "random");
        game.LoadLevel(3);
        const bool probed = !game.Session().ScriptedHttp()->requestedUrls.empty();
        // Checks each load both ways: a closed gate has sent a probe by now, and an open one has
        // sent none.
        EXPECT_EQ(probed, !game.Controller().IsConnectedToInternet()) << seed;
        if (probed) ++closed;
    }
    // 100 expected; a draw closing on 1 to 3 (150) or only on 1 (50) falls far outside.
    EXPECT_GT(closed, 70);
    EXPECT_LT(closed, 130);
}

TEST(ConnectivityGate, AProbeStillRunningWhenTheSceneIsLeftIsNotAnswered) {
    MatchTestGame game;
    LoadWithGateClosed(game, {false});
    // LoadLevel runs one frame, enough to send the probe but not to deliver its answer, so the
    // request is still open when the scene changes.
    ASSERT_EQ(game.Session().ScriptedHttp()->requestedUrls.size(), 1u);
    game.Session().LoadScene(Constants::LEVELS_SCENE);  // the answer is still on its way
    game.Session().RunFrames(3);                        // and arrives now, to no one
    EXPECT_EQ(game.SceneName(), Constants::LEVELS_SCENE);
    EXPECT_EQ(game.Session().ScriptedHttp()->requestedUrls.size(), 1u);
}

// An HTTP client whose answers the test hands out.
class HeldHttpClient : public HttpClient {
public:
    // Keeps the completion instead of calling it, so a test decides when each answer comes. The
    // three lists grow together: one index stands for the same request in all of them.
    void Get(const std::string& url, int timeoutSeconds, Completion done) override {
        urls.push_back(url);
        timeouts.push_back(timeoutSeconds);
        pending.push_back(std::move(done));
    }
    void PostJson(const std::string&, const std::string&, int, Completion) override {}  // probes only GET
    // Runs the completion at once, inside the call. Only isError is set, so the outcome rests on
    // it and not on a status; an index that was never requested throws.
    void Answer(size_t index, bool isError) {
        HttpResult result;
        result.isError = isError;
        pending.at(index)(result);
    }
    std::vector<std::string> urls;
    std::vector<int> timeouts;
    std::vector<Completion> pending;
};

// The first two answers arrive while the token lives and turn isError into its opposite, giving
// true and false. The third would give true, but the token is gone and it is dropped. A probe must
// therefore not keep the token alive itself, or it would still answer after the reset.
TEST(ConnectivityProbe, AnswersWhileItsOwnerLivesAndNeverAfter) {
    HeldHttpClient http;
    std::vector<bool> answers;
    auto record = [&answers](bool isConnected) { answers.push_back(isConnected); };
    ProbeToken owner = MakeProbeToken();
    StartConnectivityProbe(http, "https://a.example.test/", 5, owner, record);
    StartConnectivityProbe(http, "https://b.example.test/", 5, owner, record);
    StartConnectivityProbe(http, "https://c.example.test/", 5, owner, record);
    EXPECT_EQ(http.urls, (std::vector<std::string>{"https://a.example.test/", "https://b.example.test/",
                                                   "https://c.example.test/"}));
    EXPECT_EQ(http.timeouts, (std::vector<int>{5, 5, 5}));
    http.Answer(0, false);
    http.Answer(1, true);
    owner.reset();
    http.Answer(2, false);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(MatchConfigSettings, ReadWithDefaultsAndRejectWhatIsNotValid) {
    struct Case {
        std::optional<std::string> probeUrl;
        std::optional<std::string> mode;
        std::string expectedUrl;
        ConnectivityCheck expectedMode;
        bool logged;
    };
    const std::string defaultUrl = MatchConfig::DEFAULT_PROBE_URL;
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, defaultUrl, ConnectivityCheck::Random, false},
        {"", "", defaultUrl, ConnectivityCheck::Random, false},
        {"https://probe.example.test/204", "always", "https://probe.example.test/204", ConnectivityCheck::Always,
         false},
        {"HTTP://127.0.0.1:8080", "never", "HTTP://127.0.0.1:8080", ConnectivityCheck::Never, false},
        {"http://localhost/?q=1", "random", "http://localhost/?q=1", ConnectivityCheck::Random, false},
        {"file:///etc/passwd", std::nullopt, defaultUrl, ConnectivityCheck::Random, true},
        {"https://", std::nullopt, defaultUrl, ConnectivityCheck::Random, true},
        {"https:///path", std::nullopt, defaultUrl, ConnectivityCheck::Random, true},
        {"https://bad host/", std::nullopt, defaultUrl, ConnectivityCheck::Random, true},
        {"https://a.test/\n", std::nullopt, defaultUrl, ConnectivityCheck::Random, true},
        {std::nullopt, "Always", defaultUrl, ConnectivityCheck::Random, true},
        {std::nullopt, "sometimes", defaultUrl, ConnectivityCheck::Random, true},
    };
    for (const Case& c : cases) {
        SettingsStore settings;
        if (c.probeUrl) settings.SetString(MatchConfig::PROBE_URL_KEY, *c.probeUrl);
        if (c.mode) settings.SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, *c.mode);
        // Starts after the writes, so it is the read that is judged. A line of any wording counts,
        // whichever key it names.
        ScopedLogCapture log;
        const MatchConfig config = ReadMatchConfig(settings);
        const std::string label = c.probeUrl.value_or("-") + " " + c.mode.value_or("-");
        EXPECT_EQ(config.probeUrl, c.expectedUrl) << label;
        EXPECT_EQ(config.mode, c.expectedMode) << label;
        EXPECT_EQ(!log.Lines().empty(), c.logged) << label;
    }
}

// The round trip alone would pass for any spelling the two functions share, so one text is also
// pinned to the exact word kept in the settings.
TEST(MatchConfigSettings, ModeTextsRoundTrip) {
    for (const ConnectivityCheck mode :
         {ConnectivityCheck::Random, ConnectivityCheck::Always, ConnectivityCheck::Never}) {
        EXPECT_EQ(ParseConnectivityCheck(ConnectivityCheckText(mode)), mode);
    }
    EXPECT_EQ(ConnectivityCheckText(ConnectivityCheck::Always), "always");
    EXPECT_FALSE(ParseConnectivityCheck("").has_value());
}

}  // namespace
}  // namespace cornered
