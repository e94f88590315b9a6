// The functions the page calls (exported to JavaScript): the back gesture, the page being
// hidden (or turned upright), its safe area, and the hooks its browser tests drive the game
// with. Texts handed back stay valid until the next call of the same function. The link
// exports them by name (app/CMakeLists.txt).
#include "app/web_page_hooks.h"

#include <string>

namespace cornered {
namespace {

WebPageGame* shownGame = nullptr;

const char* Keep(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

}  // namespace

void SetPageGame(WebPageGame* game) { shownGame = game; }

}  // namespace cornered

using cornered::shownGame;

extern "C" {

void cornered_back() {
    if (shownGame != nullptr) shownGame->Back();
}

void cornered_set_page_hidden(int hidden) {
    if (shownGame != nullptr) shownGame->SetPageHidden(hidden != 0);
}

void cornered_set_safe_area(double left, double top, double right, double bottom) {
    if (shownGame != nullptr) shownGame->SetSafeArea(left, top, right, bottom);
}

const char* cornered_state_json() {
    static std::string text;
    return cornered::Keep(text, shownGame != nullptr ? shownGame->StateJson() : "null");
}

const char* cornered_widget_center_json(const char* name) {
    static std::string text;
    return cornered::Keep(text, shownGame != nullptr && name != nullptr ? shownGame->WidgetCenterJson(name) : "null");
}

void cornered_set_autopilot(int on) {
    if (shownGame != nullptr) shownGame->SetAutopilot(on != 0);
}

void cornered_run_script(const char* text) {
    if (shownGame != nullptr && text != nullptr) shownGame->RunScript(text);
}

const char* cornered_script_result_json() {
    static std::string text;
    return cornered::Keep(text, shownGame != nullptr ? shownGame->ScriptResultJson() : "null");
}

}  // extern "C"
