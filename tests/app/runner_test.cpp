// The headless runner as a tester meets it: `cornered --headless ...` with a script, its
// exit status and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "board/constants.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "tests/support/resource_folders.h"
#include "tests/support/temp_folder.h"

namespace cornered {
namespace {

using testing::TempFolder;

// Starts the built game as a child process and judges it from outside, by its exit status, its
// printed text and the files it leaves behind. Tests call RunGame directly or through the
// fixture's Play, which first writes a script and adds a fixed level and seed. Status 0 means the
// run held, 1 that an expectation or a timed wait failed, and 2 that arguments, script or resource
// files were wrong. Runs inside one test share the fixture's data folder, so settings stored by
// one are there for the next.
struct GameRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Wraps text in single quotes so the shell passes it on unchanged, such as " -5" with its leading
// space. A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Blocks until the game has closed its output and ended. The status stays -1 if the pipe cannot be
// opened, which matches none of the expected statuses.
GameRun RunGame(const std::vector<std::string>& arguments) {
    std::string command = Quoted(CORNERED_EXECUTABLE);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    // A pipe opened for reading carries standard output alone, so the errors are merged into it.
    // This part stays unquoted because the shell has to interpret it.
    command += " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    // A read may return less than the buffer holds, so exactly that many bytes are appended; zero
    // ends the loop. Draining the pipe before closing it keeps the game from writing into a closed
    // pipe.
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
    // The result is a wait status, not an exit code, and has to be unpacked with the macros below.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own data and script
// folders.
class Runner : public ::testing::Test {
protected:
    Runner() : data("runner-data"), files("runner-scripts") {}

    // Level 2 with the gate open and a fixed seed, playing the script.
    GameRun Play(const std::string& script, std::vector<std::string> extra = {}) {
        // The script keeps one fixed name, which lets ScriptFile tell its path before anything has
        // been played.
        const auto file = files.Write("script.txt", script);
        std::vector<std::string> arguments = {"--headless", "--data-dir", data.Path().string(),   "--seed", "3",
                                              "--level",    "2",          "--connectivity-check", "never",  "--script",
                                              file.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunGame(arguments);
    }

    // The path as the runner prints it in front of ":LINE: message"; the tables join it with the
    // rest of the expected text.
    std::string ScriptFile() const { return (files.Path() / "script.txt").string(); }

    TempFolder data;
    TempFolder files;
};

TEST_F(Runner, AScriptThatHoldsPrintsTheFinalSceneAndSucceeds) {
    // After one second the countdown still runs and the goal text shows; five more seconds get
    // past it to the chase timer. Escape is held for one frame between down and up, so that a
    // frame runs while the key is pressed.
    const GameRun run = Play(
        "frames 2\n"
        "expect-scene ChaseScene_Level2\n"
        "wait 1\n"
        "expect-active GoalText\n"
        "expect-text GoalText Catch the escaper before it reaches an exit!\n"
        "expect-inactive YouWonText\n"
        "wait 5\n"
        "expect-active ChaseTimeObj\n"
        "key Escape down\n"
        "frames 1\n"
        "key Escape up\n"
        "expect-active BackButtonDialog\n"
        "click NoButton\n"
        "expect-inactive BackButtonDialog\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("final scene: ChaseScene_Level2"), std::string::npos) << run.output;
    // --level stores the level as the level selection would.
    const SettingsStore settings(data.Path() / "settings.json");
    EXPECT_EQ(settings.GetInt(Constants::SELECTED_LEVEL), 2);
    EXPECT_EQ(settings.GetInt(Constants::MAX_UNLOCKED_LEVEL), 2);
}

TEST_F(Runner, ScriptMistakesStopTheRunWithTheLineNumber) {
    struct Case {
        std::string script;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Found before anything runs.
        {"frames 1\n# comment\nfly 3\n", 2, ":3: unknown command \"fly\""},
        {"wait soon\n", 2, ":1: wait needs SECONDS from 0 to 86400 (found \"soon\")"},
        // Found while playing.
        {"frames 1\nclick NoSuchButton\n", 2, ":2: click: no active object named \"NoSuchButton\""},
        {"frames 1\nclick YesButton\n", 2, ":2: click: no active object named \"YesButton\""},
        {"expect-inactive Nothing\n", 2, ":1: expect-inactive: no object named \"Nothing\""},
        {"wait 1\nexpect-text GoalText Run!\n", 1,
         ":2: expect-text: \"GoalText\" shows \"Catch the escaper before it reaches an exit!\", expected \"Run!\""},
        {"frames 1\nexpect-active YouWonText\n", 1,
         ":2: expect-active: \"YouWonText\" is inactive in ChaseScene_Level2"},
        {"frames 1\n\nexpect-scene ChaseScene_Level3\n", 1,
         ":3: expect-scene: expected scene \"ChaseScene_Level3\", the scene is \"ChaseScene_Level2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const GameRun run = Play(c.script);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(ScriptFile() + c.message), std::string::npos) << run.output;
    }
}

TEST_F(Runner, WaitsLastUntilTheSceneOrWidgetComesAndFailNamingItAfterTheTimeOut) {
    struct Case {
        std::string script;
        int status;
        std::string output;  // a line the run prints
    };
    // Taken before the first Play call because the expected messages in the table contain the
    // path.
    const std::string file = ScriptFile();
    const std::vector<Case> cases = {
        // The chase timer shows once the countdown is over, seconds after the first frame.
        {"frames 2\nexpect-inactive ChaseTimeObj\nwait-widget ChaseTimeObj 30\nexpect-active ChaseTimeObj\n"
         "wait-scene ChaseScene_Level2 0\n",
         0, "final scene: ChaseScene_Level2"},
        // The back dialog's Yes loads the main menu after the frame of the click.
        {"wait 6\nkey Escape down\nframes 1\nkey Escape up\nwait-widget YesButton 1\nclick YesButton\n"
         "wait-scene MainMenuScene 1\nexpect-scene MainMenuScene\n",
         0, "final scene: MainMenuScene"},
        // A scene that never comes: the run stops once the time-out has passed.
        {"frames 1\nwait-scene LevelsScene 2\nexpect-scene ChaseScene_Level3\n", 1,
         file + ":2: wait-scene: scene \"LevelsScene\" did not come within 2 s of game time; the scene is "
                "\"ChaseScene_Level2\""},
        {"wait-widget YouWonText 1.5\n", 1,
         file + ":1: wait-widget: \"YouWonText\" was not shown within 1.5 s of game time; it is inactive in "
                "ChaseScene_Level2"},
        {"wait-widget NoSuchLabel 0.5\n", 1,
         file + ":1: wait-widget: \"NoSuchLabel\" was not shown within 0.5 s of game time; there is no object of "
                "that name in ChaseScene_Level2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const GameRun run = Play(c.script);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

TEST_F(Runner, ABrokenLevelOrBoardFileStopsTheRunNamingFileAndKey) {
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> start;  // where the run starts
        std::string message;
    };
    // 1e999 is beyond the largest double, about 1.8e308, and counts as out of range, while 1e38 is
    // a representable number that breaks the limit of 1 to 5. The 70,000 nested brackets have to
    // end in a message about the key instead of exhausting the stack. The last row has no start
    // options because the menu's board is read without a level being chosen.
    const std::vector<Case> cases = {
        {"levels/level7.json",
         R"({"chaserSpeed": 12, "escapers": 4})",
         {"--level", "7"},
         "level7.json: \"escapers\" must be 1 or 2 (found 4)"},
        {"levels/level7.json",
         R"({"chaserSpeed": 1e999, "escapers": 1})",
         {"--level", "7"},
         "level7.json: \"chaserSpeed\" is out of range (found 1e999)"},
        {"layouts/layout2.json",
         R"({"chaserStart": )" + std::string(70'000, '[') + std::string(70'000, ']') + "}",
         {"--level", "7"},
         "layout2.json: \"chaserStart[0][0]"},
        {"layouts/layout2.json",
         R"({"closenessDistance": 1e38, "escaperStart": [0, -2.5, 50], "secondEscaperStart": [20, -2.5, 50],)"
         R"( "chaserStart": [0, -2.5, 20]})",
         {"--level", "2"},
         "layout2.json: \"closenessDistance\" must be 1 to 5 (found 1e+38)"},
        {"layouts/menu_board.json",
         R"({"chaserSafeDistance": -1e999})",
         {},
         "menu_board.json: \"chaserSafeDistance\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each row gets its own copy of the resources, so the file broken by one row cannot decide
        // the outcome of the next.
        const TempFolder resources("runner-resources");
        // Without the recursive option this copies the files directly inside the folder and no
        // subfolders.
        std::filesystem::copy(testing::SOURCE_RESOURCES / "layouts", resources.Path() / "layouts");
        std::filesystem::copy(testing::SOURCE_RESOURCES / "levels", resources.Path() / "levels");
        // The broken text replaces the copied file, so it has to be written after the copying; a
        // copy onto an existing file would fail.
        resources.Write(c.file, c.text);
        std::vector<std::string> arguments = {"--headless", "--data-dir", data.Path().string(), "--resources",
                                              resources.Path().string()};
        arguments.insert(arguments.end(), c.start.begin(), c.start.end());
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        // The failure text is cut to 2000 characters because the output might repeat the bracket
        // file, which is over 140,000 characters long.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 2000);
    }
}

TEST_F(Runner, AChaseSceneOfAnotherLayoutIsRefusedAndLeavesTheSelectedLevelsMapsAsTheyAre) {
    const TempFolder resources("runner-resources");
    for (const char* folder : {"layouts", "levels"}) {
        // These folders come from the build's resources, where the map files copied below are
        // found too.
        std::filesystem::copy(testing::BUILD_RESOURCES / folder, resources.Path() / folder);
    }
    std::vector<std::string> maps;
    for (const char* name : {"best_move_map_level1.txt", "path_map_level1.txt"}) {
        std::filesystem::copy(testing::BUILD_RESOURCES / name, resources.Path() / name);
        // Keeps the contents from before the run, best move map first and path map second, for the
        // comparison at the end.
        maps.push_back(*ReadTextFile(resources.Path() / name));
    }
    // No level is given and the data folder is new, so the selected level is the default 1, whose
    // layout 1 does not fit the scene of layout 3.
    const GameRun run = RunGame({"--headless", "--data-dir", data.Path().string(), "--resources",
                                 resources.Path().string(), "--scene", "ChaseScene_Level3", "--time-limit", "5"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("ChaseScene_Level3 plays layout 3, but the stored selected level 1 plays layout 1"),
              std::string::npos)
        << run.output;
    // Comparing inside EXPECT_TRUE keeps both whole maps out of the output when they differ. A
    // file that has vanished compares unequal as well.
    EXPECT_TRUE(ReadTextFile(resources.Path() / "best_move_map_level1.txt") == maps[0]);
    EXPECT_TRUE(ReadTextFile(resources.Path() / "path_map_level1.txt") == maps[1]);
    // The refusal has to come before maps for layout 3 are written.
    EXPECT_FALSE(std::filesystem::exists(resources.Path() / "best_move_map_level3.txt"));
}

TEST_F(Runner, BadArgumentsAreRefused) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string folder = data.Path().string();
    // Overlong values are quoted by their first 60 characters and "...". The shell receives the
    // whole command as one argument, which Linux limits to 128 KiB with 4 KiB pages, so the
    // 100,000 digits cannot grow much. /dev/zero never ends, so that row finishes only if reading
    // stops at the size limit.
    const std::vector<Case> cases = {
        {{"--headless", "--data-dir", folder, "--level", "16"}, "--level must be a level 1 to 15 (got \"16\")"},
        {{"--headless", "--data-dir", folder, "--level", "2", "--scene", "ChaseScene_Level2"},
         "cannot be used together"},
        {{"--headless", "--data-dir", folder, "--connectivity-check", "sometimes"}, "must be random, always or never"},
        {{"--headless", "--data-dir", folder, "--frame-time", "0"},
         "--frame-time must be 0.0001 to 1 second (got \"0\")"},
        {{"--headless", "--data-dir", folder, "--frame-time", "1e-300"},
         "--frame-time must be 0.0001 to 1 second (got \"1e-300\")"},
        {{"--headless", "--data-dir", folder, "--frame-time", std::string(100'000, '9')},
         "--frame-time must be 0.0001 to 1 second (got \"" + std::string(60, '9') + "...\")"},
        {{"--headless", "--data-dir", folder, "--fly"}, "unknown option --fly"},
        {{"--headless", "--win-rates", "--level", "3"}, "--level cannot be used with --win-rates"},
        {{"--headless", "--seeds", "3"}, "--seeds belongs to --win-rates"},
        {{"--headless", "--report", "report.html"}, "--report belongs to --win-rates"},
        {{"--headless", "--data-dir", folder, "--script", "/nonexistent/script.txt"},
         "/nonexistent/script.txt: cannot be read"},
        {{"--headless", "--data-dir", folder, "--script", "/dev/zero"},
         "/dev/zero: is larger than 64 MiB, the most the game reads from one file"},
        {{"--headless", "--data-dir", folder, "--seed", " -5"}, "--seed must be a whole number from 0 (got \" -5\")"},
        {{"--headless", "--data-dir", folder, "--level", "+3"}, "--level must be a level 1 to 15 (got \"+3\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const GameRun run = RunGame(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(Runner, TheWinRateTablesReportShowsItsMatchesAndWhereTheEscapersGotAway) {
    const std::filesystem::path page = files.Path() / "report.html";
    const GameRun run =
        RunGame({"--headless", "--win-rates", "--seeds", "4", "--levels", "9", "--report", page.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch row;
    // Finds the table row of level 9 and captures the wins in its last column: a row ending in
    // "3/4 |" gives 3.
    ASSERT_TRUE(std::regex_search(run.output, row, std::regex(R"(\|\s+9 \|.*\|\s*(\d+)/4\s*\|)"))) << run.output;
    const int wins = std::stoi(row[1].str());
    // A missing report becomes empty text, so the checks below fail with a message instead of
    // reading an empty optional.
    const std::string html = ReadTextFile(page).value_or("");
    EXPECT_NE(html.find(std::to_string(wins) + " of 4 finished matches won"), std::string::npos);
    // Every loss is an escape the game reported at an exit.
    int escapes = 0;
    // The pattern contains a bracket followed by a quote, which would end a plain raw string; the
    // delimiter "re" prevents that.
    const std::regex count(R"re(class="escape-count" data-count="(\d+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), count); it != std::sregex_iterator(); ++it) {
        escapes += std::stoi((*it)[1].str());
    }
    // With 1 win in 4 matches the counts on the page must add up to 3.
    EXPECT_EQ(escapes, 4 - wins);
}

TEST_F(Runner, TheConnectivityCheckOptionIsNotSaved) {
    // The view-angle slider saves the settings in the middle of the run.
    const GameRun run = Play("frames 2\nslider ViewAngleSlider 1\nframes 2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const SettingsStore settings(data.Path() / "settings.json");
    // Shows that the settings really were saved during the run; without a save the next check
    // would prove nothing.
    EXPECT_EQ(settings.GetFloat(Constants::CAMERA_VIEW_ANGLE), 1.0f);
    // The second argument is the fallback, so this holds whether the key is absent or stored as
    // "random", and fails if "never" was saved.
    EXPECT_EQ(settings.GetString("connectivityCheck", "random"), "random");
}

}  // namespace
}  // namespace cornered
