// A player's session for scenario tests: the real chase and menu scenes on the build's
// resource folder (layouts, levels and the layouts' map resources), settings saved in a
// data folder of the test's own, a fixed seed and a frame time that is exact in binary, so
// timings add up exactly. The helpers read like the story: store what the main menu left
// behind, open a level, wait for play, hold a button, read what the player sees.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics_client.h"
#include "platform/headless/headless_session.h"
#include "platform/http_client.h"
#include "tests/support/temp_folder.h"

namespace cornered {
class ChaserScript;
class EscaperScript;
class GameManagerScript;
class SceneObject;
}  // namespace cornered

namespace cornered::scenarios {

using testing::TempFolder;

struct StoryOptions {
    static constexpr double FRAME_TIME = 1.0 / 64.0;
    // Queues work for the engine's main thread, as a real HTTP client's completions are.
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    uint64_t seed = 1;
    double frameTime = FRAME_TIME;
    std::filesystem::path resourceFolder = CORNERED_BUILD_RESOURCES;
    // The resource loader's cache folder, as the web build has one.
    std::optional<std::filesystem::path> cacheFolder;
    // Makes a real HTTP client; without one every probe is answered as offline.
    std::function<std::unique_ptr<HttpClient>(MainThreadPoster)> makeHttp;
};

// Copies the build's resource folder into `target` without the map resources of one board
// layout (and their check files), so a chase scene of that layout computes and writes them;
// the options of a story played on that copy.
StoryOptions OptionsWithoutMaps(const std::filesystem::path& target, int32_t layout);

class ChaseStory {
public:
    static constexpr const char* APP_UUID = "5b1f3e2a-7c4d-4a8e-9f10-2d3c4b5a6e7f";

    explicit ChaseStory(const StoryOptions& options = {});

    HeadlessSession& Player() { return *session; }
    SettingsStore& Settings();
    RecordingAnalyticsClient& Analytics() { return session->Analytics(); }
    const std::filesystem::path& DataFolder() const { return dataFolder.Path(); }

    // What the main menu leaves for a player who agreed on the first run: level 1 selected
    // and unlocked, the controls tutorial still to do. The connectivity gate stays open.
    void StoreNewPlayer();
    // A player past the tutorial who plays `selectedLevel`, with the gate open.
    void StoreReturningPlayer(int32_t selectedLevel, int32_t maxUnlockedLevel);

    // Loads the chase scene of the level and runs its first frame (every set-up).
    void OpenLevel(int32_t level);
    std::string SceneName();

    GameManagerScript& Controller();
    ChaserScript& Chaser();
    EscaperScript& Escaper(std::string_view name = "Escaper");
    // An object of the current scene, active or not.
    SceneObject& Object(std::string_view name);
    // The active objects of that name, e.g. the copies of a path segment.
    std::vector<SceneObject*> ActiveObjectsNamed(std::string_view name);
    int32_t Status();
    double Now();

    // Runs frames until `done` holds after one; false when `maxSeconds` of game time passed first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // Frames until the status is `status`; throws when it does not come within `maxSeconds`.
    void RunUntilStatus(int32_t status, double maxSeconds);
    // Frames until play begins after the loading and the countdown.
    void WaitForPlay(double maxSeconds = 10.0);
    // Runs `frames` frames.
    void Frames(int frames);

    // Plays the controls tutorial as its label says: holds the one button it names until
    // the label names another, until the match is won. `eachFrame` runs after every frame.
    // Answers the labels shown, in order, each once. Throws when it is not won in time.
    std::vector<std::string> FollowTutorial(double maxSeconds, const std::function<void()>& eachFrame = {});

    // Sets the chaser three units from the escaper towards a neighbouring position the
    // escaper can step on, so that its next catch test fires. Stories use it where they
    // need a catch at a chosen moment rather than a chase.
    void PutChaserNextTo(std::string_view escaperName);
    // Sets an escaper onto a position beyond the exit boundary, next to the first exit, so
    // that its next escape test fires.
    void PutEscaperAtExit(std::string_view escaperName);

    // A lower bound on the seconds of play before the escaper can get away from where it
    // stands: the fewest moves of its path map to a position from which it escapes, at the
    // fastest escaper speed. Stories that play for a while check their level leaves them
    // that long, so that a board retuned later fails them with a clear message.
    double SecondsBeforeAnyEscape(std::string_view escaperName);

    // The parameters of every "ChaseLevelEvent" so far, in order.
    std::vector<AnalyticsParameters> MatchReports();
    // Whether the named button takes touches.
    bool IsInteractable(std::string_view buttonName);

private:
    TempFolder dataFolder;
    std::unique_ptr<HeadlessSession> session;
};

// The text of a report's parameter, or "(missing)".
std::string ReportValue(const AnalyticsParameters& report, std::string_view name);

// The button of the split control layout for a tutorial direction word ("left", ...).
std::string SplitButtonFor(std::string_view direction);

}  // namespace cornered::scenarios
