// The fast map engine's best moves of one chaser position. In this file, in order:
// - What the query gives every node: its chaser distance, and whether it is near a target.
// - The queue search of a margin: PrepareMargin and SearchFromTargets for the first margin;
//   WidenSearch for each lower one, whose steps allow the positions the margin adds, seed
//   them and spread what they shorten.
// - Settling escaper positions: ResolveEscapers (the move towards the nearest target),
//   SettleArrived (the zero move).
// - The margin schedule: SearchMargins.
// - The first search on bit sets, on boards of fixed node steps: SearchOnBits, FirstSearch.
// - Storing the entries: FillBestMoves.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "escaper/fast_maps.h"

namespace cornered {
namespace {

constexpr int8_t UNRESOLVED = -1;
constexpr int8_t ZERO_MOVE = 4;

}  // namespace

void FastMaps::UpdateChaserDistances(int32_t chaserNode, const Vec3& chaserPosition, const DistanceMap& distanceMap) {
    const size_t nodes = static_cast<size_t>(nodeCount);
    chaserDistance.assign(nodes, 0.0f);
    std::string key;
    for (const int32_t freeNode : freeNodes) {
        const auto node = static_cast<size_t>(freeNode);
        int32_t stored = NONE;
        if (distancesMirrored) {
            // The table is symmetric (both orders are stored together): read the chaser's row.
            stored = runningDistances[static_cast<size_t>(chaserNode) * nodes + node];
        } else {
            const auto entry = distanceMap.find(PositionPairKey(node, static_cast<size_t>(chaserNode), key));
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
    startNodes.clear();
    for (const int32_t node : freeNodes) {
        if (nearStart[static_cast<size_t>(node)]) startNodes.push_back(node);
    }
    closenessDestinations = *query.destinations;
    closenessStart = query.initialPosition;
    closenessLimit = query.closenessDistance;
    closenessKnown = true;
}

// PrepareMargin, SearchFromTargets and ResolveEscapers run for every chaser position over
// nearly every node, and their tests go either way at random: they are written without
// branches on them, so that the processor does not keep guessing them wrong.
void FastMaps::PrepareMargin(float margin, bool withStart) {
    // The positions that are not free stay BLOCKED from the start of the chaser position.
    size_t queued = 0;
    int32_t* const queue = searchQueue.data();
    const auto startCounts = static_cast<uint8_t>(withStart ? 1 : 0);
    blockedNodes.resize(freeNodes.size());
    size_t blocked = 0;
    for (const int32_t node : freeNodes) {
        const auto at = static_cast<size_t>(node);
        const auto allowed = static_cast<uint8_t>(!(chaserDistance[at] < margin));
        const uint8_t target = allowed & (nearExit[at] | (nearStart[at] & startCounts));
        remaining[at] = allowed == 0 ? BLOCKED : (target != 0 ? 0 : NONE);
        queue[queued] = node;
        queued += target;
        blockedNodes[blocked] = node;
        blocked += 1u - allowed;
    }
    blockedNodes.resize(blocked);
    queueLength = queued;
}

void FastMaps::SearchFromTargets() {
    // Every node is queued at most once; the queue has room for all of them and one more,
    // as every neighbour is written to it before it counts as queued.
    int32_t* const queue = searchQueue.data();
    int32_t* const left = remaining.data();
    const int32_t* const from = predecessors.data();
    size_t queued = queueLength;
    for (size_t head = 0; head < queued; ++head) {
        const auto current = static_cast<size_t>(queue[head]);
        const int32_t next = left[current] + 1;
        const int32_t* const end = from + predecessorStart[current + 1];
        for (const int32_t* slot = from + predecessorStart[current]; slot != end; ++slot) {
            const auto node = static_cast<size_t>(*slot);
            const int32_t was = left[node];
            const int32_t fresh = was == NONE ? 1 : 0;
            left[node] = was + fresh * (next - was);
            queue[queued] = *slot;
            queued += static_cast<size_t>(fresh);
        }
    }
    queueLength = queued;
}

// WidenSearch runs for every lower margin of every chaser position: its steps are inline.
bool FastMaps::WidenSearch(float margin, bool withStart) {
    // Positions the lower margin allows, and starting points that become targets, get their
    // first guess: 0 for a target, else one more than their nearest allowed neighbour.
    seeds.clear();
    const size_t added = AllowPositions(margin, withStart);
    if (withStart) SeedStartTargets();
    if (added == 0 && seeds.empty()) return false;
    SeedAllowedPositions(added);
    SpreadLoweredSteps();
    return true;
}

inline size_t FastMaps::AllowPositions(float margin, bool withStart) {
    size_t added = 0;
    size_t stillBlocked = 0;
    const auto startCounts = static_cast<uint8_t>(withStart ? 1 : 0);
    for (const int32_t node : blockedNodes) {
        const auto at = static_cast<size_t>(node);
        const bool allowed = !(chaserDistance[at] < margin);
        const uint8_t target = nearExit[at] | (nearStart[at] & startCounts);
        remaining[at] = allowed ? (target != 0 ? 0 : NONE) : BLOCKED;
        blockedNodes[stillBlocked] = node;
        stillBlocked += allowed ? 0 : 1;
        searchQueue[added] = node;
        added += allowed ? 1 : 0;
    }
    blockedNodes.resize(stillBlocked);
    return added;
}

inline void FastMaps::SeedStartTargets() {
    for (const int32_t node : startNodes) {
        int32_t& left = remaining[static_cast<size_t>(node)];
        if (left == BLOCKED || left == 0) continue;
        left = 0;
        seeds.push_back({node, 0});
    }
}

inline void FastMaps::SeedAllowedPositions(size_t added) {
    const size_t moveCount = moves.size();
    for (size_t i = 0; i < added; ++i) {
        const int32_t node = searchQueue[i];
        const auto at = static_cast<size_t>(node);
        if (remaining[at] == 0) {
            seeds.push_back({node, 0});
            continue;
        }
        // As unsigned, NONE and BLOCKED lie above every count of steps.
        auto nearest = static_cast<uint32_t>(BLOCKED);
        for (size_t moveIndex = 0; moveIndex < moveCount; ++moveIndex) {
            const int32_t next = searchSteps[at * moveCount + moveIndex];
            nearest = std::min(nearest, static_cast<uint32_t>(remaining[static_cast<size_t>(next)]));
        }
        if (nearest == static_cast<uint32_t>(BLOCKED)) continue;
        const auto steps = static_cast<int32_t>(nearest) + 1;
        remaining[at] = steps;
        seeds.push_back({node, steps});
    }
}

inline void FastMaps::SpreadLoweredSteps() {
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.steps < b.steps; });
    // The lowered steps spread to the positions from which they can be reached, nearest
    // first, merging the seeds into the search queue in order of their steps. A position is
    // queued at most once, as nothing met later can lower it again; a seed that was lowered
    // meanwhile is passed over.
    const int32_t* const from = predecessors.data();
    int32_t* const queue = searchQueue.data();
    size_t head = 0;
    size_t queued = 0;
    size_t nextSeed = 0;
    while (true) {
        int32_t current = NONE;
        if (nextSeed < seeds.size() &&
            (head == queued || seeds[nextSeed].steps <= remaining[static_cast<size_t>(queue[head])])) {
            const Seed seed = seeds[nextSeed++];
            if (remaining[static_cast<size_t>(seed.node)] != seed.steps) continue;
            current = seed.node;
        } else if (head < queued) {
            current = queue[head++];
        } else {
            break;
        }
        const auto at = static_cast<size_t>(current);
        const int32_t next = remaining[at] + 1;
        const int32_t* const end = from + predecessorStart[at + 1];
        for (const int32_t* slot = from + predecessorStart[at]; slot != end; ++slot) {
            // Lowered where allowed and not as near already (NONE, as unsigned, is above all).
            int32_t& left = remaining[static_cast<size_t>(*slot)];
            const int32_t was = left;
            const int32_t lowered = static_cast<int32_t>(was != BLOCKED) &
                                    static_cast<int32_t>(static_cast<uint32_t>(was) > static_cast<uint32_t>(next));
            left = was + lowered * (next - was);
            queue[queued] = *slot;
            queued += static_cast<size_t>(lowered);
        }
    }
}

void FastMaps::ResolveEscapers() {
    const size_t moveCount = moves.size();
    const int32_t* const left = remaining.data();
    // A move's steps to the nearest target, as unsigned, above its index: the smallest wins,
    // and among equal steps the lowest index. NONE and BLOCKED lie above every real count of
    // steps, so neither they nor the board's edge (which leads to the spare node) ever win.
    constexpr uint64_t UNREACHED = uint64_t{static_cast<uint32_t>(BLOCKED)} << 8;
    size_t kept = 0;
    for (const int32_t escaper : unresolved) {
        const int32_t node = validNodes[static_cast<size_t>(escaper)];
        const int32_t* const next = &searchSteps[static_cast<size_t>(node) * moveCount];
        uint64_t nearest = std::numeric_limits<uint64_t>::max();
        for (size_t moveIndex = 0; moveIndex < moveCount; ++moveIndex) {
            const uint64_t steps = static_cast<uint32_t>(left[next[moveIndex]]);
            nearest = std::min(nearest, steps << 8 | moveIndex);
        }
        const bool reached = nearest < UNREACHED;
        int8_t& settled = result[static_cast<size_t>(escaper)];
        settled = reached ? static_cast<int8_t>(nearest & 0xFF) : settled;
        unresolved[kept] = escaper;
        kept += reached ? 0 : 1;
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

void FastMaps::SearchMargins(const Vec3& chaserPosition, const BestMoveQuery& query) {
    constexpr size_t COUNTED_MARGINS = 16;
    const size_t nodes = static_cast<size_t>(nodeCount);
    remaining.assign(nodes + 1, BLOCKED);  // and the spare node, which stays BLOCKED
    searchQueue.resize(nodes + 1);
    result.assign(validNodes.size(), UNRESOLVED);
    unresolved.resize(validNodes.size());
    for (size_t escaper = 0; escaper < validNodes.size(); ++escaper)
        unresolved[escaper] = static_cast<int32_t>(escaper);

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
    // The first margin's search runs from scratch; each later one only follows what the
    // positions it adds (and, at the last margin, the starting point as a target) change.
    if (!margins.loopMargins.empty()) SettleArrived(chaserPosition, query.closenessDistance, false);
    bool searched = false;
    size_t lastCount = std::numeric_limits<size_t>::max();
    for (const float margin : margins.loopMargins) {
        if (unresolved.empty()) break;
        if (!sortedDistances.empty()) {
            const auto count = static_cast<size_t>(
                sortedDistances.end() - std::lower_bound(sortedDistances.begin(), sortedDistances.end(), margin));
            if (count == lastCount) continue;
            lastCount = count;
        }
        if (!searched) {
            FirstSearch(margin, false);
            searched = true;
        } else if (WidenSearch(margin, false)) {
            ResolveEscapers();
        }
    }
    if (!unresolved.empty()) {
        SettleArrived(chaserPosition, query.closenessDistance, true);
        if (!searched) {
            FirstSearch(margins.lastMargin, true);
        } else if (WidenSearch(margins.lastMargin, true)) {
            ResolveEscapers();
        }
    }
}

void FastMaps::SearchOnBits(const PositionBitSet& allowed, const PositionBitSet& targets, PositionBitSet& open,
                            size_t openCount) {
    constexpr size_t WORDS = PositionBitSet::WORDS;
    const BitGridSteps& steps = *gridSteps;
    // Level by level: the frontier holds the positions first reached at this level, so an
    // open escaper position next to it has its nearest allowed neighbour there; among those
    // the lowest move index wins. Only the words around the frontier can change, and the
    // frontier is usually a few words of a long front.
    std::array<PositionBitSet, 2> frontiers{targets, PositionBitSet()};
    PositionBitSet reached = targets;
    size_t low = WORDS;  // the frontier's first and last words that are not empty
    size_t high = 0;
    for (size_t word = 0; word < WORDS; ++word) {
        if (targets.Word(word) == 0) continue;
        low = std::min(low, word);
        high = word;
        for (uint64_t bits = targets.Word(word); bits != 0; bits &= bits - 1) {
            remaining[word * 64 + static_cast<size_t>(__builtin_ctzll(bits))] = 0;
        }
    }
    int32_t level = 0;
    size_t current = 0;
    while (low <= high && openCount > 0) {
        PositionBitSet& frontier = frontiers[current];
        PositionBitSet& next = frontiers[1 - current];
        const size_t first = low > 0 ? low - 1 : 0;
        const size_t last = std::min(high + 1, WORDS - 1);
        ++level;
        size_t nextLow = WORDS;
        size_t nextHigh = 0;
        for (size_t word = first; word <= last; ++word) {
            std::array<uint64_t, BitGridSteps::MOVES> from{};
            uint64_t any = 0;
            for (size_t move = 0; move < BitGridSteps::MOVES; ++move) {
                from[move] = steps.StepBackWord(frontier, move, word);
                any |= from[move];
            }
            const uint64_t fresh = any & allowed.Word(word) & ~reached.Word(word);
            next.Word(word) = fresh;
            if (fresh != 0) {
                nextLow = std::min(nextLow, word);
                nextHigh = word;
                reached.Word(word) |= fresh;
                for (uint64_t bits = fresh; bits != 0; bits &= bits - 1) {
                    remaining[word * 64 + static_cast<size_t>(__builtin_ctzll(bits))] = level;
                }
            }
            uint64_t waiting = open.Word(word);
            if ((waiting & any) == 0) continue;
            for (size_t move = 0; move < BitGridSteps::MOVES; ++move) {
                uint64_t taking = from[move] & waiting;
                waiting &= ~taking;
                for (; taking != 0; taking &= taking - 1) {
                    nodeResult[word * 64 + static_cast<size_t>(__builtin_ctzll(taking))] = static_cast<int8_t>(move);
                    --openCount;
                }
            }
            open.Word(word) = waiting;
        }
        // The frontier's buffer becomes the next level's, which expects it empty.
        for (size_t word = low; word <= high; ++word) frontier.Word(word) = 0;
        current = 1 - current;
        low = nextLow;
        high = nextHigh;
    }
}

void FastMaps::FirstSearch(float margin, bool withStart) {
    if (!gridSteps) {
        PrepareMargin(margin, withStart);
        SearchFromTargets();
        ResolveEscapers();
        return;
    }
    // As PrepareMargin, with the allowed positions and the targets as bits.
    PositionBitSet allowed;
    PositionBitSet targets;
    PositionBitSet open;
    const auto startCounts = static_cast<uint8_t>(withStart ? 1 : 0);
    blockedNodes.resize(freeNodes.size());
    size_t blocked = 0;
    for (const int32_t node : freeNodes) {
        const auto at = static_cast<size_t>(node);
        const auto allowedHere = static_cast<uint8_t>(!(chaserDistance[at] < margin));
        const uint8_t target = allowedHere & (nearExit[at] | (nearStart[at] & startCounts));
        remaining[at] = allowedHere == 0 ? BLOCKED : NONE;
        const uint64_t bit = uint64_t{1} << (at % 64);
        allowed.Word(at / 64) |= allowedHere != 0 ? bit : 0;
        targets.Word(at / 64) |= target != 0 ? bit : 0;
        blockedNodes[blocked] = node;
        blocked += 1u - allowedHere;
    }
    blockedNodes.resize(blocked);
    for (const int32_t escaper : unresolved) open.Add(validNodes[static_cast<size_t>(escaper)]);
    nodeResult.assign(static_cast<size_t>(nodeCount), UNRESOLVED);
    SearchOnBits(allowed, targets, open, unresolved.size());
    size_t kept = 0;
    for (const int32_t escaper : unresolved) {
        const int8_t found = nodeResult[static_cast<size_t>(validNodes[static_cast<size_t>(escaper)])];
        result[static_cast<size_t>(escaper)] = found != UNRESOLVED ? found : result[static_cast<size_t>(escaper)];
        unresolved[kept] = escaper;
        kept += found == UNRESOLVED ? 1 : 0;
    }
    unresolved.resize(kept);
}

void FastMaps::FillBestMoves(int32_t chaserNode, const Vec3& chaserPosition, const BestMoveQuery& query,
                             const DistanceMap& distanceMap, BestMoveMap& bestMoveMap) {
    UpdateChaserDistances(chaserNode, chaserPosition, distanceMap);
    UpdateTargetCloseness(query);
    SearchMargins(chaserPosition, query);

    // Writing a key's bytes could change any array as far as the compiler knows: what the
    // loop reads is held in locals.
    std::array<Vec3, ZERO_MOVE + 1> moveOf{};  // by result: the moves, then the zero move
    std::copy(moves.begin(), moves.end(), moveOf.begin());
    const std::string_view prefix = keyPrefixes[static_cast<size_t>(chaserNode)];
    const int8_t* const found = result.data();
    const int32_t* const escaperNodes = validNodes.data();
    const size_t escapers = validNodes.size();
    TextKeyMapFiller<Vec3> entries(bestMoveMap);
    for (size_t escaper = 0; escaper < escapers; ++escaper) {
        const int8_t move = found[escaper];
        if (move == UNRESOLVED) continue;
        entries.TryEmplace(prefix, nodeTexts[static_cast<size_t>(escaperNodes[escaper])],
                           moveOf[static_cast<uint8_t>(move)]);
    }
    entries.Flush();
}

}  // namespace cornered
