// The behaviour of one computer-controlled escaper: its board (which positions exist and
// which are free), the rules that pick a move at run time from the best-move map, and the
// loading of the maps before the match. The maps themselves (the distance, path and best-move
// maps, their files and their budgeted build) are a BoardMaps (board_maps.h), built by the
// primary escaper and shared with the other one; the map methods here delegate to it.
//
// The board and the maps are built once per scene. A tool or a test that needs them without
// running frames places the escaper object (position = its starting point, local scale =
// its test box), sets the scene fields and calls PrepareBoard(); UpdateDistanceMap() and
// UpdateBestMoveMapForChaserPosition() then fill the maps.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/board_model.h"
#include "board/constants.h"
#include "board/utils.h"
#include "escaper/board_maps.h"
#include "escaper/map_types.h"
#include "platform/component.h"
#include "platform/frame_budget.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/vec3.h"

namespace cornered {

class MatchController;
class SceneObject;

class EscaperScript : public Behaviour {
public:
    static constexpr float CAUGHT_MESSAGE_SHOW_TIME = 5.0f;
    static constexpr const char* BEST_MOVE_MAP_FILE_NAME = MapFileNames::BEST_MOVE_MAP_FILE_NAME;
    static constexpr const char* PATH_MAP_FILE_NAME = MapFileNames::PATH_MAP_FILE_NAME;
    static constexpr int32_t MAX_PREV_POSITIONS_QUEUE_SIZE = 10;
    static constexpr size_t PATH_HIGHLIGHT_SLOT_COUNT = 100;
    // The most time a loading frame gives to computing a missing map, measured on the device
    // itself (it overruns the budget by at most one piece): few frames are spent, each of
    // which a phone also spends drawing. At 12 ms a chase took 3.1 s from the tap to its
    // countdown in the browser at a quarter of this machine's speed; at 25 ms, 2.2 s. A frame
    // whose drawing holds it up gets less (FrameBudget).
    static constexpr std::chrono::milliseconds MAP_BUILD_FRAME_BUDGET{25};

    // Orders local move candidates by decreasing distance from the chaser.
    class MoveComparer {
    public:
        explicit MoveComparer(std::unordered_map<std::string, float> moveDistanceMap);

        // 1 when the first move's distance is smaller than the second's, otherwise -1; never 0.
        // A move without a distance counts as the nearest.
        int32_t Compare(const Vec3& x, const Vec3& y) const;
        // The small list sort the local choice relies on (at most four candidates): two are
        // swapped when out of order; three are compared as (1, 2), (1, 3), (2, 3); four or
        // more are insertion-sorted.
        void Sort(std::vector<Vec3>& candidates) const;

    private:
        float DistanceOf(const Vec3& move) const;

        std::unordered_map<std::string, float> moveDistanceMap;
    };

    // How the all-pairs map work is done; PerPair is the reference.
    using MapSearch = cornered::MapSearch;

    // A copy starts with the same fields but builds its own search caches.
    std::unique_ptr<Component> Clone() const override;

    // Scene behaviour: set-up, and one step per frame (preparing the match, running, or
    // playing the animation that fits the match status).
    void Start() override;
    void Update() override;

    void DecreaseSpeed() { speed = actualSpeed * 0.5f; }
    void ResetSpeed() { speed = actualSpeed; }
    void UpdateAnimatorIfNotRunning(int32_t gameStatus);
    void UpdateBlueGlow();

    // Map loading, one step per frame before the match (primary escaper only), and the
    // sharing of the primary escaper's maps with the other escaper. A missing best-move map
    // is computed in as many pieces a frame (distances, paths, the path file's text, chaser
    // positions) as fit in the budget (at least one). A budget set here holds for every
    // frame, however long the frames are.
    void SetMapBuildFrameBudget(std::chrono::steady_clock::duration budget) { mapBuildBudget.Fix(budget); }
    void LoadMoveMap();
    void UpdateNonPrimaryEscaperWithMoveAndPathMap();

    // Board set-up without the frame loop: checks resolutionFactor (a step below 1 is logged
    // and replaced by RESOLUTION_FACTOR), builds moves, fills the position collections,
    // records the current world position as initialPosition and creates empty maps of the
    // board with the scene fields' tuning (and the map search set before).
    void PrepareBoard();

    // Board occupancy.
    void PopulateAllPositions();
    void UpdateForbiddenAndValidPositions();
    // The test box (centred on the point, sized by the object's own local scale) touches or
    // overlaps an obstacle's collider. An obstacle without a box collider is logged once and
    // ignored.
    bool IsRunningIntoObstacle(const Vec3& position) const;
    Vec3 GetValidRoundedPosition(const Vec3& position) const;

    // Distance and path maps (BoardMaps). The first fills every pair and then writes the
    // path map file; it answers whether the file was written.
    bool UpdateDistanceMap();
    // The same maps without the file, for a tool that only looks at them.
    void FillDistanceAndPathMaps();
    void UpdateDistanceMap(const Vec3& pos1, const Vec3& pos2);
    // A move count below 1 compares the two points directly.
    bool IsGivenMovesAway(const Vec3& point1, const Vec3& point2, int32_t moveCount) const;

    // Best-move search.
    static std::string GetBestMoveMapKey(const Vec3& chaserPosition, const Vec3& escaperPosition);
    void UpdateBestMoveMapForChaserPosition(const Vec3& chaserPos);
    void UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition, float tempChaserSafeDistance,
                        const std::vector<Vec3>& additionalDestinations);
    Vec3 GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition);
    bool IsStuck() const;
    // Without an other escaper the answer is the zero move.
    Vec3 AvoidCollisionsWithOtherEscaper(const Vec3& chaserPosition, const Vec3& escaperPosition) const;
    // Appends the position text of a chosen move's target to prevPositions, dropping the
    // oldest when the queue is full.
    void RememberMoveTarget(const Vec3& target);

    // Map files, each with its check file (map_check_file.h). A damaged file, or one built for
    // another board, is logged once and read as missing: the primary escaper computes the
    // maps and writes the files again. A file without a check file is read when its entries
    // agree with the board.
    void LoadBestMoveMapFromLocalFile(const std::string& bestMoveMapAsset,
                                      const std::optional<std::string>& checkFile = std::nullopt);
    // The savers answer whether the file and its check file were written (a failed write is
    // logged and leaves the earlier file as it was).
    bool SaveBestMoveMapToLocalFile();
    void LoadPathMapFromLocalFile();
    bool SavePathMapToLocalFile();
    std::string PathMapResourceName();
    // What the maps are computed from, in one number (BoardMaps::Stamp).
    uint32_t MapBoardStamp() const;

    // The positions from the first point's free position to the second's, or nothing.
    std::optional<std::vector<Vec3>> GetPath(const Vec3& position1, const Vec3& position2) const;
    SharedBestMoveMap GetBestMoveMap() const { return maps->BestMoves(); }
    SharedPathMap GetPathMap() const { return maps->Paths(); }
    // Replaces the map (shared, not copied) and marks it complete. A null map counts as empty.
    void SetBestMoveMap(SharedBestMoveMap map);
    void SetPathMap(SharedPathMap map);

    // Read access for tools and tests.
    const std::shared_ptr<BoardMaps>& Maps() const { return maps; }
    const DistanceMap& GetDistanceMap() const { return maps->Distances(); }
    const std::vector<Vec3>& GetAllPositions() const { return board.AllPositions(); }
    const std::unordered_set<std::string>& GetAllPositionStrings() const { return board.AllPositionStrings(); }
    const std::unordered_set<std::string>& GetForbiddenPositions() const { return board.ForbiddenPositions(); }
    const std::vector<Vec3>& GetValidPositions() const { return board.ValidPositions(); }
    const MoveArray& GetMoves() const { return board.Moves(); }
    const Vec3& GetInitialPosition() const { return initialPosition; }
    bool IsBestMoveMapLoaded() const { return bestMoveMapLoaded; }
    bool IsCaught() const { return caught; }
    float Speed() const { return speed; }
    float ActualSpeed() const { return actualSpeed; }
    const Vec3& BestMove() const { return bestMove; }
    const Vec3& NextPositionToReach() const { return nextPositionToReach; }
    const std::deque<std::string>& PrevPositions() const { return prevPositions; }
    SceneObject* Character() const { return character; }
    int32_t CurChaserPositionIndex() const { return maps->CurChaserPositionIndex(); }
    void SetMapSearch(MapSearch search) { maps->SetMapSearch(search); }
    MapSearch GetMapSearch() const { return maps->GetMapSearch(); }

    // Scene fields, in declaration order; the state among them is private.
    std::vector<Vec3> destinations{Vec3{-40.0f, -2.5f, -10.0f}};
    SceneObject* chaser = nullptr;
    SceneObject* otherEscaper = nullptr;
    std::vector<SceneObject*> obstacles;
    SceneObject* loadingBar = nullptr;
    SceneObject* caughtText = nullptr;
    std::vector<SceneObject*> characters;
    SceneObject* blueGlowDisc = nullptr;
    SceneObject* pathHighlightSegment = nullptr;

private:
    SceneObject* character = nullptr;

public:
    bool isPrimaryEscaper = false;
    float speed = 1.0f;
    float closenessDistance = 5.0f;
    float chaserSafeDistance = 30.0f;
    int32_t resolutionFactor = Constants::RESOLUTION_FACTOR;

private:
    BoardModel board;
    // The primary escaper's maps once shared with this one.
    std::shared_ptr<BoardMaps> maps = std::make_shared<BoardMaps>();
    MatchController* gameManager = nullptr;
    Vec3 bestMove;
    Vec3 nextPositionToReach;
    std::shared_ptr<TextResourceRequest> resourceRequest;
    std::shared_ptr<TextResourceRequest> resourceRequest2;
    int32_t selectedLevel = 0;
    bool bestMoveMapLoaded = false;
    bool caught = false;
    float caughtMessageShowTime = 0.0f;
    std::optional<Random> random;
    std::deque<std::string> prevPositions;
    float actualSpeed = 1.0f;
    bool idle = true;
    std::array<SceneObject*, PATH_HIGHLIGHT_SLOT_COUNT> pathHighlightSegments{};
    Vec3 initialPosition;

    // Per-frame steps.
    Vec3 GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition);
    void UpdateGameManager(bool caughtByChaser, bool reachedDestination);
    void RunningStep();
    void CaughtMessageStep();
    bool HasReachedDestination(const Vec3& escaperPosition) const;
    void HighlightPath();
    void ClearHighlightedPath();
    void UpdatePathOnChaserForNavControlsEducation();
    void ChooseCharacter();
    void SetLoadingProgress(float progress);
    // A frame's step of computing the maps while the match waits.
    void ComputeBestMovesForAFrame();
    // No best-move resource to read: none shipped, or a damaged one.
    bool IsBestMoveResourceMissing() const;
    // The resource names of the selected level's layout's map files.
    MapFileNames MapFiles();
    MapRules Rules() const;

    bool bestMoveResourceDamaged = false;

    // Bookkeeping, not part of the escaper's game state.
    Random& GetRandom();

    FrameBudget mapBuildBudget{MAP_BUILD_FRAME_BUDGET};
    mutable bool obstacleCollidersChecked = false;
};

}  // namespace cornered
