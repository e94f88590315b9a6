// The headless game: `cornered --headless ...` (app/runner_options.h). Starts a chase scene,
// plays the script or lets the game run, and prints the name of the final scene.
#pragma once

namespace cornered {

struct RunnerOptions;

// The process exit status: 0 done, 1 a failed expectation, 2 bad input.
int RunHeadless(const RunnerOptions& options);

}  // namespace cornered
