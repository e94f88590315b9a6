#include "platform/headless/terminal.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace cornered {

#ifdef __EMSCRIPTEN__

namespace {
// Emscripten's standard streams call themselves terminals wherever node's point: ask node.
// clang-format off
EM_JS(int, NodeStandardErrorIsTerminal, (), { return process.stderr.isTTY ? 1 : 0; });
// clang-format on
}  // namespace

bool StandardErrorIsTerminal() { return NodeStandardErrorIsTerminal() == 1; }

#else

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

#endif

}  // namespace cornered
