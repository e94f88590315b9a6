// The escaper's all-pairs map engine: the board as a graph over integer node numbers (the
// positions of allPositions, in order) with flat arrays, so the searches need no text work.
//
// It produces exactly the maps the per-pair searches of BoardMaps define:
// - distances and paths: one breadth-first search per source, with the same move order and
//   first-discovery parents as the per-pair search, which stops at the first discovery of its
//   target and therefore sees the same parents; only valid while closenessDistance lets no
//   position but the target itself pass the target test (0 < closenessDistance <= grid step);
// - best moves of one chaser position: per margin, the steps from every position the margin
//   allows to the nearest target over allowed positions (a reverse multi-source search for
//   the first margin; each lower margin only allows more positions, so steps only shrink,
//   and it follows just what its added positions change); an escaper position then takes
//   the move to its allowed neighbour nearest to a target, the lowest move index winning
//   ties, which is the subtree in which the per-pair search from that position meets its
//   first target. On an open board whose moves step by a fixed number of nodes (the game's
//   grid), the first margin's search runs on bit sets, a level at a time, and settles each
//   escaper position at the level its first neighbour is reached.
// Internal to the maps; BoardMaps decides when it applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/utils.h"
#include "escaper/map_types.h"
#include "escaper/position_bit_set.h"
#include "platform/vec3.h"

namespace cornered {

// The margins one chaser position's best moves are searched with: the loop margins with the
// level's exits only, then the last margin with the starting point added.
struct MarginSchedule {
    std::vector<float> loopMargins;
    float lastMargin = 0.0f;
    // The margin stopped decreasing (a margin too large for the grid step to lower it).
    bool stalled = false;
};

struct BestMoveQuery {
    const std::vector<Vec3>* destinations = nullptr;
    Vec3 initialPosition;
    float closenessDistance = 0.0f;
    const MarginSchedule* margins = nullptr;
};

class FastMaps {
public:
    // Builds the graph of the board. The engine is unusable when the board does not have the
    // shape the equivalence needs (positions that do not map one to one to their texts,
    // neighbours that are not exactly board positions, an odd list of free positions).
    FastMaps(const std::vector<Vec3>& allPositions, const std::unordered_set<std::string>& allPositionStrings,
             const std::unordered_set<std::string>& forbiddenPositions, const std::vector<Vec3>& validPositions,
             const MoveArray& moves, int32_t resolutionFactor);

    bool IsUsable() const { return usable; }
    // Built for these moves and this grid step.
    bool Matches(const MoveArray& otherMoves, int32_t otherResolutionFactor) const;
    // The node of a board position given exactly, or -1.
    int32_t FindNode(const Vec3& position) const;

    // Every pair of free positions, in the order and with the overwrite rules of the per-pair
    // loop. While the distance map starts empty the results are also kept as a flat table.
    void FillDistanceAndPathMaps(DistanceMap& distanceMap, PathMap& pathMap);
    // The same fill in pieces, for a caller that spreads it over frames: the searches, then
    // the distances and then the paths of one source a piece. The maps are the same however
    // the fill is split, as long as nothing else changes them before it is complete.
    void FillDistanceAndPathMapsPiece(DistanceMap& distanceMap, PathMap& pathMap);
    bool IsFillComplete() const { return !fill; }
    size_t FillPiecesDone() const;
    size_t FillPieces() const { return 1 + 2 * validNodes.size(); }
    // The distance map changed outside this engine: the flat table no longer mirrors it.
    void ForgetDistances() { distancesMirrored = false; }

    // The best-move entries of the chaser at node chaserNode (position chaserPosition).
    // Entries that already exist are kept.
    void FillBestMoves(int32_t chaserNode, const Vec3& chaserPosition, const BestMoveQuery& query,
                       const DistanceMap& distanceMap, BestMoveMap& bestMoveMap);

private:
    static constexpr int32_t NONE = -1;
    static constexpr int32_t BLOCKED = -2;
    // The mean number of free neighbours of a free position from which the first search
    // runs on bit sets.
    static constexpr size_t MIN_FREE_NEIGHBOURS_FOR_BITS = 3;

    // The steps of building the graph; a step that answers false leaves the engine unusable.
    // One node per position text, with the parts of its keys and whether it is free.
    bool NumberPositions(const std::vector<Vec3>& allPositions,
                         const std::unordered_set<std::string>& allPositionStrings,
                         const std::unordered_set<std::string>& forbiddenPositions);
    // Where each move leads from each node; false when it lands near, not on, a position.
    bool LinkNeighbours();
    void ListPredecessors();
    void MakeSearchSteps();
    // validPositions as nodes; false when one is not a free board position or comes twice.
    bool ListValidNodes(const std::vector<Vec3>& validPositions);
    void ChooseSearchOnBits();

    // One breadth-first search per valid position, a row of nodeCount per search.
    struct SourceSearches {
        std::vector<int32_t> depth;   // steps from the source, NONE where it does not reach
        std::vector<int32_t> parent;  // the node each node was first discovered from
    };
    // The pairs of valid positions whose entries the per-pair loop stores, a flag per pair
    // (first x second), and how many there are.
    struct StoredPairs {
        std::vector<uint8_t> stores;
        size_t count = 0;
    };
    // A fill under way: its searches and pairs, and the next source of each stage.
    struct Fill {
        SourceSearches searches;
        StoredPairs pairs;
        bool startedEmpty = false;
        size_t distancesDone = 0;  // sources, while the map started empty
        size_t pathsDone = 0;
        // The path map's number of each node, as nodes are first met.
        std::vector<int32_t> numberOfNode;
    };
    static constexpr int32_t UNNUMBERED = -1;

    Fill StartFill(DistanceMap& distanceMap);
    void FinishFill(const Fill& done);
    SourceSearches SearchFromEverySource() const;
    // Into an empty distance map a pair is stored by the end that comes first, or by the
    // later end when the first did not reach it.
    StoredPairs PairsForEmptyMap(const SourceSearches& searches) const;
    // Both orders of each pair of the sources [first, end), also into the flat table.
    void StoreDistancesInEmptyMap(const Fill& underway, size_t first, size_t end, DistanceMap& distanceMap);
    // The pairs the distance map does not hold yet, stored at once, as later pairs look them up.
    StoredPairs StoreMissingDistances(const SourceSearches& searches, DistanceMap& distanceMap) const;
    // The paths of the pairs of the sources [first, end).
    void StorePaths(Fill& underway, size_t first, size_t end, PathMap& pathMap) const;

    // The key "<position text of from>:<position text of to>", made in a reused text.
    std::string_view PositionPairKey(size_t from, size_t to, std::string& key) const {
        return key.assign(keyPrefixes[from]).append(nodeTexts[to]);
    }

    void UpdateChaserDistances(int32_t chaserNode, const Vec3& chaserPosition, const DistanceMap& distanceMap);
    void UpdateTargetCloseness(const BestMoveQuery& query);
    // The margins of one chaser position on the node graph; results go to result.
    void SearchMargins(const Vec3& chaserPosition, const BestMoveQuery& query);
    // Marks the positions a margin allows (remaining NONE, 0 for targets, BLOCKED for the
    // others, which it lists), and queues the targets.
    void PrepareMargin(float margin, bool withStart);
    void SearchFromTargets();
    // Lowers the margin (and adds the starting point's targets) on the last search's results:
    // the positions the margin adds, and what they shorten. False when nothing changes.
    bool WidenSearch(float margin, bool withStart);
    // The blocked positions the margin allows leave blockedNodes, with their remaining steps
    // reset, and are listed at the front of searchQueue; answers how many.
    size_t AllowPositions(float margin, bool withStart);
    // The starting point's allowed positions become targets, as seeds.
    void SeedStartTargets();
    // The first guess of each of the `added` positions at the front of searchQueue, as seeds.
    void SeedAllowedPositions(size_t added);
    // Spreads the seeds' lowered steps to the positions from which they can be reached.
    void SpreadLoweredSteps();
    // Gives each unresolved escaper position the move towards the nearest target, if any.
    void ResolveEscapers();
    void SettleArrived(const Vec3& chaserPosition, float closenessDistance, bool withStart);

    // The first search of a chaser position: PrepareMargin, SearchFromTargets and
    // ResolveEscapers, on bit sets, level by level, when the board's moves are fixed node steps.
    void FirstSearch(float margin, bool withStart);
    // A search from `targets` over `allowed`: the escaper positions of `open` next to a
    // position it reaches take the move towards the nearest one (in nodeResult) and leave
    // `open`; the steps of what it reaches go to remaining. It stops once `open` (of
    // `openCount` positions) is empty.
    void SearchOnBits(const PositionBitSet& allowed, const PositionBitSet& targets, PositionBitSet& open,
                      size_t openCount);

    bool usable = false;
    MoveArray moves{};
    int32_t resolutionFactor = 0;
    int32_t nodeCount = 0;
    std::vector<Vec3> nodePositions;
    // The two parts of the keys "<position text>:<position text>" and
    // "<position index>:<position index>" of two nodes.
    std::vector<std::string> keyPrefixes;  // position text and ":"
    std::vector<std::string> nodeTexts;
    std::vector<std::string> indexKeyPrefixes;  // position index and ":"
    std::vector<std::string> nodeIndexTexts;
    std::vector<uint8_t> nodeFree;
    std::vector<int32_t> neighbours;  // nodeCount x 4, NONE off the board
    // As neighbours, but the spare node nodeCount (always BLOCKED in a search) where a move
    // leaves the board or stays in place.
    std::vector<int32_t> searchSteps;
    // The free nodes with an edge into a node, as offsets into one list: the searches only
    // ever step between free nodes.
    std::vector<int32_t> predecessorStart;
    std::vector<int32_t> predecessors;
    std::vector<int32_t> freeNodes;
    std::vector<int32_t> validNodes;  // validPositions as nodes, in order
    std::unordered_map<std::string, int32_t> textToNode;
    // None when the moves are not fixed node steps, or the board is one of corridors.
    std::optional<BitGridSteps> gridSteps;
    // Running distance from node a to node b at a * nodeCount + b, NONE without an entry.
    std::vector<int32_t> runningDistances;
    bool distancesMirrored = false;
    std::optional<Fill> fill;

    // Target closeness of every node, for the exits and starting point it was computed with.
    std::vector<Vec3> closenessDestinations;
    Vec3 closenessStart;
    float closenessLimit = 0.0f;
    bool closenessKnown = false;
    std::vector<uint8_t> nearExit;
    std::vector<uint8_t> nearStart;
    std::vector<int32_t> startNodes;  // the free nodes near the starting point

    // Scratch of one chaser position, kept to avoid allocations per call.
    std::vector<float> chaserDistance;
    std::vector<int32_t> remaining;  // steps to the nearest target, NONE or BLOCKED; one spare node
    struct Seed {
        int32_t node = 0;
        int32_t steps = 0;
    };
    std::vector<Seed> seeds;            // positions whose steps a lower margin changed
    std::vector<int32_t> blockedNodes;  // free nodes the current margin does not allow
    std::vector<int32_t> searchQueue;   // room for every node
    size_t queueLength = 0;
    std::vector<int8_t> result;       // per valid position: move index, ZERO_MOVE or UNRESOLVED
    std::vector<int32_t> unresolved;  // valid-position numbers still without a result
    std::vector<int8_t> nodeResult;   // the bit-set search's results, per node
};

}  // namespace cornered
