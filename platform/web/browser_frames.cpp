#include "platform/web/browser_frames.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace cornered {
namespace {

std::function<bool(double)>& Frame() {
    static std::function<bool(double)> frame;
    return frame;
}

void OnBrowserFrame() {
    if (Frame()(emscripten_get_now() / 1000.0)) return;
    emscripten_cancel_main_loop();
}

}  // namespace

void RunBrowserFrames(std::function<bool(double nowSeconds)> frame) {
    Frame() = std::move(frame);
    // Called back by requestAnimationFrame; main has returned, so nothing waits for the loop.
    emscripten_set_main_loop(OnBrowserFrame, 0, false);
}

}  // namespace cornered
