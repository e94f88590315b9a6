// Reading a layout's two map files into the maps a chase scene uses, checking them against
// their check files, and the memory those maps take once loaded.
//
//   build/release/bench/map_file_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/map_bench_support.h"
#include "escaper/board_maps.h"
#include "escaper/map_builder.h"
#include "escaper/map_check_file.h"
#include "escaper/map_file_format.h"
#include "platform/text_file.h"

namespace cornered::bench {
namespace {

struct LayoutFiles {
    std::filesystem::path bestMoveFile;
    std::filesystem::path pathFile;
    MapBoard board;  // what the readers check the files against
    uint32_t boardStamp = 0;
};

// Each layout's files, built once per run into a scratch folder.
const LayoutFiles& FilesOf(int number) {
    static const TempFolder folder{"bench"};
    static std::map<int, LayoutFiles> files;
    const auto found = files.find(number);
    if (found != files.end()) return found->second;
    const std::unique_ptr<Engine> engine = MakeEngine(folder.Path(), number);
    LayoutMapBuilder builder(*engine, ShippedLayout(number));
    builder.Build();
    const std::string suffix = std::to_string(number) + ".txt";
    const BoardMaps& maps = builder.Maps();
    return files[number] = {folder.Path() / (std::string(MapFileNames::BEST_MOVE_MAP_FILE_NAME) + suffix),
                            folder.Path() / (std::string(MapFileNames::PATH_MAP_FILE_NAME) + suffix),
                            {maps.Board().ValidPositions(), maps.Rules().closenessDistance},
                            maps.Stamp()};
}

// A read the benchmark relies on: the files are whole.
void ExpectWhole(const MapFileReadResult& read) {
    if (!read.damage) return;
    std::fprintf(stderr, "map file damaged: %s\n", read.damage->c_str());
    std::abort();
}

struct LoadedMaps {
    BestMoveMap bestMoves;
    PathMap paths;
};

std::unique_ptr<LoadedMaps> ReadLayoutTexts(const std::string& bestMoveText, const std::string& pathText,
                                            const MapBoard& board) {
    auto maps = std::make_unique<LoadedMaps>();
    ExpectWhole(ReadBestMoveMapText(bestMoveText, Constants::RESOLUTION_FACTOR, board, maps->bestMoves));
    ExpectWhole(ReadPathMapText(pathText, board, maps->paths));
    return maps;
}

std::unique_ptr<LoadedMaps> ReadLayoutFiles(const LayoutFiles& files) {
    return ReadLayoutTexts(ReadTextFile(files.bestMoveFile).value_or(""), ReadTextFile(files.pathFile).value_or(""),
                           files.board);
}

// Both files from the (warm) file cache into fresh maps; freeing the maps is not timed.
void BM_ReadLayoutMapFiles(benchmark::State& state) {
    const LayoutFiles& files = FilesOf(static_cast<int>(state.range(0)));
    size_t entries = 0;
    for (auto _ : state) {
        std::unique_ptr<LoadedMaps> maps = ReadLayoutFiles(files);
        entries = maps->bestMoves.size() + maps->paths.size();
        state.PauseTiming();
        maps.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(files.bestMoveFile) +
                                                    std::filesystem::file_size(files.pathFile)) /
                                1e6;
}
BENCHMARK(BM_ReadLayoutMapFiles)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

// The texts alone into fresh maps: what a chase scene's frame does once the resource loader
// has read the files in the background.
void BM_ReadLayoutMapTexts(benchmark::State& state) {
    const LayoutFiles& files = FilesOf(static_cast<int>(state.range(0)));
    const std::string bestMoveText = ReadTextFile(files.bestMoveFile).value_or("");
    const std::string pathText = ReadTextFile(files.pathFile).value_or("");
    for (auto _ : state) {
        std::unique_ptr<LoadedMaps> maps = ReadLayoutTexts(bestMoveText, pathText, files.board);
        benchmark::DoNotOptimize(maps->bestMoves.size());
        state.PauseTiming();
        maps.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadLayoutMapTexts)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

// The two files from the (warm) file cache into texts, without reading them into maps.
void BM_ReadLayoutFileTexts(benchmark::State& state) {
    const LayoutFiles& files = FilesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::optional<std::string> bestMoves = ReadTextFile(files.bestMoveFile);
        const std::optional<std::string> paths = ReadTextFile(files.pathFile);
        benchmark::DoNotOptimize(bestMoves->size() + paths->size());
    }
}
BENCHMARK(BM_ReadLayoutFileTexts)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

// The two texts against their check files (count and CRC-32), as a chase scene checks them
// before it reads them.
void BM_CheckLayoutMapTexts(benchmark::State& state) {
    const LayoutFiles& files = FilesOf(static_cast<int>(state.range(0)));
    std::vector<std::pair<std::string, std::optional<std::string>>> texts;
    for (const std::filesystem::path& file : {files.bestMoveFile, files.pathFile}) {
        std::filesystem::path check = file;
        texts.emplace_back(ReadTextFile(file).value_or(""), ReadTextFile(check.replace_extension(".check")));
    }
    for (auto _ : state) {
        for (const auto& [text, check] : texts) {
            if (CheckFileProblem(text, check, files.boardStamp)) {
                std::fprintf(stderr, "map file disagrees with its check file\n");
                std::abort();
            }
        }
    }
}
BENCHMARK(BM_CheckLayoutMapTexts)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

// Each of the two texts alone, to see which of them a change of the readers moves.
void BM_ReadBestMoveMapText(benchmark::State& state) {
    const LayoutFiles& files = FilesOf(static_cast<int>(state.range(0)));
    const std::string text = ReadTextFile(files.bestMoveFile).value_or("");
    for (auto _ : state) {
        auto map = std::make_unique<BestMoveMap>();
        ExpectWhole(ReadBestMoveMapText(text, Constants::RESOLUTION_FACTOR, files.board, *map));
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadBestMoveMapText)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

void BM_ReadPathMapText(benchmark::State& state) {
    const LayoutFiles& files = FilesOf(static_cast<int>(state.range(0)));
    const std::string text = ReadTextFile(files.pathFile).value_or("");
    for (auto _ : state) {
        auto map = std::make_unique<PathMap>();
        ExpectWhole(ReadPathMapText(text, files.board, *map));
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadPathMapText)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond);

// What an allocation of `bytes` takes from a glibc-style allocator: a size word, 16-byte
// granules, 32 bytes at least.
size_t AllocatedBytes(size_t bytes) {
    if (bytes == 0) return 0;
    return std::max<size_t>(32, (bytes + sizeof(size_t) + 15) & ~size_t{15});
}

// Keys longer than a TextKey holds inline live on the heap.
size_t KeyBytes(const TextKey& key) {
    return key.size() > TextKey::INLINE_CAPACITY ? AllocatedBytes(2 * sizeof(size_t) + key.size()) : 0;
}

// The heap the loaded maps hold, counted entry by entry (an estimate: allocator details vary).
void BM_LoadedMapMemory(benchmark::State& state) {
    const std::unique_ptr<LoadedMaps> maps = ReadLayoutFiles(FilesOf(static_cast<int>(state.range(0))));
    size_t bestMoveBytes = 0;
    size_t pathBytes = 0;
    for (auto _ : state) {
        bestMoveBytes = maps->bestMoves.TableBytes();
        for (const auto& [key, move] : maps->bestMoves) bestMoveBytes += KeyBytes(key);
        pathBytes = maps->paths.TableBytes();
        for (const auto& entry : maps->paths) pathBytes += KeyBytes(entry.first);
        benchmark::DoNotOptimize(bestMoveBytes + pathBytes);
    }
    state.counters["best_move_MB"] = static_cast<double>(bestMoveBytes) / 1e6;
    state.counters["path_MB"] = static_cast<double>(pathBytes) / 1e6;
    state.counters["total_MB"] = static_cast<double>(bestMoveBytes + pathBytes) / 1e6;
}
BENCHMARK(BM_LoadedMapMemory)->DenseRange(1, LAYOUT_COUNT)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace cornered::bench

BENCHMARK_MAIN();
