// Loading the best-move map before the match: read from the layout's resource, or computed
// behind the loading bar (the distances in a frame, then as many chaser positions a frame as
// fit in the frame's budget, at least one) and then written out; the primary escaper starts the match and hands its
// maps to the other one.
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
        ComputeBestMovesForAFrame();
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

void EscaperScript::ComputeBestMovesForAFrame() {
    const auto count = static_cast<int32_t>(validPositions.size());
    if (curChaserPositionIndex >= count) {
        bestMoveMapLoaded = true;
        return;
    }
    // The engine's real time stands still within a frame; the budget and the log want the
    // work's own time. Each position's entries are the same however the positions are split
    // among frames.
    const auto start = std::chrono::steady_clock::now();
    auto elapsedText = [&start] {
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        return std::to_string(static_cast<long long>(elapsed.count() + 0.5)) + " ms";
    };
    // The distances take a frame of their own, and the path file is written in the next one:
    // on a phone each is a long step.
    if (!distanceMapComputed && distanceMap.empty()) {
        FillDistanceAndPathMaps();
        distanceMapComputed = true;
        pathMapFileDue = true;
        Log("Computed the distance and path maps in " + elapsedText());
        SetLoadingProgress(1.0f / static_cast<float>(count));
        return;
    }
    if (pathMapFileDue) {
        pathMapFileDue = false;
        SavePathMapToLocalFile();
    }
    const int32_t first = curChaserPositionIndex;
    do {
        UpdateBestMoveMapForChaserPosition(validPositions[static_cast<size_t>(curChaserPositionIndex)]);
        ++curChaserPositionIndex;
    } while (curChaserPositionIndex < count && std::chrono::steady_clock::now() - start < mapBuildFrameBudget);
    Log("Updated best move map for chaser positions " + std::to_string(first) + " to " +
        std::to_string(curChaserPositionIndex - 1) + " of " + std::to_string(count) + " in " + elapsedText());
    SetLoadingProgress(static_cast<float>(curChaserPositionIndex + 1) / static_cast<float>(count));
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
