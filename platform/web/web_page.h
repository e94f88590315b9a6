// The game's calls into the page around it (window.corneredPage). A page without one of
// these functions, or without corneredPage at all, simply misses the call.
#pragma once

#include <string>

namespace cornered {

// The first frame is drawn: the loading bar goes.
void PageFirstFrame();
// Start-up progress before the first frame, 0 to 1.
void PageProgress(double fraction);
// Quit's Yes: the page shows its goodbye (a tab cannot close itself).
void PageQuit();
// Opens an address (a store or web page).
void PageOpenUri(const std::string& uri);
// No WebGL2 context could be made.
void PageNoWebGl2();

}  // namespace cornered
