/*
 * Plays autopilot matches one after another and adds them up into a table row per level and, when
 * asked, a play report. RunWinRates goes through the levels and, within each, the seeds; PlayMatch
 * plays one pair and returns its outcome, which is added to the row and turned by RecordOf into
 * the report's record. Each match builds its own session, settings and driver, so nothing carries
 * over from one to the next. A level or match that cannot be loaded ends the whole run before any
 * report is written.
 */
#include "app/win_rates.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/game_driver.h"
#include "app/game_session.h"
#include "app/game_setup.h"
#include "app/play_report_file.h"
#include "app/runner_options.h"
#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/match_controller.h"
#include "board/stored_progress.h"
#include "board/utils.h"
#include "design/match_record.h"
#include "match/game_manager_script.h"
#include "match/match_config.h"
#include "platform/scene.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/level_config.h"

namespace cornered {
namespace {

constexpr int REPORT_NOT_WRITTEN = 1;

struct LevelRow {
    int32_t level = 0;
    int32_t wins = 0;
    int32_t timeOuts = 0;
    int32_t speedUps = 0;
    int32_t slowDowns = 0;
    // Summed over won matches only, so it is divided by `wins` and not by the number of seeds.
    double wonChaseTime = 0.0;
};

// The match as the play report counts it: from the game's own report; a match that timed
// out sent none and counts as a loss.
// The match controller, for the counts the table shows beside the outcome.
const GameManagerScript* FindManager(HeadlessSession& session) {
    // Gives null when the scene, the object or its component is missing. The pointer leads into
    // the current scene and is of use only while that scene stays loaded.
    const Scene* scene = session.GetEngine().CurrentScene();
    const SceneObject* object = scene != nullptr ? scene->Find(Constants::GAME_MANAGER) : nullptr;
    return object != nullptr ? object->GetComponent<GameManagerScript>() : nullptr;
}

MatchRecord RecordOf(const MatchOutcome& outcome, int32_t level) {
    const MatchReportRead read = ReadMatchReport(outcome.report);
    // A report that can be read is taken whole, its level and end included. The `level` argument
    // and the outcome's counts serve only the fallback below, which is always a loss.
    if (read.record) return *read.record;
    MatchRecord record;
    record.level = level;
    record.end = MatchEnd::Lost;
    record.chaseTime = outcome.chaseTime;
    record.speedUps = outcome.speedUps;
    record.slowDowns = outcome.slowDowns;
    return record;
}

}  // namespace

MatchOutcome PlayMatch(const std::filesystem::path& resourceFolder, int32_t level, uint64_t seed, double timeLimit,
                       double frameTime) {
    GameSessionOptions options;
    options.resourceFolder = resourceFolder;
    // The same seed goes to the game here and to the driver below.
    options.seed = seed;
    options.frameTime = frameTime;
    const std::unique_ptr<HeadlessSession> game = MakeGameSession(options);
    HeadlessSession& session = *game;
    SettingsStore& settings = session.GetEngine().Settings();
    // The settings must be in place before SetUpGame loads the chase scene, because a fresh game
    // has none of this progress stored.
    StoredProgress::SetSelectedLevel(settings, level);
    StoredProgress::SetMaxUnlockedLevel(settings, level);
    StoredProgress::SetTutorial(settings, TutorialState::Done);
    settings.SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, ConnectivityCheckText(ConnectivityCheck::Never));

    MatchOutcome outcome;
    // The driver has to exist before the setup, which takes its load-failure handler. That is how
    // a failure of the first scene can be read right after SetUpGame.
    GameDriver driver(session, seed);
    SetUpGame(session.GetEngine(), resourceFolder, driver.StopOnLoadFailure(), ChaseSceneName(level));
    if (driver.LoadFailure()) {
        outcome.problem = *driver.LoadFailure();
        return outcome;
    }
    const GameManagerScript* manager = FindManager(session);
    if (manager == nullptr) {
        outcome.problem = ChaseSceneName(level) + " has no match controller";
        return outcome;
    }
    driver.SetAutopilot(true);
    const Engine& engine = session.GetEngine();
    // Asks the engine for its current scene at each call, so the answer follows a change of scene
    // during the run.
    const auto status = [&engine] { return MatchStatusIn(engine.CurrentScene()); };
    const bool over = driver.RunUntil([&] { return status() == GAME_WON || status() == GAME_LOST; }, timeLimit);
    // A load that fails during the run also leaves `over` false and so looks like a time-out.
    // Callers must therefore check `problem` before they count the outcome.
    if (driver.LoadFailure()) outcome.problem = *driver.LoadFailure();
    outcome.won = over && status() == GAME_WON;
    outcome.timedOut = !over;
    // Reads through the pointer found before the run, so the match's scene must still be loaded
    // here.
    outcome.chaseTime = manager->ChaseTime();
    outcome.speedUps = manager->SpeedUpCount();
    outcome.slowDowns = manager->SlowDownCount();
    for (const RecordingAnalyticsClient::Event& event : session.Analytics().events) {
        // The loop does not stop at the first match report, so the last one sent is kept; with
        // none, `report` stays empty.
        if (event.name == AnalyticsConstants::CHASE_LEVEL_EVENT) outcome.report = event.parameters;
    }
    return outcome;
}

int RunWinRates(const RunnerOptions& options) {
    const std::filesystem::path resources = ResolveResourceFolder(options.resources);
    const double timeLimit = options.timeLimit.value_or(RunnerOptions::DEFAULT_MATCH_TIME_LIMIT);
    const auto started = std::chrono::steady_clock::now();
    std::printf(
        "Win rates of the autopilot: %d seeds per level (seeds 1 to %d), a match not over after %g s of game "
        "time counts as a loss, frame time %g s\n\n",
        options.seeds, options.seeds, timeLimit, options.frameTime);
    std::printf(
        "| level | layout | escapers | chaser speed | wins | win rate | time-outs | mean chase time of wins | "
        "speed-ups / slow-downs per match |\n");
    std::printf(
        "|------:|-------:|---------:|-------------:|-----:|---------:|----------:|------------------------:|"
        "---------------------------------:|\n");
    // Shows the heading before the first level's matches, which may take a while, even when the
    // output goes to a pipe.
    std::fflush(stdout);
    PlayReport report;
    // Both ends are included: levels 3 to 5 give three rows, and a first level above the last
    // gives none.
    for (int32_t level = options.firstLevel; level <= options.lastLevel; ++level) {
        // Read here for the row's escapers and chaser speed, and so that a bad level file is
        // reported before any of its matches is played.
        const LevelConfigResult config = LoadLevelConfig(LevelFilePath(resources, level));
        if (!config.level) {
            std::fprintf(stderr, "cornered: %s\n", config.error.c_str());
            return DriveResult::BAD_INPUT;
        }
        LevelRow row;
        row.level = level;
        // Every level is played with the same seeds, which start at 1.
        for (int32_t seed = 1; seed <= options.seeds; ++seed) {
            const MatchOutcome outcome =
                PlayMatch(resources, level, static_cast<uint64_t>(seed), timeLimit, options.frameTime);
            // Ends the run instead of counting a loss, which would distort the win rate. Rows
            // already printed stay, but no report is written.
            if (!outcome.problem.empty()) {
                std::fprintf(stderr, "cornered: level %d, seed %d: %s\n", level, seed, outcome.problem.c_str());
                return DriveResult::BAD_INPUT;
            }
            report.matches.push_back(RecordOf(outcome, level));
            row.wins += outcome.won ? 1 : 0;
            row.timeOuts += outcome.timedOut ? 1 : 0;
            row.speedUps += outcome.speedUps;
            row.slowDowns += outcome.slowDowns;
            if (outcome.won) row.wonChaseTime += outcome.chaseTime;
        }
        // A double, so that the averages keep their fraction: 3 speed-ups over 2 seeds print as
        // 1.5, not 1.
        const double runs = static_cast<double>(options.seeds);
        char chaseTime[32] = "-";
        // Without a win the dash stays, which also avoids dividing by zero. Three wins that took
        // 45 s together print as "15.0 s".
        if (row.wins > 0) std::snprintf(chaseTime, sizeof chaseTime, "%.1f s", row.wonChaseTime / row.wins);
        // With 7 wins in 20 seeds the row shows 7/20 and 35%. A level for which no layout is found
        // shows layout 0.
        std::printf("| %5d | %6d | %8d | %12s | %2d/%-2d | %7.0f%% | %9d | %23s | %15.1f / %-15.1f |\n", level,
                    Utils::GetLayoutForLevel(level).value_or(0), config.level->escapers,
                    Utils::FloatToText(config.level->chaserSpeed).c_str(), row.wins, options.seeds,
                    100.0 * row.wins / runs, row.timeOuts, chaseTime, row.speedUps / runs, row.slowDowns / runs);
        // Each row appears as soon as its level is done, so a long run shows its progress.
        std::fflush(stdout);
    }
    // The time the run really took on a steady clock, not the game time that the limit and chase
    // times are measured in.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n(%.0f s of computing)\n", seconds);
    if (!options.report) return DriveResult::OK;
    report.title = "Play report: the autopilot";
    // States the conditions of the run in the report itself, so its numbers can be read without
    // the table's heading.
    report.notes.push_back("The autopilot played each level " + std::to_string(options.seeds) + " times (seeds 1 to " +
                           std::to_string(options.seeds) +
                           "), each match in a fresh game with the connectivity gate open; a match not over after " +
                           Utils::FloatToText(static_cast<float>(timeLimit)) + " s counts as a loss.");
    report.layouts = LoadReportLayouts(resources, report.notes);
    // The table is already printed by now, so a failed write changes only the exit status.
    if (!WritePlayReport(*options.report, report, "cornered")) return REPORT_NOT_WRITTEN;
    std::printf("play report: %s\n", options.report->string().c_str());
    return DriveResult::OK;
}

}  // namespace cornered
