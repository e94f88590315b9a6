/*
 * Looks up the characters' scripts afresh at each call and keeps nothing between calls.
 */
#include "match/match_widgets.h"

#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "platform/scene_object.h"

namespace cornered {

ChaserScript* FindChaserScript(const MatchWidgets& widgets) {
    return widgets.chaser != nullptr ? widgets.chaser->GetComponent<ChaserScript>() : nullptr;
}

std::vector<EscaperScript*> FindEscaperScripts(const MatchWidgets& widgets) {
    std::vector<EscaperScript*> scripts;
    for (SceneObject* escaper : widgets.escapers) {
        // Null entries and objects without the script are left out, so positions in the result
        // need not match those in widgets.escapers.
        if (escaper == nullptr) continue;
        if (auto* script = escaper->GetComponent<EscaperScript>()) scripts.push_back(script);
    }
    return scripts;
}

}  // namespace cornered
