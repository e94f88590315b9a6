/*
 * Sets up a board in a scene of its own and drives that board's escaper through the map
 * computation. Distance and path maps come first, then the best moves, one chaser position at a
 * time. The variant with files and the one without share that last loop.
 */
#include "escaper/map_builder.h"

#include <vector>

#include "escaper/board_setup.h"
#include "escaper/escaper_script.h"
#include "platform/scene.h"

namespace cornered {

// `scene` is declared before `escaper`, so it exists when BuildBoard needs it; the escaper pointer
// is not owned here.
LayoutMapBuilder::LayoutMapBuilder(Engine& engine, const BoardLayout& layout)
    : scene(std::make_unique<Scene>(engine, "MapBuilder")), escaper(BuildBoard(*scene, layout).escaperScript) {
    escaper->PrepareBoard();
}

// Defined here because unique_ptr needs the complete Scene type to delete it.
LayoutMapBuilder::~LayoutMapBuilder() = default;

MapBuildResult LayoutMapBuilder::Build(const MapBuildProgress& progress) {
    const std::vector<Vec3> chaserPositions = escaper->GetValidPositions();
    if (progress) progress(0, chaserPositions.size());
    const bool pathFileWritten = escaper->UpdateDistanceMap();  // writes the path map file too
    ComputeBestMoves(chaserPositions, progress);
    const bool bestMoveFileWritten = escaper->SaveBestMoveMapToLocalFile();
    return {chaserPositions.size(), escaper->GetBestMoveMap()->size(), escaper->GetPathMap()->size(),
            bestMoveFileWritten, pathFileWritten};
}

void LayoutMapBuilder::ComputeWithoutFiles(const std::vector<Vec3>& chaserPositions, const MapBuildProgress& progress) {
    if (progress) progress(0, chaserPositions.size());
    escaper->FillDistanceAndPathMaps();
    ComputeBestMoves(chaserPositions, progress);
}

void LayoutMapBuilder::ComputeBestMoves(const std::vector<Vec3>& chaserPositions, const MapBuildProgress& progress) {
    for (size_t i = 0; i < chaserPositions.size(); ++i) {
        escaper->UpdateBestMoveMapForChaserPosition(chaserPositions[i]);
        // An empty std::function throws when called, hence the test.
        if (progress) progress(i + 1, chaserPositions.size());
    }
}

MapBuildResult BuildLayoutMaps(Engine& engine, const BoardLayout& layout, const MapBuildProgress& progress) {
    // The maps go with this local builder; only counts and flags are returned.
    LayoutMapBuilder builder(engine, layout);
    return builder.Build(progress);
}

}  // namespace cornered
