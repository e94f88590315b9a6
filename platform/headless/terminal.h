// Whether standard error is a terminal a person watches, natively and under node.
#pragma once

namespace cornered {

// True where redrawing a line in place (a progress bar) shows; false for a pipe, a file or a
// build log.
bool StandardErrorIsTerminal();

}  // namespace cornered
