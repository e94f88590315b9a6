// The functions the page calls (exported to JavaScript): the back gesture, the page being
// hidden (or turned upright) and its safe area. The link exports them by name
// (app/CMakeLists.txt); the test page adds the hooks its browser tests drive the game with
// (app/web_test_page_hooks.cpp).
#include "app/web_page_hooks.h"

namespace cornered {
namespace {

WebPageGame* shownGame = nullptr;

}  // namespace

void SetPageGame(WebPageGame* game) { shownGame = game; }

WebPageGame* PageGame() { return shownGame; }

}  // namespace cornered

using cornered::PageGame;

extern "C" {

void cornered_back() {
    if (PageGame() != nullptr) PageGame()->Back();
}

void cornered_set_page_hidden(int hidden) {
    if (PageGame() != nullptr) PageGame()->SetPageHidden(hidden != 0);
}

void cornered_set_safe_area(double left, double top, double right, double bottom) {
    if (PageGame() != nullptr) PageGame()->SetSafeArea(left, top, right, bottom);
}

}  // extern "C"
