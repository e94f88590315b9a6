// cornered-node: the game's executable under node, where there is no window. Only the
// headless runs (--headless, --win-rates) play; app/main.cpp sends everything else here.
#include <cstdio>

#include "app/desktop_runner.h"

namespace cornered {

const char* const DESKTOP_USAGE =
    "usage: node cornered-node.js --headless ... (cornered-node.js --headless --help)\n"
    "\n"
    "cornered-node is the headless game under node; it has no window.\n";

int RunDesktop(int, const char* const*) {
    std::fputs("cornered: cornered-node has no window: add --headless\n", stderr);
    return 2;
}

}  // namespace cornered
