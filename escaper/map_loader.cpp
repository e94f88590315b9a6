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

void EscaperScript::ComputeBestMovesForAFrame() {
    const Clock& clock = GetEngine().GetClock();
    mapBuildBudget.BeginFrame(clock);
    ComputeBestMovesStep(mapBuildBudget.FrameStart());
    mapBuildBudget.EndFrame(clock);
}

void EscaperScript::ComputeBestMovesStep(const std::chrono::steady_clock::time_point start) {
    const auto count = static_cast<int32_t>(board.ValidPositions().size());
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
    mapBuildBudget.RunPieces([&] {
        const auto positionStart = std::chrono::steady_clock::now();
        UpdateBestMoveMapForChaserPosition(board.ValidPositions()[static_cast<size_t>(curChaserPositionIndex)]);
        Log("Updated best move map for chaser position index " + std::to_string(curChaserPositionIndex) + " in " +
            ElapsedText(positionStart));
        ++curChaserPositionIndex;
        return curChaserPositionIndex >= count;
    });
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
    mapBuildBudget.RunPieces([&] {
        fast->FillDistanceAndPathMapsPiece(distanceMap, *pathMap);
        return fast->IsFillComplete();
    });
    const size_t done = fast->IsFillComplete() ? pieces : fast->FillPiecesDone();
    Log("Computed the distance and path maps, pieces " + PieceRange(first + 1, done, pieces) + " in " +
        ElapsedText(start));
    const auto positions = static_cast<float>(board.ValidPositions().size());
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
    mapBuildBudget.RunPieces([&] {
        pathMapText->WritePiece();
        return pathMapText->IsComplete();
    });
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
