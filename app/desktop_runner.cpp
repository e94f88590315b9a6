/*
 * Runs the game in a window in one of three ways: a script, a benchmark or ordinary play.
 * RunDesktop takes the window's own options out of the command line, lets the headless runner's
 * parser read the rest, checks that the two sets fit together and then picks the way. Scripts and
 * the benchmark run on a headless session whose after-frame callback draws through a
 * DesktopPresenter, so the presenter has to outlive the run. Ordinary play hands its services and
 * first scene to RunDesktopGame as callbacks instead.
 */
#include "app/desktop_runner.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_driver.h"
#include "app/game_services.h"
#include "app/game_session.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/load_failure_fallback.h"
#include "app/runner_options.h"
#include "board/constants.h"
#include "board/match_controller.h"
#include "board/stored_progress.h"
#include "match/match_config.h"
#include "platform/data_folder.h"
#include "platform/desktop/desktop_game.h"
#include "platform/desktop/desktop_presenter.h"
#include "platform/engine.h"
#include "platform/message_text.h"
#include "platform/number_text.h"
#include "platform/scene.h"
#include "platform/thread_task_runner.h"
#include "scenes/chase_scene_builder.h"

namespace cornered {

// A const at namespace scope is private to its file by default; the extern declaration in the
// included header is what makes this one visible to others.
const char* const DESKTOP_USAGE =
    "usage: cornered [--data-dir DIR] [--seed N] [--level N | --scene NAME] [--resources DIR]\n"
    "                [--window WxH] [--fullscreen]\n"
    "       cornered --script FILE [--autopilot] [--frame-time S] [--connectivity-check MODE] ...\n"
    "       cornered --bench-frames N --level L [--window WxH]\n"
    "       cornered --startup-time\n"
    "\n"
    "Plays the game in a window (F11 switches fullscreen). Arrow keys steer, Escape is the back\n"
    "key, the mouse is a finger (click to tap, drag to swipe), the wheel scrolls.\n"
    "\n"
    "  --window WxH         the window's size (default 1280x720)\n"
    "  --fullscreen         start in fullscreen\n"
    "  --script FILE        plays the script in the window on the virtual clock, as --headless\n"
    "                       does; `shot FILE` saves a PNG of the frame\n"
    "  --bench-frames N     plays level L with the autopilot (in memory, no connectivity check)\n"
    "                       and draws N frames of the chase in play as fast as it can, then prints\n"
    "                       the median and 95th-percentile frame times and the draw calls per frame\n"
    "  --startup-time       prints the time from start to the first drawn main-menu frame, and quits\n"
    "\n"
    "The other options are those of --headless (cornered --headless --help).\n";

namespace {

constexpr const char* WINDOW_TITLE = "Cornered";

// The options SplitArguments keeps for itself. A set `benchFrames` is also what selects the
// benchmark.
struct DesktopArguments {
    WindowOptions window;
    std::optional<int> benchFrames;
    bool startupTime = false;
};

// Splits at the first lowercase x: "1280x720" gives 1280 and 720, while "1280X720" is refused. The
// limits are inclusive, 160x120 up to 16384x16384. `window` is written only after all checks, so a
// refused text leaves the size as it was.
bool ParseSize(std::string_view text, WindowOptions& window) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = ParseWholeNumber<int>(text.substr(0, x));
    const auto h = ParseWholeNumber<int>(text.substr(x + 1));
    if (!w || !h || *w < 160 || *h < 120 || *w > 16384 || *h > 16384) return false;
    window.width = *w;
    window.height = *h;
    return true;
}

// Takes the window's own options out; the rest are the runner's.
std::string SplitArguments(int argc, const char* const* argv, DesktopArguments& desktop,
                           std::vector<const char*>& rest) {
    // The rest is laid out as a headless command line, since ParseRunnerOptions reads it:
    // `cornered --level 3 --fullscreen` becomes `cornered --headless --level 3`. The entries point
    // into argv and are not copies.
    rest = {argv[0], "--headless"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--fullscreen") {
            desktop.window.fullscreen = true;
        } else if (argument == "--startup-time") {
            desktop.startupTime = true;
        } else if (argument == "--window" || argument == "--bench-frames") {
            if (i + 1 >= argc) return std::string(argument) + " needs a value";
            const std::string_view value = argv[++i];
            if (argument == "--window") {
                if (!ParseSize(value, desktop.window))
                    return "--window must be WIDTHxHEIGHT, e.g. 1280x720 (got \"" + std::string(value) + "\")";
            } else {
                const auto frames = ParseWholeNumber<int>(value);
                if (!frames || *frames < 1 || *frames > 1'000'000) {
                    return "--bench-frames must be 1 to 1000000 (got \"" + ShortForMessage(value) + "\")";
                }
                desktop.benchFrames = *frames;
            }
        } else {
            // Unknown options pass through here as well; judging them is left to
            // ParseRunnerOptions.
            rest.push_back(argv[i]);
        }
    }
    return "";
}

// The options that only make sense with a script or the benchmark.
std::string CheckCombination(const DesktopArguments& desktop, const RunnerOptions& options) {
    if (options.winRates) return "--win-rates is a headless tool: add --headless";
    const bool scripted = options.script.has_value();
    const bool bench = desktop.benchFrames.has_value();
    if (scripted && bench) return "--script and --bench-frames cannot be used together";
    // RunBenchmark dereferences `options.level` without a check of its own and relies on this
    // line.
    if (bench && !options.level) return "--bench-frames needs --level L";
    if (!scripted && !bench) {
        if (options.autopilot) return "--autopilot plays scripted runs: add --script FILE";
        if (options.timeLimit) return "--time-limit applies to headless runs";
        if (options.connectivityCheck) {
            return "--connectivity-check applies to scripted runs; the game itself reads the setting \"" +
                   std::string(MatchConfig::CONNECTIVITY_CHECK_KEY) + "\"";
        }
    }
    return "";
}

// Answers null when no window could be opened, with the reason already printed; callers only have
// to return status 1.
std::unique_ptr<DesktopPresenter> OpenWindow(const WindowOptions& window, const std::filesystem::path& resources) {
    std::string error;
    auto presenter = DesktopPresenter::Open(window, resources, error);
    if (!presenter) std::fprintf(stderr, "cornered: cannot open the game's window: %s\n", error.c_str());
    return presenter;
}

int RunScriptInWindow(const DesktopArguments& desktop, const RunnerOptions& options) {
    auto presenter = OpenWindow(desktop.window, ResolveResourceFolder(options.resources));
    if (!presenter) return 1;
    RunnerWindow window;
    // The size comes from the opened window's framebuffer, not from the requested size, so the
    // script's screen has the dimensions that are really drawn.
    window.width = presenter->Window().FramebufferWidth();
    window.height = presenter->Window().FramebufferHeight();
    window.afterFrame = ShowFrames(*presenter);
    // A std::function must be copyable, which a lambda owning the unique_ptr would not be. The
    // plain pointer stays valid because `presenter` lives until RunHeadless has returned.
    DesktopPresenter* shown = presenter.get();
    window.takeShot = [shown](Engine& engine, const std::string& file) { return shown->SaveShot(engine, file); };
    return RunHeadless(options, &window);
}

int RunBenchmark(const DesktopArguments& desktop, const RunnerOptions& options) {
    // With vsync on, the display's refresh rate would hold back the frames and the times would not
    // show the game's own cost.
    WindowOptions unsynced = desktop.window;
    unsynced.vsync = false;
    const std::filesystem::path resources = ResolveResourceFolder(options.resources);
    auto presenter = OpenWindow(unsynced, resources);
    if (!presenter) return 1;

    FrameStatistics statistics;
    // Stays false while the level loads, so those frames are drawn but not counted.
    bool measuring = false;
    auto last = std::chrono::steady_clock::now();
    const std::function<void(Engine&, double)> show = ShowFrames(*presenter);
    DesktopPresenter* shown = presenter.get();
    GameSessionOptions sessionOptions;
    sessionOptions.resourceFolder = resources;
    sessionOptions.seed = options.seed.value_or(1);
    sessionOptions.frameTime = options.frameTime;
    // Captures locals by reference; they are declared before the session and so outlive it. A
    // sample runs from the end of one drawn frame to the end of the next, game step included: ends
    // at 100 ms and 104 ms record 4 ms.
    sessionOptions.afterFrame = [&](Engine& engine, double seconds) {
        show(engine, seconds);
        const auto now = std::chrono::steady_clock::now();
        if (measuring) {
            statistics.Record(std::chrono::duration<double, std::milli>(now - last).count(),
                              shown->GetRenderer().DrawCallsLastFrame());
        }
        // Updated even when not measuring; otherwise the first sample would contain the whole
        // loading time.
        last = now;
    };
    const std::unique_ptr<HeadlessSession> game = MakeGameSession(sessionOptions);
    HeadlessSession& session = *game;
    Engine& engine = session.GetEngine();
    engine.SetScreenSize(presenter->Window().FramebufferWidth(), presenter->Window().FramebufferHeight());
    // An in-memory store: the run leaves no trace, and the gate never holds the level.
    engine.Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, ConnectivityCheckText(ConnectivityCheck::Never));
    StoredProgress::SelectLevel(engine.Settings(), *options.level);
    GameDriver driver(session);
    // The driver has to exist before this call, because the handler stores a load failure in it.
    SetUpGame(engine, resources, driver.StopOnLoadFailure(), ChaseSceneName(*options.level));
    driver.SetAutopilot(true);
    constexpr double LOADING_LIMIT = 60.0;
    // The limit counts game time, not wall time. A failed load or a quit also ends the wait and
    // leads here.
    if (!driver.RunUntil([&] { return MatchStatusIn(engine.CurrentScene()) == GAME_IN_PLAY; }, LOADING_LIMIT)) {
        std::fprintf(stderr, "cornered: level %d was not in play within %.0f s of game time\n", *options.level,
                     LOADING_LIMIT);
        return 1;
    }
    measuring = true;
    const size_t wanted = static_cast<size_t>(*desktop.benchFrames);
    // The huge limit is no practical bound: the run ends once `wanted` samples are recorded, or
    // earlier if the driver stops.
    driver.RunUntil([&] { return statistics.Count() >= wanted; }, 1e9);
    std::printf("level %d: %s\n", *options.level,
                statistics.Summary(engine.ScreenWidth(), engine.ScreenHeight()).c_str());
    return 0;
}

int RunGame(const DesktopArguments& desktop, const RunnerOptions& options,
            std::chrono::steady_clock::time_point startedAt) {
    DesktopOptions game;
    game.resourceFolder = ResolveResourceFolder(options.resources);
    game.seed = options.seed;
    game.window = desktop.window;
    game.packageIdentifier = Constants::PACKAGE_IDENTIFIER;
    game.quitAfterFirstFrame = desktop.startupTime;
    game.startedAt = startedAt;
    const std::filesystem::path resources = game.resourceFolder;
    // Called by RunDesktopGame, which supplies the poster that the services need to reach the main
    // thread.
    const auto makeServices = [&](MainThreadPoster post) {
        return MakeEngineServices(ResolveDataFolder(options.dataDir, GAME_DATA_FOLDER), resources,
                                  std::make_unique<ThreadTaskRunner>(), std::move(post));
    };
    // The load-failure handler gets this flag by reference, so it is declared outside the callback
    // and read only after the game has ended. When set, it overrides the game's own status with 2.
    bool noPlayableScene = false;
    const int status = RunDesktopGame(game, makeServices, [&](Engine& engine) {
        std::string firstScene = options.scene.value_or(Constants::MAIN_MENU_SCENE);
        // A level takes precedence over a scene name, and it is stored before SetUpGame is given
        // its chase scene.
        if (options.level) {
            StoredProgress::SelectLevel(engine.Settings(), *options.level);
            firstScene = ChaseSceneName(*options.level);
        }
        SetUpGame(engine, resources, ReturnToMainMenuOnLoadFailure(engine, noPlayableScene), firstScene);
    });
    return noPlayableScene ? 2 : status;
}

}  // namespace

int RunDesktop(int argc, const char* const* argv) {
    // Taken before anything else, so that --startup-time includes reading the arguments and
    // opening the window.
    const auto startedAt = std::chrono::steady_clock::now();
    DesktopArguments desktop;
    desktop.window.title = WINDOW_TITLE;
    std::vector<const char*> rest;
    std::string problem = SplitArguments(argc, argv, desktop, rest);
    RunnerOptions options;
    // Each stage runs only if the one before found no problem, so the first mistake is the one
    // reported.
    if (problem.empty()) problem = ParseRunnerOptions(static_cast<int>(rest.size()), rest.data(), options);
    if (problem.empty()) problem = CheckCombination(desktop, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "cornered: %s\n(see cornered --help)\n", problem.c_str());
        return 2;
    }
    if (options.script) return RunScriptInWindow(desktop, options);
    if (desktop.benchFrames) return RunBenchmark(desktop, options);
    return RunGame(desktop, options, startedAt);
}

}  // namespace cornered
