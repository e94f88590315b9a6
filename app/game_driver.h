// Drives a headless game session frame by frame: runs scripts (app/script.h, played by
// app/script_player.h) and lets the autopilot play. Every frame it checks whether the game
// quit or a scene failed to load (told by its StopOnLoadFailure handler, which SetUpGame
// installs), so a run stops at once instead of repeating a failing load every frame. The Run
// methods loop over StepFrame; a front end that must return after every frame calls
// StepFrame (or a ScriptPlayer's) itself.
//
// The autopilot and the script share the screen's one finger: a script command that touches
// the screen lifts the autopilot's finger first, and while the script holds a press the
// autopilot waits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/script.h"
#include "platform/engine.h"

namespace cornered {

class HeadlessSession;

struct DriveResult {
    static constexpr int OK = 0;
    static constexpr int EXPECTATION_FAILED = 1;
    static constexpr int BAD_INPUT = 2;

    int exitCode = OK;
    std::string message;  // what went wrong, empty on success
};

class GameDriver {
public:
    // The seed makes the autopilot's play repeat exactly.
    explicit GameDriver(HeadlessSession& session, std::optional<uint64_t> autopilotSeed = std::nullopt);

    // The scene-load failure handler of a driven run, for SetUpGame (app/game_setup.h): a
    // scene that cannot be built stops the run, and LoadFailure tells why.
    SceneLoadFailureHandler StopOnLoadFailure();

    // One frame, played by the autopilot when it is on and the script holds no press.
    void StepFrame();

    // Runs the commands in order; stops at the first failure, when the game quits or when a
    // scene fails to load. `scriptName` prefixes the messages ("FILE:LINE: ...").
    DriveResult RunScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName);
    // Runs frames until the game quits, a scene fails to load or `seconds` of game time pass.
    DriveResult RunFor(double seconds);
    // As RunFor, and also stops after the first frame at whose end `done` answers true.
    // Answers whether `done` did.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    // How `shot FILE` saves the frame; without one (a headless run) shots are skipped.
    void SetShotTaker(std::function<bool(Engine&, const std::string& file)> taker) { shotTaker = std::move(taker); }
    // `shot FILE`; answers false when the picture could not be written.
    bool TakeShot(const std::string& file);

    // Before the script touches the screen itself: the autopilot lets go.
    void TakeFinger();
    // While the script holds a press the autopilot waits.
    void SetScriptFingerDown(bool down) { scriptFingerDown = down; }

    void SetAutopilot(bool on);
    bool AutopilotOn() const { return autopilotOn; }
    Autopilot& GetAutopilot() { return autopilot; }

    // The scene-load failure seen so far, if any.
    const std::optional<std::string>& LoadFailure() const { return loadFailure; }
    bool Stopped() const;

    HeadlessSession& Session() { return session; }

private:
    HeadlessSession& session;
    Autopilot autopilot;
    bool autopilotOn = false;
    bool scriptFingerDown = false;
    std::optional<std::string> loadFailure;
    std::function<bool(Engine&, const std::string&)> shotTaker;
    bool shotSkipLogged = false;
};

}  // namespace cornered
