/*
 * Runs the real game scenes in a headless session and gives scenario tests a way to steer them and
 * read them back. The constructor builds the session and registers the scenes. A test then stores
 * settings, opens a level and runs frames, and all waiting is measured on the engine's clock.
 * Lookups go through the current scene by name and throw when something is absent, so callers can
 * use the returned references unchecked. The placement helpers move objects directly and leave it
 * to the next frames to notice the catch or escape.
 */
#include "tests/scenarios/chase_story.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/utils.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "match/match_config.h"
#include "platform/data_folder.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "scenes/menu_scenes.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

// How far from the escaper the chaser is put for a catch: more than half a move, so that
// only the neighbouring position lies within the catching distance of it.
constexpr float CATCH_OFFSET_FRACTION = 0.6f;
// The fastest escaper: a speed of 5.0 moves a second.
constexpr double FASTEST_ESCAPER_MOVES_PER_SECOND = 5.0;

// The slot is a shared pointer to an engine pointer that is still null here. The posting callback
// copies the shared pointer, so it outlives this call and sees the engine once the constructor
// fills it in; no completion may be posted before that.
HeadlessOptions MakeHeadlessOptions(const StoryOptions& options, const std::filesystem::path& dataFolder,
                                    const std::shared_ptr<Engine*>& engineSlot) {
    HeadlessOptions headless;
    headless.settingsFile = dataFolder / SETTINGS_FILE_NAME;
    headless.resourceFolder = options.resourceFolder;
    headless.cacheFolder = options.cacheFolder;
    headless.seed = options.seed;
    headless.frameTime = options.frameTime;
    if (options.makeHttp) {
        // The engine exists only once the session does; completions reach it through the slot.
        headless.http = options.makeHttp(
            [engineSlot](std::function<void()> task) { (*engineSlot)->PostToMainThread(std::move(task)); });
    }
    return headless;
}

}  // namespace

// The copy has no overwrite option, so it throws if the target already holds one of the files.
StoryOptions OptionsWithoutMaps(const std::filesystem::path& target, int32_t layout) {
    std::filesystem::copy(CORNERED_BUILD_RESOURCES, target, std::filesystem::copy_options::recursive);
    for (const char* name : {EscaperScript::BEST_MOVE_MAP_FILE_NAME, EscaperScript::PATH_MAP_FILE_NAME}) {
        for (const char* extension : {ResourceLoader::TEXT_EXTENSION, ResourceLoader::CHECK_EXTENSION}) {
            // Two names times two extensions make four files. A file that does not exist is no
            // error for remove, so a layout without maps passes unnoticed.
            std::filesystem::remove(target / (name + std::to_string(layout) + extension));
        }
    }
    StoryOptions options;
    options.resourceFolder = target;
    return options;
}

// The session is declared after the data folder in the class and so is destroyed first, while the
// folder its settings file lies in still exists.
ChaseStory::ChaseStory(const StoryOptions& options) : dataFolder("story") {
    const auto engineSlot = std::make_shared<Engine*>(nullptr);
    session = std::make_unique<HeadlessSession>(MakeHeadlessOptions(options, dataFolder.Path(), engineSlot));
    Engine& engine = session->GetEngine();
    *engineSlot = &engine;
    RegisterMenuScenes(engine, options.resourceFolder);
    RegisterChaseScenes(engine, options.resourceFolder);
    engine.SetSceneLoadFailureHandler([](const std::string& message) { throw std::runtime_error(message); });
}

SettingsStore& ChaseStory::Settings() { return session->GetEngine().Settings(); }

// Writes only these keys. The tutorial's own key is left as it is, so the tutorial is still to do
// only in a story that has not stored it.
void ChaseStory::StoreNewPlayer() {
    SettingsStore& settings = Settings();
    settings.SetString(AnalyticsConstants::APP_UUID, APP_UUID);
    settings.SetString(Constants::USER_CONSENT, Constants::YES);
    settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, 1);
    settings.SetInt(Constants::SELECTED_LEVEL, 1);
    // A test of the connectivity gate has to set this key again after calling this method or
    // StoreReturningPlayer, which calls it too.
    settings.SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "never");
    settings.Save();
}

// The new player's values come first and the two levels are then overwritten, so the order
// matters. The levels are stored unchecked, which lets tests store unusual ones such as 0.
void ChaseStory::StoreReturningPlayer(int32_t selectedLevel, int32_t maxUnlockedLevel) {
    StoreNewPlayer();
    SettingsStore& settings = Settings();
    settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, maxUnlockedLevel);
    settings.SetInt(Constants::SELECTED_LEVEL, selectedLevel);
    settings.SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, 1);
    settings.Save();
}

void ChaseStory::OpenLevel(int32_t level) {
    session->LoadScene(ChaseSceneName(level));
    // The result of the load is read back from the current scene, so ending up in another scene
    // stops the test here and not at a later lookup.
    if (SceneName() != ChaseSceneName(level)) throw std::runtime_error(ChaseSceneName(level) + " did not load");
    session->RunFrames(1);
}

std::string ChaseStory::SceneName() { return session->CurrentScene().Name(); }

GameManagerScript& ChaseStory::Controller() {
    GameManagerScript* controller = Object(Constants::GAME_MANAGER).GetComponent<GameManagerScript>();
    if (controller == nullptr) throw std::runtime_error("no match controller in " + SceneName());
    return *controller;
}

ChaserScript& ChaseStory::Chaser() {
    ChaserScript* chaser = Object(Names::CHASER).GetComponent<ChaserScript>();
    if (chaser == nullptr) throw std::runtime_error("no chaser in " + SceneName());
    return *chaser;
}

EscaperScript& ChaseStory::Escaper(std::string_view name) {
    EscaperScript* escaper = Object(name).GetComponent<EscaperScript>();
    if (escaper == nullptr) throw std::runtime_error("\"" + std::string(name) + "\" is no escaper");
    return *escaper;
}

// Searches the current scene anew on each call, so the answer follows a scene change.
SceneObject& ChaseStory::Object(std::string_view name) {
    SceneObject* object = session->CurrentScene().FindIncludingInactive(name);
    if (object == nullptr) throw std::runtime_error("no object \"" + std::string(name) + "\" in " + SceneName());
    return *object;
}

// Finding none gives an empty list, not an exception as in Object. The pointers are borrowed from
// the scene, which owns the objects.
std::vector<SceneObject*> ChaseStory::ActiveObjectsNamed(std::string_view name) {
    std::vector<SceneObject*> found;
    for (const auto& object : session->CurrentScene().Objects()) {
        if (object->Name() == name && object->ActiveInHierarchy()) found.push_back(object.get());
    }
    return found;
}

int32_t ChaseStory::Status() { return Controller().GameStatus(); }

double ChaseStory::Now() { return session->GetEngine().GetClock().RealTimePrecise(); }

// Runs a frame before the first test, so a condition that already holds still costs one frame, and
// a limit of zero runs none. At the default 1/64 s a frame, a limit of 2.0 allows 128 frames.
bool ChaseStory::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = Now() + maxSeconds;
    while (Now() < end) {
        session->RunFrames(1);
        if (done()) return true;
    }
    return false;
}

void ChaseStory::RunUntilStatus(int32_t status, double maxSeconds) {
    // Needed because RunUntil would first run a frame, which could carry the match past the wanted
    // status.
    if (Status() == status) return;
    if (!RunUntil([&] { return Status() == status; }, maxSeconds)) {
        throw std::runtime_error("the match in " + SceneName() + " did not reach status " + std::to_string(status) +
                                 " within " + std::to_string(maxSeconds) + " s (status " + std::to_string(Status()) +
                                 ")");
    }
}

void ChaseStory::WaitForPlay(double maxSeconds) { RunUntilStatus(GameManagerScript::GAME_IN_PLAY, maxSeconds); }

void ChaseStory::Frames(int frames) { session->RunFrames(frames); }

std::string SplitButtonFor(std::string_view direction) {
    if (direction == "left") return Names::SPLIT_LEFT_BUTTON;
    if (direction == "right") return Names::SPLIT_RIGHT_BUTTON;
    if (direction == "down") return Names::SPLIT_DOWN_BUTTON;
    if (direction == "up") return Names::SPLIT_UP_BUTTON;
    throw std::runtime_error("no direction \"" + std::string(direction) + "\"");
}

// Each pass does one thing: run a frame, or change the held button. Releases and presses also go
// through the wrapper, so the callback sees the state after them too.
std::vector<std::string> ChaseStory::FollowTutorial(double maxSeconds, const std::function<void()>& eachFrame) {
    static constexpr std::string_view PREFIX = "Press and hold ";
    static constexpr std::string_view SUFFIX = " button";
    std::vector<std::string> labels;
    std::string held;
    const auto frame = [&](const std::function<void()>& run) {
        run();
        if (eachFrame) eachFrame();
    };
    const double end = Now() + maxSeconds;
    while (Status() != GameManagerScript::GAME_WON) {
        // The loop tests for the win first, so a win on the last frame counts even when the limit
        // has just passed.
        if (Now() > end)
            throw std::runtime_error("the tutorial was not won within " + std::to_string(maxSeconds) + " s");
        // With no instruction to read, time simply runs on, and a button already held stays held.
        if (Status() != GameManagerScript::GAME_IN_PLAY || !session->IsActive(Names::NAV_CONTROLS_EDUCATION_TEXT)) {
            frame([&] { session->RunFrames(1); });
            continue;
        }
        const std::string text = session->LabelText(Names::NAV_CONTROLS_EDUCATION_TEXT);
        // Compared with the last entry only: a label that stays is listed once, but one that
        // returns after another is listed again.
        if (labels.empty() || labels.back() != text) labels.push_back(text);
        const size_t start = text.find(PREFIX);
        const size_t stop = text.rfind(SUFFIX);
        // The last test keeps the length below from wrapping round. In "Press and hold button" the
        // suffix starts at 14, inside the 15-character prefix. In "Press and hold left button" it
        // starts at 19, leaving the four characters "left".
        if (start == std::string::npos || stop == std::string::npos || stop < start + PREFIX.size()) {
            throw std::runtime_error("the tutorial says \"" + text + "\"");
        }
        const std::string button =
            SplitButtonFor(std::string_view(text).substr(start + PREFIX.size(), stop - start - PREFIX.size()));
        if (button == held) {
            frame([&] { session->RunFrames(1); });
            continue;
        }
        // The old button goes up before the new one goes down, so no two are held together.
        if (!held.empty()) frame([&] { session->Release(held); });
        held.clear();
        // The release itself may have ended play, in which case nothing more is pressed.
        if (Status() != GameManagerScript::GAME_IN_PLAY) continue;
        frame([&] { session->Press(button); });
        held = button;
    }
    if (!held.empty()) frame([&] { session->Release(held); });
    return labels;
}

void ChaseStory::PutChaserNextTo(std::string_view escaperName) {
    EscaperScript& escaper = Escaper(escaperName);
    const Vec3 position = escaper.Owner().Position();
    for (const Vec3& move : escaper.GetMoves()) {
        // Takes the first free neighbour. For a move of (5, 0, 0) the chaser lands 3 units from
        // the escaper and 2 from that neighbour.
        if (escaper.IsRunningIntoObstacle(position + move)) continue;
        Object(Names::CHASER).SetPosition(position + move * CATCH_OFFSET_FRACTION);
        return;
    }
    throw std::runtime_error("\"" + std::string(escaperName) + "\" has no free neighbouring position");
}

void ChaseStory::PutEscaperAtExit(std::string_view escaperName) {
    EscaperScript& escaper = Escaper(escaperName);
    // Throws when the escaper has no destinations.
    const Vec3 exit = escaper.destinations.at(0);
    for (const Vec3& move : escaper.GetMoves()) {
        const Vec3 candidate = exit + move;
        // Both lower limits must hold, while passing either boundary is enough. Next to an exit at
        // (-40, -10), for example, (-40, -5) is beyond the boundary through its z alone.
        const bool onBoard =
            candidate.x >= static_cast<float>(Constants::MIN_X) && candidate.z >= static_cast<float>(Constants::MIN_Z);
        const bool beyondBoundary = candidate.x < static_cast<float>(Constants::MIN_X_BOUNDARY) ||
                                    candidate.z < static_cast<float>(Constants::MIN_Z_BOUNDARY);
        if (!onBoard || !beyondBoundary) continue;
        if (escaper.IsRunningIntoObstacle(candidate)) continue;
        escaper.Owner().SetPosition(candidate);
        return;
    }
    throw std::runtime_error("no free position beyond the boundary next to the exit of \"" + std::string(escaperName) +
                             "\"");
}

double ChaseStory::SecondsBeforeAnyEscape(std::string_view escaperName) {
    EscaperScript& escaper = Escaper(escaperName);
    const Vec3 position = escaper.Owner().Position();
    // The shortest running path to a position from which the escaper gets away: one move
    // from an exit, or rounded beyond an exit boundary.
    size_t fewestMoves = std::numeric_limits<size_t>::max();
    for (const Vec3& candidate : escaper.GetValidPositions()) {
        // Rounds halves to the even neighbour, as the escape test does: -50.5 becomes -50 and is
        // still inside, -51.5 becomes -52 and is out.
        const bool away = Utils::RoundToEven(candidate.x) < Constants::MIN_X_BOUNDARY ||
                          Utils::RoundToEven(candidate.z) < Constants::MIN_Z_BOUNDARY ||
                          std::any_of(escaper.destinations.begin(), escaper.destinations.end(),
                                      [&](const Vec3& exit) { return escaper.IsGivenMovesAway(candidate, exit, 1); });
        if (!away) continue;
        const std::optional<std::vector<Vec3>> path = escaper.GetPath(position, candidate);
        // A path includes both its ends, so 12 positions are 11 moves, or 2.2 seconds at the
        // fastest speed.
        const size_t moves = path ? path->size() - 1 : 0;
        // Without a path a candidate counts only if the escaper already stands on it, at zero
        // moves; otherwise it is unreachable and skipped.
        if (path || Utils::GetString(escaper.GetValidRoundedPosition(position)) == Utils::GetString(candidate)) {
            fewestMoves = std::min(fewestMoves, moves);
        }
    }
    // The starting maximum doubles as the sign that no candidate was reached.
    if (fewestMoves == std::numeric_limits<size_t>::max()) {
        throw std::runtime_error("\"" + std::string(escaperName) + "\" has no way out, or its path map is not loaded");
    }
    return static_cast<double>(fewestMoves) / FASTEST_ESCAPER_MOVES_PER_SECOND;
}

// Covers the whole session, not just the current level, and returns copies.
std::vector<AnalyticsParameters> ChaseStory::MatchReports() {
    std::vector<AnalyticsParameters> reports;
    for (const RecordingAnalyticsClient::Event& event : Analytics().events) {
        if (event.name == AnalyticsConstants::CHASE_LEVEL_EVENT) reports.push_back(event.parameters);
    }
    return reports;
}

// Reads the button's own flag only; an inactive button is found as well, so true does not mean
// that it is visible.
bool ChaseStory::IsInteractable(std::string_view buttonName) {
    const Button* button = Object(buttonName).GetComponent<Button>();
    if (button == nullptr) throw std::runtime_error("\"" + std::string(buttonName) + "\" is no button");
    return button->interactable;
}

std::string ReportValue(const AnalyticsParameters& report, std::string_view name) {
    for (const auto& [key, value] : report) {
        if (key == name) return value;
    }
    return "(missing)";
}

}  // namespace cornered::scenarios
