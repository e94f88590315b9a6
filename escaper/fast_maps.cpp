#include "escaper/fast_maps.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "board/constants.h"

namespace cornered {
namespace {

constexpr int8_t UNRESOLVED = -1;
constexpr int8_t ZERO_MOVE = 4;

// Map keys "<first part with its ':'><second part>", assembled in one reused buffer.
class KeyBuffer {
public:
    std::string_view Join(std::string_view prefix, std::string_view second) {
        const size_t size = prefix.size() + second.size();
        if (size > sizeof(shortText)) {
            longText.assign(prefix).append(second);
            return longText;
        }
        std::memcpy(shortText, prefix.data(), prefix.size());
        std::memcpy(shortText + prefix.size(), second.data(), second.size());
        return {shortText, size};
    }

private:
    char shortText[64] = {};
    std::string longText;
};

}  // namespace

FastMaps::FastMaps(const std::vector<Vec3>& allPositions, const std::unordered_set<std::string>& allPositionStrings,
                   const std::unordered_set<std::string>& forbiddenPositions, const std::vector<Vec3>& validPositions,
                   const MoveArray& boardMoves, int32_t gridStep)
    : moves(boardMoves), resolutionFactor(gridStep), nodeCount(static_cast<int32_t>(allPositions.size())) {
    nodePositions = allPositions;
    nodeTexts.reserve(allPositions.size());
    nodeIndexTexts.reserve(allPositions.size());
    nodeFree.reserve(allPositions.size());
    for (int32_t node = 0; node < nodeCount; ++node) {
        const Vec3& position = allPositions[static_cast<size_t>(node)];
        std::string text = Utils::GetString(position);
        // The per-pair searches know positions only by text: the graph needs one node per text.
        if (!allPositionStrings.count(text) || !textToNode.emplace(text, node).second) return;
        nodeFree.push_back(forbiddenPositions.count(text) ? 0 : 1);
        nodeIndexTexts.push_back(std::to_string(Utils::GetPositionIndex(position, resolutionFactor)));
        indexKeyPrefixes.push_back(nodeIndexTexts.back() + Constants::COLON);
        keyPrefixes.push_back(text + Constants::COLON);
        nodeTexts.push_back(std::move(text));
    }
    if (textToNode.size() != allPositionStrings.size()) return;

    neighbours.assign(static_cast<size_t>(nodeCount) * moves.size(), NONE);
    std::vector<int32_t> predecessorCount(static_cast<size_t>(nodeCount), 0);
    for (int32_t node = 0; node < nodeCount; ++node) {
        for (size_t moveIndex = 0; moveIndex < moves.size(); ++moveIndex) {
            const Vec3 next = Utils::GetRoundedPosition(nodePositions[static_cast<size_t>(node)] + moves[moveIndex],
                                                        resolutionFactor);
            const auto found = textToNode.find(Utils::GetString(next));
            if (found == textToNode.end()) continue;
            // Later steps start from the stepped-to vector; it must be the board position itself.
            if (!(nodePositions[static_cast<size_t>(found->second)] == next)) return;
            neighbours[static_cast<size_t>(node) * moves.size() + moveIndex] = found->second;
            ++predecessorCount[static_cast<size_t>(found->second)];
        }
    }
    predecessorStart.assign(static_cast<size_t>(nodeCount) + 1, 0);
    for (int32_t node = 0; node < nodeCount; ++node) {
        predecessorStart[static_cast<size_t>(node) + 1] =
            predecessorStart[static_cast<size_t>(node)] + predecessorCount[static_cast<size_t>(node)];
    }
    predecessors.assign(static_cast<size_t>(predecessorStart.back()), NONE);
    std::vector<int32_t> filled(predecessorStart.begin(), predecessorStart.end() - 1);
    for (int32_t node = 0; node < nodeCount; ++node) {
        for (size_t moveIndex = 0; moveIndex < moves.size(); ++moveIndex) {
            const int32_t next = neighbours[static_cast<size_t>(node) * moves.size() + moveIndex];
            if (next != NONE) predecessors[static_cast<size_t>(filled[static_cast<size_t>(next)]++)] = node;
        }
    }

    std::vector<uint8_t> listed(static_cast<size_t>(nodeCount), 0);
    validNodes.reserve(validPositions.size());
    for (const Vec3& position : validPositions) {
        const int32_t node = FindNode(position);
        if (node == NONE || !nodeFree[static_cast<size_t>(node)] || listed[static_cast<size_t>(node)]) return;
        listed[static_cast<size_t>(node)] = 1;
        validNodes.push_back(node);
    }
    usable = true;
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
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t sources = validNodes.size();
    const size_t moveCount = moves.size();
    // One search per source; rows are kept because a later source must know whether an
    // earlier one reached it (the per-pair loop then finds the pair already stored).
    std::vector<int32_t> depth(sources * nodes, NONE);
    std::vector<int32_t> parent(sources * nodes, NONE);
    std::vector<int32_t> queue;
    queue.reserve(nodes);
    for (size_t source = 0; source < sources; ++source) {
        int32_t* const depthRow = &depth[source * nodes];
        int32_t* const parentRow = &parent[source * nodes];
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

    const bool startedEmpty = distanceMap.empty();
    KeyBuffer key;
    std::vector<uint8_t> stores(sources * sources, 0);
    size_t storeCount = 0;
    for (size_t first = 0; first < sources; ++first) {
        const int32_t* const depthRow = &depth[first * nodes];
        const size_t from = static_cast<size_t>(validNodes[first]);
        for (size_t second = 0; second < sources; ++second) {
            const size_t to = static_cast<size_t>(validNodes[second]);
            if (second == first || depthRow[to] == NONE) continue;
            bool held = false;
            if (startedEmpty) {
                // Stored from the other end when that end came first and reached this one.
                held = second < first && depth[second * nodes + from] != NONE;
            } else {
                held = distanceMap.count(key.Join(keyPrefixes[from], nodeTexts[to])) > 0;
            }
            if (held) continue;
            stores[first * sources + second] = 1;
            ++storeCount;
            if (!startedEmpty) {
                // Later pairs look the map up, so this pair must be in it before they are tested.
                const int32_t distance = depthRow[to] * resolutionFactor;
                distanceMap[key.Join(keyPrefixes[from], nodeTexts[to])] = distance;
                distanceMap[key.Join(keyPrefixes[to], nodeTexts[from])] = distance;
            }
        }
    }

    if (startedEmpty) {
        distanceMap.reserve(storeCount * 2);
        runningDistances.assign(nodes * nodes, NONE);
    }
    pathMap.reserve(pathMap.size() + storeCount);
    TextKeyMapFiller<int32_t> distances(distanceMap);
    PathMapFiller paths(pathMap);
    constexpr int32_t UNNUMBERED = -1;
    std::vector<int32_t> numberOfNode(nodes, UNNUMBERED);  // in the path map, as nodes are first met
    for (size_t first = 0; first < sources; ++first) {
        const int32_t* const depthRow = &depth[first * nodes];
        const int32_t* const parentRow = &parent[first * nodes];
        const uint8_t* const storeRow = &stores[first * sources];
        const size_t from = static_cast<size_t>(validNodes[first]);
        for (size_t second = 0; second < sources; ++second) {
            if (!storeRow[second]) continue;
            const size_t to = static_cast<size_t>(validNodes[second]);
            const int32_t steps = depthRow[to];
            if (startedEmpty) {
                const int32_t distance = steps * resolutionFactor;
                distances.InsertOrAssign(key.Join(keyPrefixes[from], nodeTexts[to]), distance);
                distances.InsertOrAssign(key.Join(keyPrefixes[to], nodeTexts[from]), distance);
                runningDistances[from * nodes + to] = distance;
                runningDistances[to * nodes + from] = distance;
            }
            PathMap::PositionNumber* const path = paths.InsertOrAssign(
                key.Join(indexKeyPrefixes[from], nodeIndexTexts[to]), static_cast<size_t>(steps) + 1);
            int32_t node = static_cast<int32_t>(to);
            for (int32_t step = steps; step >= 0; --step) {
                int32_t& number = numberOfNode[static_cast<size_t>(node)];
                if (number == UNNUMBERED) number = paths.NumberOf(nodePositions[static_cast<size_t>(node)]);
                path[step] = static_cast<PathMap::PositionNumber>(number);
                node = parentRow[node];
            }
        }
    }
    distances.Flush();
    paths.Flush();
    distancesMirrored = startedEmpty;
}

void FastMaps::UpdateChaserDistances(int32_t chaserNode, const Vec3& chaserPosition,
                                     const DistanceMap& distanceMap) {
    const size_t nodes = static_cast<size_t>(nodeCount);
    chaserDistance.assign(nodes, 0.0f);
    KeyBuffer key;
    for (size_t node = 0; node < nodes; ++node) {
        if (!nodeFree[node]) continue;
        int32_t stored = NONE;
        if (distancesMirrored) {
            // The table is symmetric (both orders are stored together): read the chaser's row.
            stored = runningDistances[static_cast<size_t>(chaserNode) * nodes + node];
        } else {
            const auto entry = distanceMap.find(key.Join(keyPrefixes[node], nodeTexts[static_cast<size_t>(chaserNode)]));
            if (entry != distanceMap.end()) stored = entry->second;
        }
        chaserDistance[node] =
            stored != NONE ? static_cast<float>(stored) : Utils::GetDistance(nodePositions[node], chaserPosition);
    }
}

void FastMaps::UpdateTargetCloseness(const BestMoveQuery& query) {
    if (closenessKnown && closenessDestinations == *query.destinations && closenessStart == query.initialPosition &&
        closenessLimit == query.closenessDistance) {
        return;
    }
    const size_t nodes = static_cast<size_t>(nodeCount);
    nearExit.assign(nodes, 0);
    nearStart.assign(nodes, 0);
    for (size_t node = 0; node < nodes; ++node) {
        for (const Vec3& destination : *query.destinations) {
            if (Utils::GetDistance(nodePositions[node], destination) < query.closenessDistance) {
                nearExit[node] = 1;
                break;
            }
        }
        nearStart[node] = Utils::GetDistance(nodePositions[node], query.initialPosition) < query.closenessDistance;
    }
    closenessDestinations = *query.destinations;
    closenessStart = query.initialPosition;
    closenessLimit = query.closenessDistance;
    closenessKnown = true;
}

size_t FastMaps::PrepareMargin(float margin, bool withStart) {
    size_t count = 0;
    searchQueue.clear();
    for (int32_t node = 0; node < nodeCount; ++node) {
        const size_t at = static_cast<size_t>(node);
        if (!nodeFree[at] || chaserDistance[at] < margin) {
            remaining[at] = BLOCKED;
            continue;
        }
        ++count;
        if (nearExit[at] || (withStart && nearStart[at])) {
            remaining[at] = 0;
            searchQueue.push_back(node);
        } else {
            remaining[at] = NONE;
        }
    }
    return count;
}

void FastMaps::SearchFromTargets() {
    for (size_t head = 0; head < searchQueue.size(); ++head) {
        const size_t current = static_cast<size_t>(searchQueue[head]);
        const int32_t next = remaining[current] + 1;
        const int32_t* slot = predecessors.data() + predecessorStart[current];
        const int32_t* const end = predecessors.data() + predecessorStart[current + 1];
        for (; slot != end; ++slot) {
            if (remaining[static_cast<size_t>(*slot)] != NONE) continue;
            remaining[static_cast<size_t>(*slot)] = next;
            searchQueue.push_back(*slot);
        }
    }
}

void FastMaps::ResolveEscapers() {
    const size_t moveCount = moves.size();
    size_t kept = 0;
    for (const int32_t escaper : unresolved) {
        const int32_t node = validNodes[static_cast<size_t>(escaper)];
        const int32_t* const next = &neighbours[static_cast<size_t>(node) * moveCount];
        int32_t bestRemaining = std::numeric_limits<int32_t>::max();
        int8_t bestMoveIndex = UNRESOLVED;
        for (size_t moveIndex = 0; moveIndex < moveCount; ++moveIndex) {
            // The search from the escaper never steps back onto its own position.
            if (next[moveIndex] == NONE || next[moveIndex] == node) continue;
            const int32_t left = remaining[static_cast<size_t>(next[moveIndex])];
            if (left >= 0 && left < bestRemaining) {
                bestRemaining = left;
                bestMoveIndex = static_cast<int8_t>(moveIndex);
            }
        }
        if (bestMoveIndex != UNRESOLVED) {
            result[static_cast<size_t>(escaper)] = bestMoveIndex;
        } else {
            unresolved[kept++] = escaper;
        }
    }
    unresolved.resize(kept);
}

void FastMaps::SettleArrived(const Vec3& chaserPosition, float closenessDistance, bool withStart) {
    size_t kept = 0;
    for (const int32_t escaper : unresolved) {
        const size_t node = static_cast<size_t>(validNodes[static_cast<size_t>(escaper)]);
        if (Utils::GetDistance(nodePositions[node], chaserPosition) < closenessDistance || nearExit[node] ||
            (withStart && nearStart[node])) {
            result[static_cast<size_t>(escaper)] = ZERO_MOVE;
        } else {
            unresolved[kept++] = escaper;
        }
    }
    unresolved.resize(kept);
}

void FastMaps::FillBestMoves(int32_t chaserNode, const Vec3& chaserPosition, const BestMoveQuery& query,
                             const DistanceMap& distanceMap, BestMoveMap& bestMoveMap) {
    constexpr size_t COUNTED_MARGINS = 16;
    const size_t nodes = static_cast<size_t>(nodeCount);
    UpdateChaserDistances(chaserNode, chaserPosition, distanceMap);
    UpdateTargetCloseness(query);
    remaining.assign(nodes, BLOCKED);
    searchQueue.reserve(nodes);
    result.assign(validNodes.size(), UNRESOLVED);
    unresolved.resize(validNodes.size());
    for (size_t escaper = 0; escaper < validNodes.size(); ++escaper) unresolved[escaper] = static_cast<int32_t>(escaper);

    // A margin allows the free positions whose chaser distance is not below it. The set only
    // grows as the margin falls, so a margin allowing as many positions as the one before
    // allows the same ones and finds nothing new. Long schedules count on a sorted copy.
    const MarginSchedule& margins = *query.margins;
    std::vector<float> sortedDistances;
    if (margins.loopMargins.size() > COUNTED_MARGINS) {
        for (size_t node = 0; node < nodes; ++node) {
            if (nodeFree[node]) sortedDistances.push_back(chaserDistance[node]);
        }
        std::sort(sortedDistances.begin(), sortedDistances.end());
    }
    if (!margins.loopMargins.empty()) SettleArrived(chaserPosition, query.closenessDistance, false);
    size_t lastCount = std::numeric_limits<size_t>::max();
    for (const float margin : margins.loopMargins) {
        if (unresolved.empty()) break;
        size_t count = 0;
        if (!sortedDistances.empty()) {
            count = static_cast<size_t>(sortedDistances.end() -
                                        std::lower_bound(sortedDistances.begin(), sortedDistances.end(), margin));
            if (count == lastCount) continue;
            PrepareMargin(margin, false);
        } else {
            count = PrepareMargin(margin, false);
            if (count == lastCount) continue;
        }
        lastCount = count;
        SearchFromTargets();
        ResolveEscapers();
    }
    if (!unresolved.empty()) {
        SettleArrived(chaserPosition, query.closenessDistance, true);
        PrepareMargin(margins.lastMargin, true);
        SearchFromTargets();
        ResolveEscapers();
    }

    const std::string& prefix = keyPrefixes[static_cast<size_t>(chaserNode)];
    KeyBuffer key;
    TextKeyMapFiller<Vec3> entries(bestMoveMap);
    for (size_t escaper = 0; escaper < validNodes.size(); ++escaper) {
        if (result[escaper] == UNRESOLVED) continue;
        const Vec3 move = result[escaper] == ZERO_MOVE ? Vec3{} : moves[static_cast<size_t>(result[escaper])];
        entries.TryEmplace(key.Join(prefix, nodeTexts[static_cast<size_t>(validNodes[escaper])]), move);
    }
    entries.Flush();
}

}  // namespace cornered
