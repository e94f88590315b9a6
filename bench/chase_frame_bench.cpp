// A chase scene on the headless backend: the cost of one frame of a two-escaper match in
// play (every behaviour's step, widgets, settings reads, path highlighting), and the time
// from loading a chase scene to the start of its countdown with the shipped map resources,
// and without them (the web build's first visit), with the frames that takes and the longest.
// Goals: under 20 us a frame on average, under 200 ms to the countdown.
//
//   build/release/bench/chase_frame_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/match_controller.h"
#include "board/stored_progress.h"
#include "match/game_manager_script.h"
#include "match/match_config.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "scenes/menu_scenes.h"
#include "tests/support/temp_folder.h"

namespace cornered::bench {
namespace {

using Names = ChaseSceneNames;

constexpr double FRAME_TIME = 1.0 / 60.0;
constexpr const char* EMPTY_SCENE = "BenchEmptyScene";
// A match that neither side ends is restarted after this long in play.
constexpr int MAX_FRAMES_PER_MATCH = 60 * 60;

// A player past the tutorial on `level`, with the connectivity gate open, in memory only.
HeadlessOptions PlayerOptions() {
    HeadlessOptions options;
    options.resourceFolder = CORNERED_BUILD_RESOURCES;
    options.seed = 3;
    options.frameTime = FRAME_TIME;
    return options;
}

void StorePlayer(SettingsStore& settings, int32_t level) {
    settings.SetString(AnalyticsConstants::APP_UUID, "0c7d1b52-3e9a-4f61-8a2b-6d5e4f3c2b1a");
    settings.SetString(Constants::USER_CONSENT, Constants::YES);
    StoredProgress::SetMaxUnlockedLevel(settings, level);
    StoredProgress::SetSelectedLevel(settings, level);
    StoredProgress::SetTutorial(settings, TutorialState::Done);
    settings.SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "never");
}

class BenchGame {
public:
    explicit BenchGame(int32_t levelNumber, HeadlessOptions options = PlayerOptions())
        : session(std::move(options)), level(levelNumber) {
        Engine& engine = session.GetEngine();
        RegisterMenuScenes(engine, CORNERED_BUILD_RESOURCES);
        RegisterChaseScenes(engine, CORNERED_BUILD_RESOURCES);
        engine.RegisterScene(EMPTY_SCENE, [](Scene&) { return std::string(); });
        StorePlayer(engine.Settings(), levelNumber);
    }

    HeadlessSession& Session() { return session; }

    int32_t Status() { return MatchStatusIn(&session.CurrentScene()).value_or(GAME_NOT_STARTED); }

    // A fresh match of the level, run until play begins. A won match selects the next
    // level, so the level is selected again, as the level selection does.
    void StartMatch() {
        ReleaseKeys();
        StorePlayer(session.GetEngine().Settings(), level);
        session.LoadScene(ChaseSceneName(level));
        session.RunFrames(1);
        RunWhile([&] { return Status() != GameManagerScript::GAME_IN_PLAY; });
        escapers.clear();
        for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
            if (SceneObject* escaper = session.CurrentScene().FindIncludingInactive(name)) escapers.push_back(escaper);
        }
        chaser = session.CurrentScene().FindIncludingInactive(Names::CHASER);
        lastChaserPosition = chaser->Position();
        framesInMatch = 0;
    }

    // Holds the arrow key towards the nearest active escaper, along the axis with more to
    // go, or along the other axis for a while when the chaser did not get on.
    void Steer() {
        const Vec3 position = chaser->Position();
        const bool stuck = position == lastChaserPosition;
        lastChaserPosition = position;
        const SceneObject* target = nullptr;
        float nearest = 0.0f;
        for (const SceneObject* escaper : escapers) {
            if (!escaper->ActiveSelf()) continue;
            const Vec3 d = escaper->Position() - position;
            const float distance = std::fabs(d.x) + std::fabs(d.z);
            if (target == nullptr || distance < nearest) {
                target = escaper;
                nearest = distance;
            }
        }
        if (target == nullptr) return;
        const Vec3 d = target->Position() - position;
        if (stuck) sideSteps = SIDE_STEP_FRAMES;
        bool alongX = std::fabs(d.x) >= std::fabs(d.z);
        if (sideSteps > 0) {
            alongX = !alongX;
            --sideSteps;
        }
        ReleaseKeys();
        if (alongX) {
            session.SetKey(d.x < 0.0f ? Key::Left : Key::Right, true);
        } else {
            session.SetKey(d.z < 0.0f ? Key::Down : Key::Up, true);
        }
    }

    // Distance the escapers moved since the last call.
    float EscaperTravel() {
        float travelled = 0.0f;
        for (size_t i = 0; i < escapers.size(); ++i) {
            const Vec3 now = escapers[i]->Position();
            if (i < lastEscaperPositions.size()) {
                const Vec3 d = now - lastEscaperPositions[i];
                travelled += std::fabs(d.x) + std::fabs(d.z);
            }
            if (i < lastEscaperPositions.size()) {
                lastEscaperPositions[i] = now;
            } else {
                lastEscaperPositions.push_back(now);
            }
        }
        return travelled;
    }

    void ForgetEscaperPositions() { lastEscaperPositions.clear(); }

    // Frames while `condition` holds (at most a minute of game time).
    template <typename Condition>
    void RunWhile(Condition condition) {
        for (int i = 0; i < 60 * 60 && condition(); ++i) session.RunFrames(1);
    }

    int framesInMatch = 0;

private:
    static constexpr int SIDE_STEP_FRAMES = 20;

    void ReleaseKeys() {
        for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) session.SetKey(key, false);
    }

    HeadlessSession session;
    int32_t level;
    std::vector<SceneObject*> escapers;
    std::vector<Vec3> lastEscaperPositions;
    SceneObject* chaser = nullptr;
    Vec3 lastChaserPosition;
    int sideSteps = 0;
};

// One frame of a two-escaper match in play. Frames outside play (a caught message, the end
// of a match, the next match's loading and countdown) are not timed.
void BM_TwoEscaperChaseFrameInPlay(benchmark::State& state) {
    BenchGame game(static_cast<int32_t>(state.range(0)));
    game.StartMatch();
    double escaperTravel = 0.0;
    int64_t matches = 1;
    for (auto _ : state) {
        if (game.Status() != GameManagerScript::GAME_IN_PLAY || game.framesInMatch >= MAX_FRAMES_PER_MATCH) {
            state.PauseTiming();
            game.RunWhile([&] { return game.Status() == GameManagerScript::GAME_PAUSED; });
            if (game.Status() != GameManagerScript::GAME_IN_PLAY || game.framesInMatch >= MAX_FRAMES_PER_MATCH) {
                game.StartMatch();
                ++matches;
            }
            game.ForgetEscaperPositions();
            game.EscaperTravel();
            state.ResumeTiming();
        }
        game.Steer();
        game.Session().RunFrames(1);
        ++game.framesInMatch;
        escaperTravel += game.EscaperTravel();
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["escaper_units_per_frame"] = escaperTravel / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwoEscaperChaseFrameInPlay)->Arg(6)->Arg(7)->Arg(8)->Arg(9)->Arg(10)->Unit(benchmark::kMicrosecond);

// From the load of a chase scene to the first frame of its countdown: building the scene,
// the set-ups, reading both map resources (on the loader's threads, waited for) and the
// frame that starts the countdown. Leaving the previous scene is not timed.
void BM_LoadChaseSceneToCountdown(benchmark::State& state) {
    const auto level = static_cast<int32_t>(state.range(0));
    BenchGame game(level);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Session().LoadScene(EMPTY_SCENE);
        state.ResumeTiming();
        game.Session().LoadScene(ChaseSceneName(level));
        frames = 0;
        do {
            game.Session().RunFrames(1);
            ++frames;
        } while (game.Status() != GameManagerScript::GAME_PAUSED && frames < 600);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LoadChaseSceneToCountdown)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// As above on a resource folder without maps, the web build's first visit: the maps are
// computed behind the loading bar (into the loader's cache folder, emptied before each load).
void BM_LoadChaseSceneComputingItsMapsToCountdown(benchmark::State& state) {
    const auto level = static_cast<int32_t>(state.range(0));
    const testing::TempFolder folder("bench");
    const std::filesystem::path resources = folder.Path() / "resources";
    const std::filesystem::path cache = folder.Path() / "cache";
    std::filesystem::copy(CORNERED_BUILD_RESOURCES, resources, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
        if (entry.path().filename().string().find("_map_level") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    HeadlessOptions options = PlayerOptions();
    options.resourceFolder = resources;
    options.cacheFolder = cache;
    BenchGame game(level, std::move(options));
    int frames = 0;
    double longestFrame = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Session().LoadScene(EMPTY_SCENE);
        std::filesystem::remove_all(cache);
        state.ResumeTiming();
        game.Session().LoadScene(ChaseSceneName(level));
        frames = 0;
        do {
            const auto start = std::chrono::steady_clock::now();
            game.Session().RunFrames(1);
            const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
            longestFrame = std::max(longestFrame, frame.count());
            ++frames;
        } while (game.Status() != GameManagerScript::GAME_PAUSED && frames < 6000);
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longestFrame;
}
BENCHMARK(BM_LoadChaseSceneComputingItsMapsToCountdown)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace cornered::bench

BENCHMARK_MAIN();
