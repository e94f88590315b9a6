// Builds the map resources of a board layout exactly as a chase scene of that layout would
// compute them while it loads: the primary escaper's distance and path maps, the best moves
// of every chaser position, and the two map files. The map builder tool (cornered-maps), the
// design pictures, the benchmarks and the tests share it. It works on the maps alone
// (BoardMaps), with no scene.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "escaper/board_layout.h"
#include "escaper/board_maps.h"
#include "platform/vec3.h"

namespace cornered {

class Engine;

struct MapBuildResult {
    size_t freePositions = 0;
    size_t bestMoveEntries = 0;
    size_t pathEntries = 0;
    bool bestMoveFileWritten = false;
    bool pathFileWritten = false;
};

// Called before the first chaser position and after each one, with the number done and the
// total.
using MapBuildProgress = std::function<void(size_t done, size_t total)>;

// The board of a layout as the primary escaper sees it (its test box against the obstacles'
// boxes) and the tuning its maps are searched with.
BoardModel LayoutBoard(const BoardLayout& layout);
MapRules LayoutMapRules(const BoardLayout& layout);

// The board of a layout (its free positions known), and its maps once built, for the files
// of `engine`. The maps live as long as the builder.
class LayoutMapBuilder {
public:
    LayoutMapBuilder(Engine& engine, const BoardLayout& layout);
    LayoutMapBuilder(const LayoutMapBuilder&) = delete;
    LayoutMapBuilder& operator=(const LayoutMapBuilder&) = delete;

    // Computes the maps and writes best_move_map_levelN and path_map_levelN (N: the layout of
    // the selected level in the engine's settings) into the engine's resource folder. A
    // failed write is logged by the resource loader, leaves the earlier file in place and is
    // told in the result.
    MapBuildResult Build(const MapBuildProgress& progress = {});
    // The distance and path maps and the best moves of the given chaser positions (free
    // positions of the board), without writing a file: for a tool that only looks at them.
    void ComputeWithoutFiles(const std::vector<Vec3>& chaserPositions, const MapBuildProgress& progress = {});

    const BoardMaps& Maps() const { return maps; }

private:
    void ComputeBestMoves(const std::vector<Vec3>& chaserPositions, const MapBuildProgress& progress);

    Engine& engine;
    BoardMaps maps;
};

// Builds and writes a layout's maps in one call.
MapBuildResult BuildLayoutMaps(Engine& engine, const BoardLayout& layout, const MapBuildProgress& progress = {});

}  // namespace cornered
