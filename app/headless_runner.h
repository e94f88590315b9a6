// The headless game: `cornered --headless ...` (app/runner_options.h). Starts a chase scene,
// plays the script or lets the game run, and prints the name of the final scene.
#pragma once

#include <functional>
#include <string>

namespace cornered {

class Engine;
struct RunnerOptions;

// A window that shows a scripted run (the desktop game's --script): the session's screen is
// its drawable size, each frame is shown after it runs, and `shot FILE` saves a picture.
struct RunnerWindow {
    int width = 0;
    int height = 0;
    std::function<void(Engine&, double frameSeconds)> afterFrame;
    std::function<bool(Engine&, const std::string& file)> takeShot;
};

// The process exit status: 0 done, 1 a failed expectation, 2 bad input.
int RunHeadless(const RunnerOptions& options, const RunnerWindow* window = nullptr);

}  // namespace cornered
