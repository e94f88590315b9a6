#include "app/game_driver.h"

#include <cstdio>
#include <exception>

#include "platform/headless/headless_session.h"
#include "platform/log.h"
#include "platform/message_text.h"
#include "platform/scene.h"

namespace cornered {
namespace {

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

std::string SecondsText(double seconds) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

GameDriver::GameDriver(HeadlessSession& headlessSession, std::optional<uint64_t> autopilotSeed)
    : session(headlessSession), autopilot(autopilotSeed) {
    session.GetEngine().SetSceneLoadFailureHandler([this](const std::string& message) {
        if (!loadFailure) loadFailure = message;
    });
}

bool GameDriver::Stopped() const { return loadFailure.has_value() || session.System().quitRequested; }

void GameDriver::SetAutopilot(bool on) {
    if (!on) autopilot.LiftFinger(session);
    autopilotOn = on;
}

void GameDriver::Frame() {
    if (autopilotOn && !scriptFingerDown) {
        autopilot.Step(session);
    } else {
        session.RunFrames(1);
    }
}

void GameDriver::Frames(int64_t count) {
    for (int64_t i = 0; i < count && !Stopped(); ++i) Frame();
}

void GameDriver::Wait(double seconds) {
    // As the session's own Wait: at least one frame, then until the time has passed.
    const Clock& clock = session.GetEngine().GetClock();
    const double end = clock.RealTimePrecise() + seconds - 1e-9;
    do {
        Frame();
    } while (!Stopped() && clock.RealTimePrecise() < end);
}

bool GameDriver::RunUntil(const std::function<bool()>& done, double seconds) {
    const Clock& clock = session.GetEngine().GetClock();
    const double end = clock.RealTimePrecise() + seconds - 1e-9;
    while (!Stopped() && clock.RealTimePrecise() < end) {
        Frame();
        if (done()) return true;
    }
    return false;
}

void GameDriver::TakeFinger() { autopilot.LiftFinger(session); }

DriveResult GameDriver::WaitForScene(const std::string& name, double timeout) {
    const auto arrived = [&] { return session.CurrentScene().Name() == name; };
    // A scene that failed to load is reported as such by RunScript.
    if (arrived() || RunUntil(arrived, timeout) || loadFailure) return {};
    return Failed(DriveResult::EXPECTATION_FAILED, "scene " + Quoted(name) + " did not come within " +
                                                       SecondsText(timeout) + " of game time; the scene is " +
                                                       Quoted(session.CurrentScene().Name()));
}

DriveResult GameDriver::WaitForWidget(const std::string& name, double timeout) {
    // The name is looked up afresh every frame: the widget may belong to a scene still to come.
    const auto shown = [&] { return session.CurrentScene().Find(name) != nullptr; };
    if (shown() || RunUntil(shown, timeout) || loadFailure) return {};
    const Scene& scene = session.CurrentScene();
    const std::string seen = scene.FindIncludingInactive(name) != nullptr
                                 ? "it is inactive in " + scene.Name()
                                 : "there is no object of that name in " + scene.Name();
    return Failed(DriveResult::EXPECTATION_FAILED,
                  Quoted(name) + " was not shown within " + SecondsText(timeout) + " of game time; " + seen);
}

DriveResult GameDriver::RunFor(double seconds) {
    if (!Stopped()) Wait(seconds);
    if (loadFailure) return Failed(DriveResult::BAD_INPUT, *loadFailure);
    return {};
}

DriveResult GameDriver::RunScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    for (const ScriptCommand& command : commands) {
        if (Stopped()) break;
        const std::string where = scriptName + ":" + std::to_string(command.line) + ": " + CommandWord(command.kind);
        DriveResult result;
        try {
            result = Run(command);
        } catch (const std::exception& error) {
            // The session names what it could not find or use.
            result = Failed(DriveResult::BAD_INPUT, error.what());
        }
        if (result.exitCode == DriveResult::OK && loadFailure) result = Failed(DriveResult::BAD_INPUT, *loadFailure);
        if (result.exitCode != DriveResult::OK) {
            result.message = where + ": " + result.message;
            return result;
        }
    }
    if (loadFailure) return Failed(DriveResult::BAD_INPUT, *loadFailure);
    return {};
}

DriveResult GameDriver::Run(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommandKind::Wait:
            Wait(command.number);
            return {};
        case ScriptCommandKind::WaitScene:
            return WaitForScene(command.name, command.number);
        case ScriptCommandKind::WaitWidget:
            return WaitForWidget(command.name, command.number);
        case ScriptCommandKind::Frames:
            Frames(command.count);
            return {};
        case ScriptCommandKind::FrameTime:
            session.SetFrameTime(command.number);
            return {};
        case ScriptCommandKind::Click:
            TakeFinger();
            session.Click(command.name);
            scriptFingerDown = false;
            return {};
        case ScriptCommandKind::Press:
            TakeFinger();
            session.Press(command.name);
            scriptFingerDown = true;
            return {};
        case ScriptCommandKind::Release:
            session.Release(command.name);
            scriptFingerDown = false;
            return {};
        case ScriptCommandKind::Key:
            // Takes effect from the next frame on, like a key held by the player.
            session.SetKey(command.key, command.on);
            return {};
        case ScriptCommandKind::Touch:
            TakeFinger();
            session.TouchScreen(command.phase, command.x, command.y);
            scriptFingerDown = command.phase == TouchPhase::Began || command.phase == TouchPhase::Moved ||
                               command.phase == TouchPhase::Stationary;
            return {};
        case ScriptCommandKind::Scroll:
            session.Scroll(static_cast<float>(command.number));
            return {};
        case ScriptCommandKind::Slider:
            session.SetSlider(command.name, static_cast<float>(command.number));
            return {};
        case ScriptCommandKind::Toggle:
            TakeFinger();
            session.SetToggle(command.name, command.on);
            scriptFingerDown = false;
            return {};
        case ScriptCommandKind::Select:
            TakeFinger();
            session.SelectOption(command.name, static_cast<int>(command.count));
            scriptFingerDown = false;
            return {};
        case ScriptCommandKind::Autopilot:
            SetAutopilot(command.on);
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
            if (scene.FindIncludingInactive(command.name) == nullptr) {
                return Failed(DriveResult::BAD_INPUT,
                              "no object named " + Quoted(command.name) + " in " + scene.Name());
            }
            const bool active = scene.Find(command.name) != nullptr;
            const bool wanted = command.kind == ScriptCommandKind::ExpectActive;
            if (active == wanted) return {};
            return Failed(DriveResult::EXPECTATION_FAILED,
                          Quoted(command.name) + " is " + (active ? "active" : "inactive") + " in " + scene.Name());
        }
        case ScriptCommandKind::ExpectText: {
            const std::string seen = session.LabelText(command.name);
            if (seen == command.text) return {};
            return Failed(DriveResult::EXPECTATION_FAILED,
                          Quoted(command.name) + " shows " + Quoted(seen) + ", expected " + Quoted(command.text));
        }
        case ScriptCommandKind::Shot:
            if (!shotTaker) {
                if (!shotSkipLogged) Log("shot: a headless run has no window to take a picture of; shots are skipped");
                shotSkipLogged = true;
                return {};
            }
            if (shotTaker(session.GetEngine(), command.text)) return {};
            return Failed(DriveResult::BAD_INPUT, "cannot write the picture " + Quoted(command.text));
    }
    return Failed(DriveResult::BAD_INPUT, "is not a command");
}

}  // namespace cornered
