// The desktop game: a window, the engine on the services the game hands it, and the frame
// loop — input, one engine frame, sound, drawing, a swap on vsync — until the player closes
// the window or the game quits. Also the showing of frames someone else runs (a script) and
// the frame benchmark's
// figures.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/engine.h"

namespace cornered {

class DesktopPresenter;

struct DesktopOptions {
    std::filesystem::path resourceFolder;
    std::optional<uint64_t> seed;
    WindowOptions window;
    // The app's identity as the system reports it (the store page names it).
    std::string packageIdentifier;
    // Start-up measurement: print the time from `startedAt` to the first drawn frame and quit.
    bool quitAfterFirstFrame = false;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Makes every service but the system, which the window's loop supplies; `post` hands work
// (an HTTP completion) to the main thread between frames. Runs once the window is open.
using ServicesFactory = std::function<EngineServices(MainThreadPoster post)>;
// Registers the scenes and loads the first one; runs once the engine exists.
using GameSetUp = std::function<void(Engine&)>;

// Runs the game in a window. Returns the process exit status: 0 after a clean quit, 1 when
// no window or GL context could be had (with one clear message).
int RunDesktopGame(const DesktopOptions& options, const ServicesFactory& makeServices, const GameSetUp& setUp);

// Frame times and draw calls of a run, summed up as the frame benchmark prints them.
class FrameStatistics {
public:
    void Record(double milliseconds, int drawCalls);
    size_t Count() const { return times.size(); }
    // "frames N at WxH: median .. ms, p95 .. ms, draw calls per frame .. (max ..)".
    std::string Summary(int width, int height) const;

private:
    std::vector<double> times;
    std::vector<int> drawCalls;
};

// The per-frame step that shows the frames of an engine run by someone else (a scripted
// session) through `presenter`: the window's events are handled, its input left unread.
std::function<void(Engine&, double)> ShowFrames(DesktopPresenter& presenter);

}  // namespace cornered
