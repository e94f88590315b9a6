// The functions the browser tests and the web benchmarks call on the test page (exported to
// JavaScript by name, app/CMakeLists.txt), beside the player's page's own
// (app/web_page_hooks.cpp). Texts handed back stay valid until the next call of the same
// function.
#include <string>
#include <utility>

#include "app/web_page_hooks.h"
#include "app/web_test_page.h"

namespace {

const char* Keep(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

}  // namespace

using cornered::PageGame;
using cornered::TestPage;

extern "C" {

const char* cornered_state_json() {
    static std::string text;
    return Keep(text, PageGame() != nullptr ? TestPage().StateJson(*PageGame()) : "null");
}

const char* cornered_widget_center_json(const char* name) {
    static std::string text;
    return Keep(text,
                PageGame() != nullptr && name != nullptr ? TestPage().WidgetCenterJson(*PageGame(), name) : "null");
}

void cornered_set_autopilot(int on) {
    if (PageGame() != nullptr) TestPage().SetAutopilot(*PageGame(), on != 0);
}

void cornered_run_script(const char* text) {
    if (PageGame() != nullptr && text != nullptr) TestPage().RunScript(*PageGame(), text);
}

const char* cornered_script_result_json() {
    static std::string text;
    return Keep(text, PageGame() != nullptr ? TestPage().ScriptResultJson() : "null");
}

}  // extern "C"
