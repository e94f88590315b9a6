// Building the board's maps a frame at a time: the distances and paths, then the path file's
// text and its write, then the chaser positions' best moves, each step taking as many pieces
// as the frame's budget holds (at least one).
#include <chrono>
#include <string>

#include "escaper/board_maps.h"
#include "escaper/fast_maps.h"
#include "escaper/map_check_file.h"
#include "escaper/map_file_format.h"
#include "platform/log.h"

namespace cornered {
namespace {

// The engine's real time stands still within a frame; the log wants the work's own time.
std::string ElapsedText(SteadyTime start) {
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    return std::to_string(static_cast<long long>(elapsed.count() + 0.5)) + " ms";
}

std::string PieceRange(size_t first, size_t last, size_t count) {
    return std::to_string(first) + " to " + std::to_string(last) + " of " + std::to_string(count);
}

}  // namespace

BoardMaps::BuildStep BoardMaps::BuildForAFrame(const FrameBudget& budget, const ResourceLoader& resources,
                                               const MapFileNames& files) {
    BuildStep step;
    const auto count = static_cast<int32_t>(board.ValidPositions().size());
    if (curChaserPositionIndex >= count) {
        step.complete = true;
        return step;
    }
    // On a phone the distances and the path file's text are long steps: each is spread over
    // frames of its own. Each position's entries are the same however the work is split
    // among frames.
    if (!distanceMapComputed && (distanceMap.empty() || distanceFillUnderway)) {
        distanceFillUnderway = !FillDistanceAndPathMapsForAFrame(budget, step);
        if (distanceFillUnderway) return step;
        distanceMapComputed = true;
        pathMapFileDue = true;
        step.progress = 1.0f / static_cast<float>(count);
        return step;
    }
    if (pathMapFileDue) {
        pathMapFileDue = !WritePathMapForAFrame(budget, resources, files);
        return step;
    }
    // One line per chaser position, however many a frame takes.
    budget.RunPieces([&] {
        const auto positionStart = std::chrono::steady_clock::now();
        UpdateBestMoveMapForChaserPosition(board.ValidPositions()[static_cast<size_t>(curChaserPositionIndex)]);
        Log("Updated best move map for chaser position index " + std::to_string(curChaserPositionIndex) + " in " +
            ElapsedText(positionStart));
        ++curChaserPositionIndex;
        return curChaserPositionIndex >= count;
    });
    step.progress = static_cast<float>(curChaserPositionIndex + 1) / static_cast<float>(count);
    return step;
}

bool BoardMaps::FillDistanceAndPathMapsForAFrame(const FrameBudget& budget, BuildStep& step) {
    FastMaps* fast = FastDistanceBoard();
    if (fast == nullptr) {
        UpdateDistanceMapPerPair();
        Log("Computed the distance and path maps in " + ElapsedText(budget.FrameStart()));
        return true;
    }
    const size_t first = fast->FillPiecesDone();
    const size_t pieces = fast->FillPieces();
    budget.RunPieces([&] {
        fast->FillDistanceAndPathMapsPiece(distanceMap, *pathMap);
        return fast->IsFillComplete();
    });
    const size_t done = fast->IsFillComplete() ? pieces : fast->FillPiecesDone();
    Log("Computed the distance and path maps, pieces " + PieceRange(first + 1, done, pieces) + " in " +
        ElapsedText(budget.FrameStart()));
    const auto positions = static_cast<float>(board.ValidPositions().size());
    step.progress = static_cast<float>(done) / static_cast<float>(pieces) / positions;
    return fast->IsFillComplete();
}

bool BoardMaps::WritePathMapForAFrame(const FrameBudget& budget, const ResourceLoader& resources,
                                      const MapFileNames& files) {
    if (!pathMapText) pathMapText = std::make_shared<PathMapTextWriter>(*pathMap, files.paths, board.Step());
    // Writing a file of megabytes is a long step of its own.
    if (pathMapText->IsComplete()) {
        // A failed write is logged by the loader; the match starts all the same.
        const std::string text = pathMapText->Finish();
        // The check was taken with the pieces: a text of megabytes is not read again here.
        WritePathMapText(resources, files.paths, text, {pathMapText->Entries(), pathMapText->TextCrc32(), Stamp()});
        pathMapText.reset();
        Log("Wrote the path map file in " + ElapsedText(budget.FrameStart()));
        return true;
    }
    const size_t first = pathMapText->PiecesDone();
    budget.RunPieces([&] {
        pathMapText->WritePiece();
        return pathMapText->IsComplete();
    });
    Log("Wrote the path map text, pieces " + PieceRange(first + 1, pathMapText->PiecesDone(), pathMapText->Pieces()) +
        " in " + ElapsedText(budget.FrameStart()));
    return false;
}

void BoardMaps::ComputeDistanceMapOnce(const ResourceLoader& resources, const MapFileNames& files) {
    if (distanceMapComputed || !distanceMap.empty()) return;
    FillDistanceAndPathMaps();
    WritePathMap(resources, files.paths);
    distanceMapComputed = true;
}

}  // namespace cornered
