// A script played one frame a call, as the browser plays it, against the same script run at
// once.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/game_session.h"
#include "app/game_setup.h"
#include "board/constants.h"
#include "platform/scene.h"
#include "tests/support/resource_folders.h"

namespace cornered {
namespace {

// Plays scripts from the game's main menu through ScriptPlayer and compares frames and outcome
// with a table or with GameDriver::RunScript. MainMenuGame builds a session with these options,
// puts a driver on it and sets the game up; the parsed commands then go to a player or to the
// driver. StepFrame returns true while the script goes on, and after it returns false Result()
// holds the outcome. Two games can be compared because they share the game seed and the autopilot
// seed.
GameSessionOptions SessionOptions() {
    GameSessionOptions options;
    options.resourceFolder = testing::BUILD_RESOURCES;
    options.seed = 11;
    return options;
}

// The game at its main menu, driven as the headless runner drives it.
struct MainMenuGame {
    explicit MainMenuGame(std::optional<uint64_t> autopilotSeed = std::nullopt)
        : session(MakeGameSession(SessionOptions())), driver(*session, autopilotSeed) {
        // Runs in the constructor's body because it needs the finished driver for its load failure
        // handler.
        SetUpGame(session->GetEngine(), testing::BUILD_RESOURCES, driver.StopOnLoadFailure(),
                  Constants::MAIN_MENU_SCENE);
    }

    // Must stay declared before the driver, which is built from *session: members are initialised
    // in this order and destroyed in reverse.
    std::unique_ptr<HeadlessSession> session;
    GameDriver driver;
};

std::vector<ScriptCommand> Commands(const std::string& text) {
    ParsedScript script = ParseScript(text, "s.txt");
    // ASSERT_EQ cannot be used in a function that returns a value, so a bad script marks the test
    // as failed and the test carries on.
    EXPECT_EQ(script.error, "");
    return script.commands;
}

long long FrameCount(HeadlessSession& session) { return session.GetEngine().GetClock().FrameCount(); }

TEST(ScriptPlayer, AWaitingCommandRunsOneFrameACallAndTheOthersRunWithTheNextFrame) {
    struct Case {
        std::string script;
        std::vector<long long> framesPerCall;  // the last call ends the script
    };
    // In the first row five frames and three waited ones make eight calls of one frame, and a
    // ninth ends the script without a frame. In the last row 0.02 s take two frames of 1/60 s, and
    // the third call reports the time-out.
    const std::vector<Case> cases = {
        // At 60 frames a second, 0.05 s take three frames.
        {"frames 5\nwait 0.05\n", {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"expect-scene MainMenuScene\nframes 1\nkey Escape down\nexpect-scene MainMenuScene\nframes 1\n", {1, 1, 0}},
        {"frames 0\nexpect-active UserConsentDialog\nwait-widget UserConsentDialog 1\n", {0}},
        {"wait-scene LevelsScene 0.02\n", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        MainMenuGame game;
        ScriptPlayer player(game.driver, Commands(c.script), "s.txt");
        std::vector<long long> framesPerCall;
        bool running = true;
        while (running) {
            const long long before = FrameCount(*game.session);
            running = player.StepFrame();
            framesPerCall.push_back(FrameCount(*game.session) - before);
        }
        EXPECT_EQ(framesPerCall, c.framesPerCall);
        // Checks for a result without its exit code, since the last row ends in a time-out.
        ASSERT_TRUE(player.Result().has_value());
    }
}

TEST(ScriptPlayer, PlaysTheSameFramesAndEndsAsTheScriptRunAtOnce) {
    // The autopilot plays the tutorial while the script waits for a widget that never comes.
    const std::vector<ScriptCommand> commands = Commands(
        "frames 2\nclick UserConsentOkButton\nwait 0.25\nclick PlayButton\nwait-scene ChaseScene_Level1 5\n"
        "autopilot on\nwait 2\nwait-widget NoSuchWidget 0.5\nexpect-scene MainMenuScene\n");

    MainMenuGame atOnceGame(3);
    const DriveResult atOnce = atOnceGame.driver.RunScript(commands, "s.txt");
    HeadlessSession& atOnceSession = *atOnceGame.session;

    MainMenuGame steppedGame(3);
    HeadlessSession& steppedSession = *steppedGame.session;
    ScriptPlayer player(steppedGame.driver, commands, "s.txt");
    while (player.StepFrame()) {
        ASSERT_TRUE(player.Running());
        ASSERT_FALSE(player.Result().has_value());
    }

    ASSERT_TRUE(player.Result().has_value());
    EXPECT_EQ(atOnce.exitCode, DriveResult::EXPECTATION_FAILED);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the message and leaves its end open.
    EXPECT_EQ(atOnce.message.rfind("s.txt:8: wait-widget: \"NoSuchWidget\" was not shown within 0.5 s", 0), 0u)
        << atOnce.message;
    EXPECT_EQ(player.Result()->exitCode, atOnce.exitCode);
    EXPECT_EQ(player.Result()->message, atOnce.message);
    EXPECT_EQ(FrameCount(steppedSession), FrameCount(atOnceSession));
    EXPECT_EQ(steppedSession.CurrentScene().Name(), "ChaseScene_Level1");
    // Exact equality is intended: the same frame times added in the same order give the same sum.
    EXPECT_EQ(steppedSession.GetEngine().GetClock().RealTimePrecise(),
              atOnceSession.GetEngine().GetClock().RealTimePrecise());
}

}  // namespace
}  // namespace cornered
