/*
 * Plays a parsed script against the driver's session, one command after another. StepFrame calls
 * Advance until the frame count changes or the run is over. Advance asks SessionProblem whether
 * the command can run, then begins it with Start or goes on with a wait through Continue; Apply
 * does the commands that are not waits. An empty outcome means the command needs more frames, an
 * OK one moves `position` on, and any other ends the run with a message naming the script line.
 * `waiting`, `waitEnd` and `framesRun` carry a wait from one call to the next.
 */
#include "app/script_player.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/headless/headless_session.h"
#include "platform/message_text.h"
#include "platform/scene.h"

namespace cornered {
namespace {

// The reverse of CommandWords in script.cpp, used for messages; the two have to agree. There is no
// default case, so a compiler that checks switches over enums can point out a kind left out.
const char* CommandWord(ScriptCommandKind kind) {
    switch (kind) {
        case ScriptCommandKind::Wait:
            return "wait";
        case ScriptCommandKind::WaitScene:
            return "wait-scene";
        case ScriptCommandKind::WaitWidget:
            return "wait-widget";
        case ScriptCommandKind::Frames:
            return "frames";
        case ScriptCommandKind::FrameTime:
            return "frame-time";
        case ScriptCommandKind::Click:
            return "click";
        case ScriptCommandKind::Press:
            return "press";
        case ScriptCommandKind::Release:
            return "release";
        case ScriptCommandKind::Key:
            return "key";
        case ScriptCommandKind::Touch:
            return "touch";
        case ScriptCommandKind::Scroll:
            return "scroll";
        case ScriptCommandKind::Slider:
            return "slider";
        case ScriptCommandKind::Toggle:
            return "toggle";
        case ScriptCommandKind::Select:
            return "select";
        case ScriptCommandKind::Autopilot:
            return "autopilot";
        case ScriptCommandKind::ExpectScene:
            return "expect-scene";
        case ScriptCommandKind::ExpectActive:
            return "expect-active";
        case ScriptCommandKind::ExpectInactive:
            return "expect-inactive";
        case ScriptCommandKind::ExpectText:
            return "expect-text";
        case ScriptCommandKind::Shot:
            return "shot";
    }
    return "?";
}

// Names and texts come from the script or the scene: quoted by their start only.
std::string Quoted(const std::string& text) { return "\"" + ShortForMessage(text) + "\""; }

DriveResult Failed(int exitCode, std::string message) { return {exitCode, std::move(message)}; }

// What keeps the command from running in the session as it is, or nothing. The session
// would throw on it; the web build catches no exceptions, so the player asks first.
std::optional<std::string> SessionProblem(HeadlessSession& session, const ScriptCommand& command) {
    using Kind = HeadlessSession::WidgetKind;
    // Commands on a named widget are checked by that name and, where it matters, by the kind of
    // widget and the option index. The rest, waits included, need a loaded scene, because the code
    // that runs them uses CurrentScene as a reference.
    switch (command.kind) {
        case ScriptCommandKind::Click:
        case ScriptCommandKind::Press:
        case ScriptCommandKind::Release:
            return session.WidgetProblem(command.name);
        case ScriptCommandKind::Slider:
            return session.WidgetProblem(command.name, Kind::Slider);
        case ScriptCommandKind::Toggle:
            return session.WidgetProblem(command.name, Kind::Toggle);
        case ScriptCommandKind::Select:
            // The cast loses nothing, as the parser accepts an index only up to the 32-bit
            // maximum.
            return session.WidgetProblem(command.name, Kind::Dropdown, static_cast<int>(command.count));
        case ScriptCommandKind::ExpectText:
            return session.WidgetProblem(command.name, Kind::Label);
        default:
            if (session.GetEngine().CurrentScene() == nullptr) return "no scene is loaded";
            return std::nullopt;
    }
}

std::string SecondsText(double seconds) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

ScriptPlayer::ScriptPlayer(GameDriver& gameDriver, std::vector<ScriptCommand> scriptCommands, std::string name)
    : driver(gameDriver), commands(std::move(scriptCommands)), scriptName(std::move(name)) {}

// Commands that leave the frame count alone run one after another within a single call, so several
// clicks and expectations may share a frame. Answers whether the run goes on.
bool ScriptPlayer::StepFrame() {
    const Clock& clock = driver.Session().GetEngine().GetClock();
    const long long framesBefore = clock.FrameCount();
    while (Running() && clock.FrameCount() == framesBefore) Advance();
    return Running();
}

// One call does one of three things: ends the run, carries out a command, or gives a wait its next
// look at the session.
void ScriptPlayer::Advance() {
    const std::optional<std::string>& loadFailure = driver.LoadFailure();
    // Looked at between commands only. A wait under way is left to WaitOver, which knows what a
    // stop means for it. A stop with commands left ends the run without a failure unless a scene
    // failed to load.
    if (!waiting && (driver.Stopped() || position == commands.size())) {
        Finish(loadFailure ? Failed(DriveResult::BAD_INPUT, *loadFailure) : DriveResult{});
        return;
    }
    const ScriptCommand& command = commands[position];
    std::optional<DriveResult> outcome;
    // Asked again on each pass of a wait, since the scene can change from frame to frame.
    if (std::optional<std::string> problem = SessionProblem(driver.Session(), command)) {
        outcome = Failed(DriveResult::BAD_INPUT, std::move(*problem));
    } else {
        outcome = waiting ? Continue(command) : Start(command);
    }
    // While the outcome is empty `position` stays put, so the next call comes back to the same
    // command.
    waiting = !outcome.has_value();
    if (waiting) return;
    // A command can succeed by its own measure although a scene failed to load; the load failure
    // then takes over. WaitOver relies on this when it answers a plain success after such a
    // failure.
    if (outcome->exitCode == DriveResult::OK && loadFailure) *outcome = Failed(DriveResult::BAD_INPUT, *loadFailure);
    if (outcome->exitCode != DriveResult::OK) {
        // The message reads, for example: demo.txt:4: expect-scene: expected scene "Menu", the
        // scene is "Match".
        outcome->message = scriptName + ":" + std::to_string(command.line) + ": " + CommandWord(command.kind) + ": " +
                           outcome->message;
        Finish(std::move(*outcome));
        return;
    }
    // Reached on success only, so after a failure `position` still points at the command that
    // failed.
    ++position;
}

// Looks before it steps, so a wait that is already satisfied costs no frame. "frames 2" steps on
// the first and second call and is over on the third; "frames 0" is over at once.
std::optional<DriveResult> ScriptPlayer::Continue(const ScriptCommand& command) {
    if (std::optional<DriveResult> outcome = WaitOver(command)) return outcome;
    driver.StepFrame();
    ++framesRun;
    return std::nullopt;
}

// Empty means the wait goes on. The order of the tests decides what wins when several things
// happen in the same frame.
std::optional<DriveResult> ScriptPlayer::WaitOver(const ScriptCommand& command) {
    if (command.kind == ScriptCommandKind::Frames) {
        // A stopped driver ends the count early without a failure; otherwise the remaining frames
        // would be waited for in vain.
        if (framesRun >= command.count || driver.Stopped()) return DriveResult{};
        return std::nullopt;
    }
    HeadlessSession& session = driver.Session();
    // Compared with the end fixed by Start, so frames of different lengths need no separate sum.
    const bool timeIsUp = session.GetEngine().GetClock().RealTimePrecise() >= waitEnd;
    if (command.kind == ScriptCommandKind::Wait) {
        // As the session's own Wait: at least one frame, then until the time has passed.
        if (framesRun > 0 && (driver.Stopped() || timeIsUp)) return DriveResult{};
        return std::nullopt;
    }
    // wait-scene, wait-widget. The widget is looked up afresh every frame: it may belong to a
    // scene still to come.
    const bool arrived = command.kind == ScriptCommandKind::WaitScene
                             ? session.CurrentScene().Name() == command.name
                             : session.CurrentScene().Find(command.name) != nullptr;
    // Arrival is tested before the time: a scene that comes with the last frame still counts, and
    // a time-out of 0 succeeds if the scene or widget is already there.
    if (arrived) return DriveResult{};
    // A scene that failed to load is reported as such by Advance.
    if (driver.Stopped() || timeIsUp) return driver.LoadFailure() ? DriveResult{} : TimedOut(command);
    return std::nullopt;
}

// Says what is there instead of what was awaited, so the message alone often shows the cause.
DriveResult ScriptPlayer::TimedOut(const ScriptCommand& command) {
    const Scene& scene = driver.Session().CurrentScene();
    if (command.kind == ScriptCommandKind::WaitScene) {
        return Failed(DriveResult::EXPECTATION_FAILED, "scene " + Quoted(command.name) + " did not come within " +
                                                           SecondsText(command.number) +
                                                           " of game time; the scene is " + Quoted(scene.Name()));
    }
    // The wait uses Find, which an inactive object does not satisfy. The wider search tells an
    // object that exists but is hidden from a name that is not in the scene.
    const std::string seen = scene.FindIncludingInactive(command.name) != nullptr
                                 ? "it is inactive in " + scene.Name()
                                 : "there is no object of that name in " + scene.Name();
    return Failed(DriveResult::EXPECTATION_FAILED, Quoted(command.name) + " was not shown within " +
                                                       SecondsText(command.number) + " of game time; " + seen);
}

// With the clock at 10, "wait 2.5" sets waitEnd a billionth below 12.5. That slack lets a reading
// that rounding left just short of the full time count as reached, instead of costing one more
// frame.
std::optional<DriveResult> ScriptPlayer::Start(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommandKind::Wait:
        case ScriptCommandKind::WaitScene:
        case ScriptCommandKind::WaitWidget:
        case ScriptCommandKind::Frames:
            // The end is reckoned once, when the command starts; `frames` counts instead.
            waitEnd = driver.Session().GetEngine().GetClock().RealTimePrecise() + command.number - 1e-9;
            // Has to be cleared before Continue reads it: a count left from an earlier wait could
            // end `frames` early or let `wait` finish without its frame.
            framesRun = 0;
            // The first look, and the first frame if one is needed, belong to the same call that
            // starts the wait.
            return Continue(command);
        default:
            return Apply(command);
    }
}

// Carries out a command within this one call. It counts on SessionProblem having found nothing, as
// the session throws on a command it cannot run.
DriveResult ScriptPlayer::Apply(const ScriptCommand& command) {
    HeadlessSession& session = driver.Session();
    switch (command.kind) {
        case ScriptCommandKind::Wait:
        case ScriptCommandKind::WaitScene:
        case ScriptCommandKind::WaitWidget:
        case ScriptCommandKind::Frames:
            break;  // Start runs these
        case ScriptCommandKind::FrameTime:
            session.SetFrameTime(command.number);
            return {};
        case ScriptCommandKind::Click:
            // The commands that put the finger to use call TakeFinger before the session acts and
            // report afterwards whether the finger is still down. A click is complete in itself,
            // so it reports false.
            driver.TakeFinger();
            session.Click(command.name);
            driver.SetScriptFingerDown(false);
            return {};
        case ScriptCommandKind::Press:
            driver.TakeFinger();
            session.Press(command.name);
            // Remains true after the command is over, until a later one such as `release` or
            // `click` reports the finger up.
            driver.SetScriptFingerDown(true);
            return {};
        case ScriptCommandKind::Release:
            session.Release(command.name);
            driver.SetScriptFingerDown(false);
            return {};
        case ScriptCommandKind::Key:
            // Takes effect from the next frame on, like a key held by the player.
            session.SetKey(command.key, command.on);
            return {};
        case ScriptCommandKind::Touch:
            driver.TakeFinger();
            session.TouchScreen(command.phase, command.x, command.y);
            // Began, moved and stationary leave the finger on the screen; ended and cancelled lift
            // it.
            driver.SetScriptFingerDown(command.phase == TouchPhase::Began || command.phase == TouchPhase::Moved ||
                                       command.phase == TouchPhase::Stationary);
            return {};
        case ScriptCommandKind::Scroll:
            session.Scroll(static_cast<float>(command.number));
            return {};
        case ScriptCommandKind::Slider:
            session.SetSlider(command.name, static_cast<float>(command.number));
            return {};
        case ScriptCommandKind::Toggle:
            // Handled like a click, with the finger taken before and up afterwards, and so is
            // `select`. The slider command above leaves the finger state alone.
            driver.TakeFinger();
            session.SetToggle(command.name, command.on);
            driver.SetScriptFingerDown(false);
            return {};
        case ScriptCommandKind::Select:
            driver.TakeFinger();
            session.SelectOption(command.name, static_cast<int>(command.count));
            driver.SetScriptFingerDown(false);
            return {};
        case ScriptCommandKind::Autopilot:
            driver.SetAutopilot(command.on);
            return {};
        case ScriptCommandKind::ExpectScene: {
            const std::string seen = session.CurrentScene().Name();
            if (seen == command.name) return {};
            return Failed(DriveResult::EXPECTATION_FAILED,
                          "expected scene " + Quoted(command.name) + ", the scene is " + Quoted(seen));
        }
        case ScriptCommandKind::ExpectActive:
        case ScriptCommandKind::ExpectInactive: {
            const Scene& scene = session.CurrentScene();
            // A name the scene does not have is bad input for both commands. Without this test a
            // misspelt name would satisfy expect-inactive, because Find answers null for it too.
            if (scene.FindIncludingInactive(command.name) == nullptr) {
                return Failed(DriveResult::BAD_INPUT,
                              "no object named " + Quoted(command.name) + " in " + scene.Name());
            }
            // The object is known to exist by now, so a null from Find can only mean it is
            // inactive.
            const bool active = scene.Find(command.name) != nullptr;
            const bool wanted = command.kind == ScriptCommandKind::ExpectActive;
            if (active == wanted) return {};
            return Failed(DriveResult::EXPECTATION_FAILED,
                          Quoted(command.name) + " is " + (active ? "active" : "inactive") + " in " + scene.Name());
        }
        case ScriptCommandKind::ExpectText: {
            const std::string seen = session.LabelText(command.name);
            // The whole text has to match exactly, case and inner blanks included.
            if (seen == command.text) return {};
            return Failed(DriveResult::EXPECTATION_FAILED,
                          Quoted(command.name) + " shows " + Quoted(seen) + ", expected " + Quoted(command.text));
        }
        case ScriptCommandKind::Shot:
            if (driver.TakeShot(command.text)) return {};
            return Failed(DriveResult::BAD_INPUT, "cannot write the picture " + Quoted(command.text));
    }
    // Reached by the wait kinds that break out above and by a value outside the enum; both end the
    // run as bad input.
    return Failed(DriveResult::BAD_INPUT, "is not a command");
}

}  // namespace cornered
