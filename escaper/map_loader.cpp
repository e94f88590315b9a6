// Loading the best-move map before the match: read from the layout's resource, or computed
// behind the loading bar (the distances and paths, then the path file's text, then the chaser
// positions, each step spread over as many frames as the frame's budget asks, at least a piece
// a frame) and then written out; the primary escaper starts the match and shares its maps with
// the other one.
#include "board/match_controller.h"
#include "escaper/escaper_script.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets/widgets.h"

namespace cornered {

void EscaperScript::LoadMoveMap() {
    if (!isPrimaryEscaper) return;
    if (bestMoveMapLoaded) {
        if (IsBestMoveResourceMissing()) SaveBestMoveMapToLocalFile();
        gameManager->StartGame();
        if (loadingBar != nullptr) loadingBar->SetActive(false);
        return;
    }
    if (!resourceRequest || IsBestMoveResourceMissing()) {
        ComputeBestMovesForAFrame();
        return;
    }
    if (resourceRequest->IsDone()) {
        LoadBestMoveMapFromLocalFile(*resourceRequest->Text(), resourceRequest->Check());
        // A damaged map is computed from the next step on, as a missing one is.
        bestMoveMapLoaded = !bestMoveResourceDamaged;
    } else {
        SetLoadingProgress(resourceRequest->Progress());
    }
}

void EscaperScript::ComputeBestMovesForAFrame() {
    const Clock& clock = GetEngine().GetClock();
    mapBuildBudget.BeginFrame(clock);
    const BoardMaps::BuildStep step = maps->BuildForAFrame(mapBuildBudget, GetEngine().Resources(), MapFiles());
    mapBuildBudget.EndFrame(clock);
    if (step.progress) SetLoadingProgress(*step.progress);
    if (step.complete) bestMoveMapLoaded = true;
}

bool EscaperScript::IsBestMoveResourceMissing() const {
    return bestMoveResourceDamaged || (resourceRequest && resourceRequest->IsDone() && !resourceRequest->Text());
}

void EscaperScript::SetLoadingProgress(float progress) {
    if (loadingBar == nullptr) return;
    if (Slider* slider = loadingBar->GetComponent<Slider>()) slider->SetValue(progress);
}

void EscaperScript::UpdateNonPrimaryEscaperWithMoveAndPathMap() {
    if (!isPrimaryEscaper || otherEscaper == nullptr) return;
    EscaperScript* other = otherEscaper->GetComponent<EscaperScript>();
    if (other == nullptr) return;
    other->maps = maps;
    other->bestMoveMapLoaded = true;
}

}  // namespace cornered
