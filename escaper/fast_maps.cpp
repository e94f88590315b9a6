// The fast map engine's board graph and its all-pairs maps. In this file, in order:
// - Building the graph: the constructor's steps number the positions, link each node to its
//   neighbours and to the free nodes it can be reached from, list the valid positions as
//   nodes, and choose whether the first best-move search runs on bit sets.
// - Lookups: Matches, FindNode.
// - Distances and paths: one breadth-first search per valid position, then the pairs the
//   per-pair loop would store, their distances, and their paths.
// The best moves of a chaser position are in fast_maps_best_moves.cpp.
#include "escaper/fast_maps.h"

#include <string>

#include "board/constants.h"

namespace cornered {

FastMaps::FastMaps(const std::vector<Vec3>& allPositions, const std::unordered_set<std::string>& allPositionStrings,
                   const std::unordered_set<std::string>& forbiddenPositions, const std::vector<Vec3>& validPositions,
                   const MoveArray& boardMoves, int32_t gridStep)
    : moves(boardMoves), resolutionFactor(gridStep), nodeCount(static_cast<int32_t>(allPositions.size())) {
    if (!NumberPositions(allPositions, allPositionStrings, forbiddenPositions) || !LinkNeighbours()) return;
    ListPredecessors();
    MakeSearchSteps();
    if (!ListValidNodes(validPositions)) return;
    ChooseSearchOnBits();
    usable = true;
}

bool FastMaps::NumberPositions(const std::vector<Vec3>& allPositions,
                               const std::unordered_set<std::string>& allPositionStrings,
                               const std::unordered_set<std::string>& forbiddenPositions) {
    nodePositions = allPositions;
    nodeTexts.reserve(allPositions.size());
    nodeIndexTexts.reserve(allPositions.size());
    nodeFree.reserve(allPositions.size());
    for (int32_t node = 0; node < nodeCount; ++node) {
        const Vec3& position = allPositions[static_cast<size_t>(node)];
        std::string text = Utils::GetString(position);
        // The per-pair searches know positions only by text: the graph needs one node per text.
        if (!allPositionStrings.count(text) || !textToNode.emplace(text, node).second) return false;
        const bool free = !forbiddenPositions.count(text);
        nodeFree.push_back(free ? 1 : 0);
        if (free) freeNodes.push_back(node);
        nodeIndexTexts.push_back(std::to_string(Utils::GetPositionIndex(position, resolutionFactor)));
        indexKeyPrefixes.push_back(nodeIndexTexts.back() + Constants::COLON);
        keyPrefixes.push_back(text + Constants::COLON);
        nodeTexts.push_back(std::move(text));
    }
    return textToNode.size() == allPositionStrings.size();
}

bool FastMaps::LinkNeighbours() {
    neighbours.assign(static_cast<size_t>(nodeCount) * moves.size(), NONE);
    for (int32_t node = 0; node < nodeCount; ++node) {
        for (size_t moveIndex = 0; moveIndex < moves.size(); ++moveIndex) {
            const Vec3 next = Utils::GetRoundedPosition(nodePositions[static_cast<size_t>(node)] + moves[moveIndex],
                                                        resolutionFactor);
            const auto found = textToNode.find(Utils::GetString(next));
            if (found == textToNode.end()) continue;
            // Later steps start from the stepped-to vector; it must be the board position itself.
            if (!(nodePositions[static_cast<size_t>(found->second)] == next)) return false;
            neighbours[static_cast<size_t>(node) * moves.size() + moveIndex] = found->second;
        }
    }
    return true;
}

void FastMaps::ListPredecessors() {
    // Each node's count goes to the entry after it; summed, the entries are where the lists start.
    predecessorStart.assign(static_cast<size_t>(nodeCount) + 1, 0);
    for (const int32_t node : freeNodes) {
        for (size_t moveIndex = 0; moveIndex < moves.size(); ++moveIndex) {
            const int32_t next = neighbours[static_cast<size_t>(node) * moves.size() + moveIndex];
            if (next != NONE) ++predecessorStart[static_cast<size_t>(next) + 1];
        }
    }
    for (size_t node = 0; node < static_cast<size_t>(nodeCount); ++node) {
        predecessorStart[node + 1] += predecessorStart[node];
    }
    predecessors.assign(static_cast<size_t>(predecessorStart.back()), NONE);
    std::vector<int32_t> filled(predecessorStart.begin(), predecessorStart.end() - 1);
    for (const int32_t node : freeNodes) {
        for (size_t moveIndex = 0; moveIndex < moves.size(); ++moveIndex) {
            const int32_t next = neighbours[static_cast<size_t>(node) * moves.size() + moveIndex];
            if (next != NONE) predecessors[static_cast<size_t>(filled[static_cast<size_t>(next)]++)] = node;
        }
    }
}

void FastMaps::MakeSearchSteps() {
    // A search never steps off the board or back onto the position it steps from.
    searchSteps.resize(neighbours.size());
    for (size_t at = 0; at < neighbours.size(); ++at) {
        const int32_t next = neighbours[at];
        searchSteps[at] = next == NONE || next == static_cast<int32_t>(at / moves.size()) ? nodeCount : next;
    }
}

bool FastMaps::ListValidNodes(const std::vector<Vec3>& validPositions) {
    std::vector<uint8_t> listed(static_cast<size_t>(nodeCount), 0);
    validNodes.reserve(validPositions.size());
    for (const Vec3& position : validPositions) {
        const int32_t node = FindNode(position);
        if (node == NONE || !nodeFree[static_cast<size_t>(node)] || listed[static_cast<size_t>(node)]) return false;
        listed[static_cast<size_t>(node)] = 1;
        validNodes.push_back(node);
    }
    return true;
}

void FastMaps::ChooseSearchOnBits() {
    // A search on bit sets pays per level, the queue per step between free positions. On a
    // board of corridors (the maze of layout 5: about two free neighbours per free position)
    // the front is long and thin, levels are many and each adds few positions, and the queue
    // is faster; on open boards (three and a half) the bit sets are.
    size_t freeSteps = 0;
    for (const int32_t node : freeNodes) {
        for (size_t moveIndex = 0; moveIndex < moves.size(); ++moveIndex) {
            const int32_t next = neighbours[static_cast<size_t>(node) * moves.size() + moveIndex];
            freeSteps += next != NONE && nodeFree[static_cast<size_t>(next)] ? 1 : 0;
        }
    }
    if (freeSteps >= MIN_FREE_NEIGHBOURS_FOR_BITS * freeNodes.size()) {
        gridSteps = BitGridSteps::FromNeighbours(neighbours, nodeCount);
    }
}

bool FastMaps::Matches(const MoveArray& otherMoves, int32_t otherResolutionFactor) const {
    return moves == otherMoves && resolutionFactor == otherResolutionFactor;
}

int32_t FastMaps::FindNode(const Vec3& position) const {
    const auto found = textToNode.find(Utils::GetString(position));
    if (found == textToNode.end() || !(nodePositions[static_cast<size_t>(found->second)] == position)) return NONE;
    return found->second;
}

void FastMaps::FillDistanceAndPathMaps(DistanceMap& distanceMap, PathMap& pathMap) {
    Fill whole = StartFill(distanceMap);
    const size_t sources = validNodes.size();
    if (whole.startedEmpty) StoreDistancesInEmptyMap(whole, 0, sources, distanceMap);
    StorePaths(whole, 0, sources, pathMap);
    FinishFill(whole);
}

void FastMaps::FillDistanceAndPathMapsPiece(DistanceMap& distanceMap, PathMap& pathMap) {
    const size_t sources = validNodes.size();
    if (!fill) {
        fill = StartFill(distanceMap);
        // A map that was not empty got its distances with the searches.
        if (!fill->startedEmpty) fill->distancesDone = sources;
    } else if (fill->distancesDone < sources) {
        StoreDistancesInEmptyMap(*fill, fill->distancesDone, fill->distancesDone + 1, distanceMap);
        ++fill->distancesDone;
    } else {
        StorePaths(*fill, fill->pathsDone, fill->pathsDone + 1, pathMap);
        ++fill->pathsDone;
    }
    if (fill->distancesDone == sources && fill->pathsDone == sources) {
        FinishFill(*fill);
        fill.reset();
    }
}

size_t FastMaps::FillPiecesDone() const {
    if (!fill) return 0;
    return 1 + (fill->startedEmpty ? fill->distancesDone : validNodes.size()) + fill->pathsDone;
}

FastMaps::Fill FastMaps::StartFill(DistanceMap& distanceMap) {
    // The flat table mirrors the distance map only once every distance is in both.
    distancesMirrored = false;
    Fill started{SearchFromEverySource(),
                 {},
                 distanceMap.empty(),
                 0,
                 0,
                 std::vector<int32_t>(static_cast<size_t>(nodeCount), UNNUMBERED)};
    if (started.startedEmpty) {
        started.pairs = PairsForEmptyMap(started.searches);
        distanceMap.reserve(started.pairs.count * 2);
        runningDistances.assign(static_cast<size_t>(nodeCount) * static_cast<size_t>(nodeCount), NONE);
    } else {
        started.pairs = StoreMissingDistances(started.searches, distanceMap);
    }
    return started;
}

void FastMaps::FinishFill(const Fill& done) { distancesMirrored = done.startedEmpty; }

FastMaps::SourceSearches FastMaps::SearchFromEverySource() const {
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t sources = validNodes.size();
    const size_t moveCount = moves.size();
    // Rows are kept because a later source must know whether an earlier one reached it (the
    // per-pair loop then finds the pair already stored).
    SourceSearches searches{std::vector<int32_t>(sources * nodes, NONE), std::vector<int32_t>(sources * nodes, NONE)};
    std::vector<int32_t> queue;
    queue.reserve(nodes);
    for (size_t source = 0; source < sources; ++source) {
        int32_t* const depthRow = &searches.depth[source * nodes];
        int32_t* const parentRow = &searches.parent[source * nodes];
        const int32_t start = validNodes[source];
        queue.clear();
        queue.push_back(start);
        depthRow[start] = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const int32_t current = queue[head];
            for (size_t moveIndex = 0; moveIndex < moveCount; ++moveIndex) {
                const int32_t next = neighbours[static_cast<size_t>(current) * moveCount + moveIndex];
                if (next == NONE || !nodeFree[static_cast<size_t>(next)] || depthRow[next] != NONE) continue;
                depthRow[next] = depthRow[current] + 1;
                parentRow[next] = current;
                queue.push_back(next);
            }
        }
    }
    return searches;
}

FastMaps::StoredPairs FastMaps::PairsForEmptyMap(const SourceSearches& searches) const {
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t sources = validNodes.size();
    StoredPairs pairs{std::vector<uint8_t>(sources * sources, 0), 0};
    for (size_t first = 0; first < sources; ++first) {
        const int32_t* const depthRow = &searches.depth[first * nodes];
        const size_t from = static_cast<size_t>(validNodes[first]);
        for (size_t second = 0; second < sources; ++second) {
            const size_t to = static_cast<size_t>(validNodes[second]);
            if (second == first || depthRow[to] == NONE) continue;
            if (second < first && searches.depth[second * nodes + from] != NONE) continue;
            pairs.stores[first * sources + second] = 1;
            ++pairs.count;
        }
    }
    return pairs;
}

void FastMaps::StoreDistancesInEmptyMap(const Fill& underway, size_t firstSource, size_t endSource,
                                        DistanceMap& distanceMap) {
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t sources = validNodes.size();
    const SourceSearches& searches = underway.searches;
    const StoredPairs& pairs = underway.pairs;
    TextKeyMapFiller<int32_t> distances(distanceMap);
    for (size_t first = firstSource; first < endSource; ++first) {
        const int32_t* const depthRow = &searches.depth[first * nodes];
        const uint8_t* const storeRow = &pairs.stores[first * sources];
        const size_t from = static_cast<size_t>(validNodes[first]);
        for (size_t second = 0; second < sources; ++second) {
            if (!storeRow[second]) continue;
            const size_t to = static_cast<size_t>(validNodes[second]);
            const int32_t distance = depthRow[to] * resolutionFactor;
            distances.InsertOrAssign(keyPrefixes[from], nodeTexts[to], distance);
            distances.InsertOrAssign(keyPrefixes[to], nodeTexts[from], distance);
            runningDistances[from * nodes + to] = distance;
            runningDistances[to * nodes + from] = distance;
        }
    }
    distances.Flush();
}

FastMaps::StoredPairs FastMaps::StoreMissingDistances(const SourceSearches& searches, DistanceMap& distanceMap) const {
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t sources = validNodes.size();
    StoredPairs pairs{std::vector<uint8_t>(sources * sources, 0), 0};
    std::string key;
    for (size_t first = 0; first < sources; ++first) {
        const int32_t* const depthRow = &searches.depth[first * nodes];
        const size_t from = static_cast<size_t>(validNodes[first]);
        for (size_t second = 0; second < sources; ++second) {
            const size_t to = static_cast<size_t>(validNodes[second]);
            if (second == first || depthRow[to] == NONE) continue;
            if (distanceMap.count(PositionPairKey(from, to, key)) > 0) continue;
            pairs.stores[first * sources + second] = 1;
            ++pairs.count;
            const int32_t distance = depthRow[to] * resolutionFactor;
            distanceMap[PositionPairKey(from, to, key)] = distance;
            distanceMap[PositionPairKey(to, from, key)] = distance;
        }
    }
    return pairs;
}

void FastMaps::StorePaths(Fill& underway, size_t firstSource, size_t endSource, PathMap& pathMap) const {
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t sources = validNodes.size();
    const SourceSearches& searches = underway.searches;
    const StoredPairs& pairs = underway.pairs;
    std::vector<int32_t>& numberOfNode = underway.numberOfNode;
    if (firstSource == 0) pathMap.reserve(pathMap.size() + pairs.count);
    PathMapFiller paths(pathMap);
    for (size_t first = firstSource; first < endSource; ++first) {
        const int32_t* const depthRow = &searches.depth[first * nodes];
        const int32_t* const parentRow = &searches.parent[first * nodes];
        const uint8_t* const storeRow = &pairs.stores[first * sources];
        const size_t from = static_cast<size_t>(validNodes[first]);
        for (size_t second = 0; second < sources; ++second) {
            if (!storeRow[second]) continue;
            const size_t to = static_cast<size_t>(validNodes[second]);
            const int32_t steps = depthRow[to];
            PathMap::PositionNumber* const path =
                paths.InsertOrAssign(indexKeyPrefixes[from], nodeIndexTexts[to], static_cast<size_t>(steps) + 1);
            // Walked back from the far end along the first-discovery parents.
            int32_t node = static_cast<int32_t>(to);
            for (int32_t step = steps; step >= 0; --step) {
                int32_t& number = numberOfNode[static_cast<size_t>(node)];
                if (number == UNNUMBERED) number = paths.NumberOf(nodePositions[static_cast<size_t>(node)]);
                path[step] = static_cast<PathMap::PositionNumber>(number);
                node = parentRow[node];
            }
        }
    }
    paths.Flush();
}

}  // namespace cornered
