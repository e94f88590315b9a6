// The page's frame loop: the browser calls `frame` once for each frame it shows, with the
// time in seconds, until `frame` answers false.
#pragma once

#include <functional>

namespace cornered {

void RunBrowserFrames(std::function<bool(double nowSeconds)> frame);

}  // namespace cornered
