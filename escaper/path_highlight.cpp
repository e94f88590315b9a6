// The escaper's planned path shown on the floor with pooled segments, and the path handed
// to the chaser for the controls tutorial.
#include <algorithm>

#include "board/constants.h"
#include "board/match_controller.h"
#include "escaper/chaser_link.h"
#include "escaper/escaper_script.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace cornered {
// Looks up the positions from the chaser to the escaper and puts one pool slot on each position
// between them. Slots are cloned on first need and later only moved and switched on or off.
// Highlighting and tutorial each do their own lookup, and both change nothing when GetPath gives
// no path.
void EscaperScript::HighlightPath() {
    if (GetEngine().Settings().GetInt(Constants::PATH_HIGHLIGHTING, 1) == 0) {
        ClearHighlightedPath();
        return;
    }
    if (maps->Paths()->empty() || !bestMoveMapLoaded || chaser == nullptr) return;
    const std::optional<std::vector<Vec3>> path = GetPath(chaser->Position(), Owner().Position());
    if (!path) return;
    // The count is unsigned: without the test for two, a path of one position would wrap to a huge
    // number and the loop would read past its end.
    const size_t count = path->size();
    // The two ends (the chaser's and the escaper's positions) get no segment.
    const size_t shown = std::min(count >= 2 ? count - 2 : 0, PATH_HIGHLIGHT_SLOT_COUNT);
    for (size_t i = 0; i < shown; ++i) {
        // A reference to the pointer, so that a clone made below stays in the pool.
        SceneObject*& slot = pathHighlightSegments[i];
        if (slot == nullptr) {
            if (pathHighlightSegment == nullptr) return;
            slot = &GetScene().Clone(*pathHighlightSegment);
        }
        // With six positions, slots 0 to 3 take positions 1 to 4.
        const Vec3& position = (*path)[i + 1];
        slot->SetPosition({position.x, Constants::PATH_SEGMENT_Y, position.z});
        slot->SetActive(true);
    }
    // Switches off what a longer earlier path left on.
    for (size_t i = shown; i < PATH_HIGHLIGHT_SLOT_COUNT; ++i) {
        if (pathHighlightSegments[i] != nullptr) pathHighlightSegments[i]->SetActive(false);
    }
}

void EscaperScript::ClearHighlightedPath() {
    for (SceneObject* slot : pathHighlightSegments) {
        if (slot != nullptr) slot->SetActive(false);
    }
}

void EscaperScript::UpdatePathOnChaserForNavControlsEducation() {
    if (!gameManager->IsNavigationControlsEducationMode() || maps->Paths()->empty() || chaser == nullptr) return;
    const std::optional<std::vector<Vec3>> path = GetPath(chaser->Position(), Owner().Position());
    if (!path) return;
    if (ChaserLink* chaserScript = chaser->GetComponent<ChaserLink>())
        chaserScript->SetPathForNavControlsEducation(*path);
}

}  // namespace cornered
