// What both builds of the page do from their main: read the address's options, read the data
// folder from IndexedDB, then start the game and run it a browser frame at a time.
#pragma once

#include "app/runner_options.h"
#include "app/web_page_game.h"

namespace cornered {

// The page passes its address's options as arguments (--seed N, --level N,
// --connectivity-check MODE, and on the test page --autopilot), read as the runner reads its
// own. Arguments that do not parse are logged and none of them counts.
RunnerOptions ReadPageArguments(int argc, char** argv);

// The player's page's options of those.
WebPageOptions PageOptionsOf(const RunnerOptions& address);

// Returns at once; the game starts once the data folder is read.
void StartPage(const WebPageOptions& options);

}  // namespace cornered
