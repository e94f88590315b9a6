// The game in a window: `cornered` without --headless (see DESKTOP_USAGE). Plays the game,
// plays a script in the window (with `shot FILE` pictures), measures frames, or measures the
// start-up time.
#pragma once

namespace cornered {

extern const char* const DESKTOP_USAGE;

// The process exit status: 0 done, 1 no window could be had (or a failed expectation of a
// script), 2 bad arguments.
int RunDesktop(int argc, const char* const* argv);

}  // namespace cornered
