// The desktop game: a window, the engine with the real services (settings file and
// analytics log in the data folder, HTTP on libcurl), and the frame loop — input, one engine
// frame, sound, drawing, a swap on vsync — until the player closes the window or the game
// quits. Also the frame benchmark and the window for scripted runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/desktop_window.h"
#include "platform/headless/headless_session.h"

namespace cornered {

class DesktopPresenter;
class Engine;

struct DesktopOptions {
    std::filesystem::path resourceFolder;
    std::optional<std::filesystem::path> dataFolder;  // else the usual data folder
    std::string analyticsCollectorUrl;
    std::optional<uint64_t> seed;
    WindowOptions window;
    // Start-up measurement: print the time from `startedAt` to the first drawn frame and quit.
    bool quitAfterFirstFrame = false;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Registers the scenes and loads the first one; runs once the engine exists.
using GameSetUp = std::function<void(Engine&)>;

// Runs the game in a window. Returns the process exit status: 0 after a clean quit, 1 when
// no window or GL context could be had (with one clear message).
int RunDesktopGame(const DesktopOptions& options, const GameSetUp& setUp);

struct BenchmarkOptions {
    int frames = 600;
    double frameTime = 1.0 / 60.0;  // the game's clock; drawing runs as fast as it can
    // Frames are measured once this holds (the match in play); at most `warmUpLimit`
    // seconds of game time are waited for it.
    std::function<bool(Engine&)> ready;
    double warmUpLimit = 30.0;
    // Runs before each frame (the autopilot that keeps the chase going).
    std::function<void(Engine&)> beforeFrame;
};

// Draws frames of the scene `setUp` loads without vsync and prints the median and
// 95th-percentile frame times and the draw calls per frame. Exit status as RunDesktopGame,
// 1 also when the scene never became ready.
int RunDesktopBenchmark(const DesktopOptions& options, const BenchmarkOptions& bench, const GameSetUp& setUp);

// Scripted runs in a window: the session's frames are drawn and shown by `presenter`, at its
// window's size. `shot FILE` is presenter.SaveShot(session.GetEngine(), FILE).
std::unique_ptr<DesktopPresenter> OpenScriptWindow(const WindowOptions& window, const std::filesystem::path& resourceFolder,
                                                   HeadlessOptions& session, std::string& error);

}  // namespace cornered
