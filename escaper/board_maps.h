// The maps of one board: the running distances and shortest paths between its free positions,
// the best move of every escaper position for every chaser position, their files with their
// check files, and the steps that build them a frame's budget at a time. A plain library, no
// behaviour and no scene objects: a chase scene's escapers share one (the primary escaper's),
// and the map tool, the design tools and the benchmarks use it directly.
//
// The maps are defined by per-pair breadth-first searches (UpdateDistanceMap(pos1, pos2),
// UpdateBestMove). The all-pairs work uses one search per source and one reverse search per
// chaser position and margin instead (fast_maps.h), which gives the same maps;
// SetMapSearch(PerPair) switches back to the per-pair searches, the reference the tests and
// benchmarks compare against.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_model.h"
#include "escaper/map_types.h"
#include "platform/frame_budget.h"
#include "platform/vec3.h"

namespace cornered {

class FastMaps;
class PathMapTextWriter;
class ResourceLoader;
struct MapBoard;
struct MapFileCheck;
struct MapFileProblem;

// How the all-pairs map work is done; PerPair is the reference.
enum class MapSearch { Fast, PerPair };

// What the best moves are searched for besides the board: the exits, how near counts as
// reached or caught, the distance an escaper keeps from the chaser, and the escaper's start
// (the last resort target).
struct MapRules {
    std::vector<Vec3> destinations;
    float closenessDistance = 5.0f;
    float chaserSafeDistance = 30.0f;
    Vec3 initialPosition;
};

// The resource names of a board's two map files (their check files sit beside them).
struct MapFileNames {
    static constexpr const char* BEST_MOVE_MAP_FILE_NAME = "best_move_map_level";
    static constexpr const char* PATH_MAP_FILE_NAME = "path_map_level";

    // The files of a layout: best_move_map_levelN and path_map_levelN.
    static MapFileNames ForLayout(int32_t layout);

    std::string bestMoves;
    std::string paths;
};

class BoardMaps {
public:
    // Empty maps of an empty board.
    BoardMaps();
    // `logName` names the maps' owner in log lines.
    BoardMaps(BoardModel board, MapRules rules, std::string logName);
    ~BoardMaps();
    BoardMaps(const BoardMaps&) = delete;
    BoardMaps& operator=(const BoardMaps&) = delete;

    // A copy with the same maps (the best-move and path maps shared, the distances copied) and
    // the same build progress, which builds its own search caches and path file text.
    std::shared_ptr<BoardMaps> Copy() const;

    const BoardModel& Board() const { return board; }
    const MapRules& Rules() const { return rules; }
    void SetMapSearch(MapSearch search) { mapSearch = search; }
    MapSearch GetMapSearch() const { return mapSearch; }

    // The maps. The setters replace a map (shared, not copied); a null map counts as empty.
    const DistanceMap& Distances() const { return distanceMap; }
    SharedBestMoveMap BestMoves() const { return bestMoveMap; }
    SharedPathMap Paths() const { return pathMap; }
    void SetBestMoves(SharedBestMoveMap map);
    void SetPaths(SharedPathMap map);

    // Every pair of free positions' distance and path.
    void FillDistanceAndPathMaps();
    void UpdateDistanceMap(const Vec3& pos1, const Vec3& pos2);
    static std::string BestMoveKey(const Vec3& chaserPosition, const Vec3& escaperPosition);
    // The best move of every free escaper position for this chaser position.
    void UpdateBestMoveMapForChaserPosition(const Vec3& chaserPos);
    void UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition, float tempChaserSafeDistance,
                        const std::vector<Vec3>& additionalDestinations);
    // The positions from the first point's free position to the second's, or nothing.
    std::optional<std::vector<Vec3>> GetPath(const Vec3& position1, const Vec3& position2) const;

    // What the maps are computed from (the grid step, the free positions, the exits, the
    // start, the closeness and chaser safe distances), in one number: the check files name
    // the board their maps were built for.
    uint32_t Stamp() const;
    // Read a map text and its check file (map_check_file.h) into the map; answer what keeps
    // it from being used (the map is then cleared or partly read), or nothing.
    std::optional<MapFileProblem> ReadBestMoveMap(const std::string& text, const std::optional<std::string>& check);
    std::optional<MapFileProblem> ReadPathMap(const std::string& text, const std::optional<std::string>& check);
    // Write a map file and its check file; a failed write is logged by the loader, leaves
    // the earlier file as it was, and answers false.
    bool WriteBestMoveMap(const ResourceLoader& resources, const std::string& name) const;
    bool WritePathMap(const ResourceLoader& resources, const std::string& name) const;

    // Building the maps a frame at a time, as a chase scene without a usable best-move file
    // does: the distances and paths (a piece at a time), then the path file's text (a piece
    // at a time), its write in a step of its own, then the best moves of the chaser
    // positions, each step taking as many pieces as fit in the frame's budget (at least
    // one). The maps and files are the same however the pieces fall into frames.
    struct BuildStep {
        bool complete = false;
        // The share of the build done, when the step moved it.
        std::optional<float> progress;
    };
    BuildStep BuildForAFrame(const FrameBudget& budget, const ResourceLoader& resources, const MapFileNames& files);
    // The distances and paths and the path file, in one go, unless computed already: a
    // path file that cannot be used brings them along while a best-move file is read.
    void ComputeDistanceMapOnce(const ResourceLoader& resources, const MapFileNames& files);
    int32_t CurChaserPositionIndex() const { return curChaserPositionIndex; }

private:
    MapBoard FileBoard() const;
    // The fast engine over the board, built on first use; null when the board cannot be
    // searched that way.
    FastMaps* FastBoard();
    // The fast engine when it gives the maps of the per-pair searches, else null.
    FastMaps* FastDistanceBoard();
    void UpdateDistanceMapPerPair();
    void UpdateBestMoveMapForChaserPositionPerPair(const Vec3& chaserPos, const std::vector<float>& loopMargins,
                                                   float lastMargin);
    static bool WritePathMapText(const ResourceLoader& resources, const std::string& name, const std::string& text,
                                 const MapFileCheck& check);
    // The steps of BuildForAFrame; these answer whether their step is complete.
    bool FillDistanceAndPathMapsForAFrame(const FrameBudget& budget, BuildStep& step);
    bool WritePathMapForAFrame(const FrameBudget& budget, const ResourceLoader& resources, const MapFileNames& files);

    BoardModel board;
    MapRules rules;
    std::string logName;
    MapSearch mapSearch = MapSearch::Fast;
    SharedBestMoveMap bestMoveMap = std::make_shared<BestMoveMap>();
    DistanceMap distanceMap;
    SharedPathMap pathMap = std::make_shared<PathMap>();
    std::shared_ptr<FastMaps> fastMaps;
    bool marginWarningLogged = false;

    // The build's progress. A board where no two free positions are joined leaves the
    // distance map empty; distanceMapComputed keeps the build from computing (and writing) it
    // again at every step. The distances and paths are filled over frames (the map may hold
    // some distances already), then the path file's text over the next ones, then the file.
    bool distanceMapComputed = false;
    bool distanceFillUnderway = false;
    bool pathMapFileDue = false;
    std::shared_ptr<PathMapTextWriter> pathMapText;
    int32_t curChaserPositionIndex = 0;
};

}  // namespace cornered
