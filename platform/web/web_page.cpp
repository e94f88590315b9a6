#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>

namespace cornered {
namespace {

// Calls corneredPage[name](argument) when the page has that function; a throwing page
// function is logged, never passed on into the game.
// clang-format off
EM_JS(void, CallPage, (const char* name, const char* argument, double number, int kind), {
    const page = typeof window !== 'undefined' ? window.corneredPage : undefined;
    const method = UTF8ToString(name);
    if (!page || typeof page[method] !== 'function') return;
    try {
        if (kind === 1) page[method](UTF8ToString(argument));
        else if (kind === 2) page[method](number);
        else page[method]();
    } catch (error) {
        console.warn('corneredPage.' + method + ' failed:', error);
    }
});
// clang-format on

constexpr int NO_ARGUMENT = 0;
constexpr int TEXT_ARGUMENT = 1;
constexpr int NUMBER_ARGUMENT = 2;

}  // namespace

void PageFirstFrame() { CallPage("firstFrame", "", 0.0, NO_ARGUMENT); }
void PageProgress(double fraction) { CallPage("progress", "", fraction, NUMBER_ARGUMENT); }
void PageQuit() { CallPage("quit", "", 0.0, NO_ARGUMENT); }
void PageOpenUri(const std::string& uri) { CallPage("openUri", uri.c_str(), 0.0, TEXT_ARGUMENT); }
void PageNoWebGl2() { CallPage("noWebGl2", "", 0.0, NO_ARGUMENT); }

}  // namespace cornered
