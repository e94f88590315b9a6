// Building the shipped layouts' maps: each layout alone, all five on two cores, and the fast
// best-move computation of one chaser position against the per-pair reference searches.
//
//   build/release/bench/map_build_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "bench/map_bench_support.h"
#include "escaper/board_maps.h"
#include "escaper/map_builder.h"

namespace cornered::bench {
namespace {

// Everything a chase scene without a shipped map does: board, distances and paths (path file
// written), best moves of every chaser position, best-move file written. Freeing the maps
// afterwards (at scene end, or never in the map builder tool) is not timed.
void BM_BuildLayoutMaps(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const BoardLayout layout = ShippedLayout(number);
    const TempFolder folder{"bench"};
    const std::unique_ptr<Engine> engine = MakeEngine(folder.Path(), number);
    MapBuildResult built;
    for (auto _ : state) {
        auto builder = std::make_unique<LayoutMapBuilder>(*engine, layout);
        built = builder->Build();
        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
    state.counters["free_positions"] = static_cast<double>(built.freePositions);
    state.counters["best_moves"] = static_cast<double>(built.bestMoveEntries);
    state.counters["paths"] = static_cast<double>(built.pathEntries);
}
BENCHMARK(BM_BuildLayoutMaps)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond)->UseRealTime();

// The five layouts shared out to two worker threads, as the build runs two map builds at once.
void BM_BuildAllLayoutsOnTwoCores(benchmark::State& state) {
    constexpr int WORKERS = 2;
    std::vector<BoardLayout> layouts;
    for (int number = 1; number <= LAYOUT_COUNT; ++number) layouts.push_back(ShippedLayout(number));
    const TempFolder folder{"bench"};
    for (auto _ : state) {
        std::vector<std::unique_ptr<Engine>> engines;
        std::vector<std::unique_ptr<LayoutMapBuilder>> builders(LAYOUT_COUNT);
        for (int i = 0; i < LAYOUT_COUNT; ++i) engines.push_back(MakeEngine(folder.Path(), i + 1));
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < WORKERS; ++w) {
            workers.emplace_back([&] {
                for (int i = next++; i < LAYOUT_COUNT; i = next++) {
                    const auto slot = static_cast<size_t>(i);
                    builders[slot] = std::make_unique<LayoutMapBuilder>(*engines[slot], layouts[slot]);
                    benchmark::DoNotOptimize(builders[slot]->Build());
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
        state.PauseTiming();
        builders.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAllLayoutsOnTwoCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shipped layout's board with its occupancy and distance maps made: where the best-move
// benchmarks start.
struct PreparedBoard {
    explicit PreparedBoard(const BoardLayout& layout) : maps(LayoutBoard(layout), LayoutMapRules(layout), "Escaper") {
        maps.FillDistanceAndPathMaps();
    }

    BoardMaps maps;
};

// The best moves per chaser position, fast and per pair, on the same board with the same
// distance map, in milliseconds per chaser position and as their ratio. The fast engine runs
// as a build runs it, every chaser position into one empty map, so that what a build pays
// once (the map's table) is shared out over the positions as it is in a build; the per-pair
// reference, far too slow for every position, runs on a bounded sample of them, each into an
// empty map. The two take turns for a few rounds and each keeps its best round, so that a
// moment when the shared machine is slow does not weigh on one side only.
void BM_BestMovesPerChaserPositionFastVsPerPair(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t CHASER_SAMPLE = 3;
    constexpr int ROUNDS = 7;
    const int number = static_cast<int>(state.range(0));
    PreparedBoard board(ShippedLayout(number));
    BoardMaps& maps = board.maps;
    const std::vector<Vec3> valid = maps.Board().ValidPositions();
    std::vector<Vec3> sample;
    for (size_t i = 0; i < CHASER_SAMPLE; ++i)
        sample.push_back(valid[(i * 2 + 1) * valid.size() / (CHASER_SAMPLE * 2)]);

    // Seconds per chaser position of `chasers`, the map made fresh (and freed outside the
    // timing) for every `fresh` positions.
    auto secondsPerPosition = [&](MapSearch search, const std::vector<Vec3>& chasers, size_t fresh) {
        maps.SetMapSearch(search);
        double seconds = 0.0;
        for (size_t first = 0; first < chasers.size(); first += fresh) {
            maps.SetBestMoves(std::make_shared<BestMoveMap>());
            const auto start = Clock::now();
            for (size_t i = first; i < std::min(first + fresh, chasers.size()); ++i) {
                maps.UpdateBestMoveMapForChaserPosition(chasers[i]);
            }
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        return seconds / static_cast<double>(chasers.size());
    };
    double fast = 0.0;
    double perPair = 0.0;
    for (auto _ : state) {
        fast = std::numeric_limits<double>::infinity();
        perPair = std::numeric_limits<double>::infinity();
        double spent = 0.0;
        for (int round = 0; round < ROUNDS; ++round) {
            const double fastRound = secondsPerPosition(MapSearch::Fast, valid, valid.size());
            const double perPairRound = secondsPerPosition(MapSearch::PerPair, sample, 1);
            fast = std::min(fast, fastRound);
            perPair = std::min(perPair, perPairRound);
            spent += fastRound * static_cast<double>(valid.size()) + perPairRound * static_cast<double>(sample.size());
        }
        state.SetIterationTime(spent);
    }
    state.counters["fast_ms"] = fast * 1e3;
    state.counters["per_pair_ms"] = perPair * 1e3;
    state.counters["ratio"] = perPair / fast;
}
BENCHMARK(BM_BestMovesPerChaserPositionFastVsPerPair)
    ->DenseRange(1, LAYOUT_COUNT)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The fast best moves alone, every chaser position of a layout into one fresh map, as a
// build computes them: the figure to profile when the ratio above drops.
void BM_FastBestMovesOfAllChaserPositions(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    PreparedBoard board(ShippedLayout(number));
    BoardMaps& maps = board.maps;
    const std::vector<Vec3> valid = maps.Board().ValidPositions();
    double seconds = 0.0;
    size_t positions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        maps.SetBestMoves(std::make_shared<BestMoveMap>());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const Vec3& chaser : valid) maps.UpdateBestMoveMapForChaserPosition(chaser);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        positions += valid.size();
    }
    state.counters["us_per_chaser_position"] = seconds * 1e6 / static_cast<double>(std::max<size_t>(positions, 1));
}
BENCHMARK(BM_FastBestMovesOfAllChaserPositions)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cornered::bench

BENCHMARK_MAIN();
