// Loading the best-move map before the match: read from the layout's resource, or computed
// one chaser position per frame behind the loading bar and then written out; the primary
// escaper starts the match and hands its maps to the other one.
#include <chrono>
#include <string>

#include "board/match_controller.h"
#include "escaper/escaper_script.h"
#include "platform/log.h"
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
        const auto count = static_cast<int32_t>(validPositions.size());
        if (curChaserPositionIndex >= count) {
            bestMoveMapLoaded = true;
            return;
        }
        const Vec3 chaserPosition = validPositions[static_cast<size_t>(curChaserPositionIndex)];
        // The engine's real time stands still within a frame; the log wants the work's own time.
        const auto stepStart = std::chrono::steady_clock::now();
        ComputeDistanceMapOnce();
        UpdateBestMoveMapForChaserPosition(chaserPosition);
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart);
        Log("Updated best move map for chaser position index " + std::to_string(curChaserPositionIndex) + " in " +
            std::to_string(static_cast<long long>(elapsed.count() + 0.5)) + " ms");
        ++curChaserPositionIndex;
        SetLoadingProgress(static_cast<float>(curChaserPositionIndex + 1) / static_cast<float>(count));
        return;
    }
    if (resourceRequest->IsDone()) {
        LoadBestMoveMapFromLocalFile(*resourceRequest->Text());
        // A damaged map is computed from the next step on, as a missing one is.
        bestMoveMapLoaded = !bestMoveResourceDamaged;
    } else {
        SetLoadingProgress(resourceRequest->Progress());
    }
}

bool EscaperScript::IsBestMoveResourceMissing() const {
    return bestMoveResourceDamaged || (resourceRequest && resourceRequest->IsDone() && !resourceRequest->Text());
}

void EscaperScript::ComputeDistanceMapOnce() {
    if (distanceMapComputed || !distanceMap.empty()) return;
    UpdateDistanceMap();
    distanceMapComputed = true;
}

void EscaperScript::SetLoadingProgress(float progress) {
    if (loadingBar == nullptr) return;
    if (Slider* slider = loadingBar->GetComponent<Slider>()) slider->SetValue(progress);
}

void EscaperScript::UpdateNonPrimaryEscaperWithMoveAndPathMap() {
    if (!isPrimaryEscaper || otherEscaper == nullptr) return;
    EscaperScript* other = otherEscaper->GetComponent<EscaperScript>();
    if (other == nullptr) return;
    other->SetBestMoveMap(bestMoveMap);
    other->SetPathMap(pathMap);
}

}  // namespace cornered
