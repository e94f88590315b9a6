#include "escaper/map_builder.h"

#include <vector>

#include "board/utils.h"
#include "platform/engine.h"

namespace cornered {
namespace {

// The name of the chase scenes' primary escaper, which the maps' log lines name.
constexpr const char* ESCAPER_NAME = "Escaper";

}  // namespace

BoardModel LayoutBoard(const BoardLayout& layout) {
    BoardModel board(layout.resolutionFactor);
    board.PopulateAllPositions();
    board.BlockPositions([&](const Vec3& position) { return IsBlockedByObstacle(layout, position); });
    return board;
}

MapRules LayoutMapRules(const BoardLayout& layout) {
    return {layout.destinations, layout.closenessDistance, layout.chaserSafeDistance, layout.escaperStart};
}

LayoutMapBuilder::LayoutMapBuilder(Engine& gameEngine, const BoardLayout& layout)
    : engine(gameEngine), maps(LayoutBoard(layout), LayoutMapRules(layout), ESCAPER_NAME) {}

MapBuildResult LayoutMapBuilder::Build(const MapBuildProgress& progress) {
    const std::vector<Vec3> chaserPositions = maps.Board().ValidPositions();
    const MapFileNames files = MapFileNames::ForLayout(Utils::GetFileSuffixForTheSelectedLevel(engine.Settings()));
    if (progress) progress(0, chaserPositions.size());
    maps.FillDistanceAndPathMaps();
    const bool pathFileWritten = maps.WritePathMap(engine.Resources(), files.paths);
    ComputeBestMoves(chaserPositions, progress);
    const bool bestMoveFileWritten = maps.WriteBestMoveMap(engine.Resources(), files.bestMoves);
    return {chaserPositions.size(), maps.BestMoves()->size(), maps.Paths()->size(), bestMoveFileWritten,
            pathFileWritten};
}

void LayoutMapBuilder::ComputeWithoutFiles(const std::vector<Vec3>& chaserPositions, const MapBuildProgress& progress) {
    if (progress) progress(0, chaserPositions.size());
    maps.FillDistanceAndPathMaps();
    ComputeBestMoves(chaserPositions, progress);
}

void LayoutMapBuilder::ComputeBestMoves(const std::vector<Vec3>& chaserPositions, const MapBuildProgress& progress) {
    for (size_t i = 0; i < chaserPositions.size(); ++i) {
        maps.UpdateBestMoveMapForChaserPosition(chaserPositions[i]);
        if (progress) progress(i + 1, chaserPositions.size());
    }
}

MapBuildResult BuildLayoutMaps(Engine& engine, const BoardLayout& layout, const MapBuildProgress& progress) {
    // The maps go with this local builder; only counts and flags are returned.
    LayoutMapBuilder builder(engine, layout);
    return builder.Build(progress);
}

}  // namespace cornered
