// Loading the best-move map before the match: read from the layout's resource, or computed
// behind the loading bar (the distances and paths, then the path file's text, then the chaser
// positions, each step spread over as many frames as the frame's budget asks, at least a piece
// a frame) and then written out; the primary escaper starts the match and hands its maps to
// the other one.
#include <chrono>
#include <memory>
#include <string>

#include "board/match_controller.h"
#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"
#include "escaper/map_build_budget.h"
#include "escaper/map_check_file.h"
#include "platform/engine.h"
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
        LoadBestMoveMapFromLocalFile(*resourceRequest->Text(), resourceRequest->Check());
        // A damaged map is computed from the next step on, as a missing one is.
        bestMoveMapLoaded = !bestMoveResourceDamaged;
    } else {
        SetLoadingProgress(resourceRequest->Progress());
    }
}

namespace {

// The engine's real time stands still within a frame; the budget and the log want the work's
// own time.
std::string ElapsedText(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    return std::to_string(static_cast<long long>(elapsed.count() + 0.5)) + " ms";
}

std::string PieceRange(size_t first, size_t last, size_t count) {
    return std::to_string(first) + " to " + std::to_string(last) + " of " + std::to_string(count);
}

}  // namespace

std::chrono::steady_clock::duration EscaperScript::ThisFrameMapBuildBudget() const {
    if (fixedMapBuildFrameBudget) return *fixedMapBuildFrameBudget;
    const Clock& clock = GetEngine().GetClock();
    // Without map work in the frame before, its length says nothing of a loading frame's.
    if (lastMapBuildFrame != clock.FrameCount() - 1) return MapBuildBudget::Least(MAP_BUILD_FRAME_BUDGET);
    const auto lastFrame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<float>(clock.FrameTime()));
    return MapBuildBudget::ForFrame(lastFrame, lastMapBuildWork, MAP_BUILD_FRAME_BUDGET);
}

void EscaperScript::ComputeBestMovesForAFrame() {
    const auto start = std::chrono::steady_clock::now();
    mapBuildFrameBudget = ThisFrameMapBuildBudget();
    ComputeBestMovesStep(start);
    lastMapBuildWork = std::chrono::steady_clock::now() - start;
    lastMapBuildFrame = GetEngine().GetClock().FrameCount();
}

void EscaperScript::ComputeBestMovesStep(const std::chrono::steady_clock::time_point start) {
    const auto count = static_cast<int32_t>(validPositions.size());
    if (curChaserPositionIndex >= count) {
        bestMoveMapLoaded = true;
        return;
    }
    // On a phone the distances and the path file's text are long steps: each is spread over
    // frames of its own. Each position's entries are the same however the work is split
    // among frames.
    if (!distanceMapComputed && (distanceMap.empty() || distanceFillUnderway)) {
        distanceFillUnderway = !FillDistanceAndPathMapsForAFrame(start);
        if (distanceFillUnderway) return;
        distanceMapComputed = true;
        pathMapFileDue = true;
        SetLoadingProgress(1.0f / static_cast<float>(count));
        return;
    }
    if (pathMapFileDue) {
        pathMapFileDue = !SavePathMapToLocalFileForAFrame(start);
        return;
    }
    // One line per chaser position, however many a frame takes.
    do {
        const auto positionStart = std::chrono::steady_clock::now();
        UpdateBestMoveMapForChaserPosition(validPositions[static_cast<size_t>(curChaserPositionIndex)]);
        Log("Updated best move map for chaser position index " + std::to_string(curChaserPositionIndex) + " in " +
            ElapsedText(positionStart));
        ++curChaserPositionIndex;
    } while (curChaserPositionIndex < count && std::chrono::steady_clock::now() - start < mapBuildFrameBudget);
    SetLoadingProgress(static_cast<float>(curChaserPositionIndex + 1) / static_cast<float>(count));
}

bool EscaperScript::FillDistanceAndPathMapsForAFrame(const std::chrono::steady_clock::time_point start) {
    FastMaps* fast = FastDistanceBoard();
    if (fast == nullptr) {
        UpdateDistanceMapPerPair();
        Log("Computed the distance and path maps in " + ElapsedText(start));
        return true;
    }
    const size_t first = fast->FillPiecesDone();
    const size_t pieces = fast->FillPieces();
    do {
        fast->FillDistanceAndPathMapsPiece(distanceMap, *pathMap);
    } while (!fast->IsFillComplete() && std::chrono::steady_clock::now() - start < mapBuildFrameBudget);
    const size_t done = fast->IsFillComplete() ? pieces : fast->FillPiecesDone();
    Log("Computed the distance and path maps, pieces " + PieceRange(first + 1, done, pieces) + " in " +
        ElapsedText(start));
    const auto positions = static_cast<float>(validPositions.size());
    SetLoadingProgress(static_cast<float>(done) / static_cast<float>(pieces) / positions);
    return fast->IsFillComplete();
}

bool EscaperScript::SavePathMapToLocalFileForAFrame(const std::chrono::steady_clock::time_point start) {
    const std::string name = PathMapResourceName();
    if (!pathMap) pathMap = std::make_shared<PathMap>();
    if (!pathMapText) pathMapText = std::make_shared<PathMapTextWriter>(*pathMap, name, GridStep());
    // Writing a file of megabytes is a long step of its own.
    if (pathMapText->IsComplete()) {
        // A failed write is logged by the loader; the match starts all the same.
        const std::string text = pathMapText->Finish();
        // The check was taken with the pieces: a text of megabytes is not read again here.
        WritePathMapResource(text, {pathMapText->Entries(), pathMapText->TextCrc32(), MapBoardStamp()});
        pathMapText.reset();
        Log("Wrote the path map file in " + ElapsedText(start));
        return true;
    }
    const size_t first = pathMapText->PiecesDone();
    do {
        pathMapText->WritePiece();
    } while (!pathMapText->IsComplete() && std::chrono::steady_clock::now() - start < mapBuildFrameBudget);
    Log("Wrote the path map text, pieces " + PieceRange(first + 1, pathMapText->PiecesDone(), pathMapText->Pieces()) +
        " in " + ElapsedText(start));
    return false;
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
