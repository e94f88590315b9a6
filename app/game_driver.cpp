/*
 * Advances a session one frame at a time, with the autopilot or without, until a condition holds,
 * the time is up or the run has stopped. The loops here go through StepFrame and ask Stopped,
 * which combines a recorded load failure with the game's wish to quit.
 */
#include "app/game_driver.h"

#include "app/script_player.h"
#include "platform/headless/headless_session.h"
#include "platform/log.h"

namespace cornered {

GameDriver::GameDriver(HeadlessSession& headlessSession, std::optional<uint64_t> autopilotSeed)
    : session(headlessSession), autopilot(autopilotSeed) {}

SceneLoadFailureHandler GameDriver::StopOnLoadFailure() {
    return [this](const std::string& message) {
        // Keeps the first failure; later ones do not replace it.
        if (!loadFailure) loadFailure = message;
    };
}

bool GameDriver::Stopped() const { return loadFailure.has_value() || session.System().quitRequested; }

void GameDriver::SetAutopilot(bool on) {
    // Once off, the autopilot is no longer stepped, so a press it still held would stay down.
    if (!on) autopilot.LiftFinger(session);
    autopilotOn = on;
}

void GameDriver::StepFrame() {
    if (autopilotOn && !scriptFingerDown) {
        autopilot.Step(session);
    } else {
        session.RunFrames(1);
    }
}

bool GameDriver::RunUntil(const std::function<bool()>& done, double seconds) {
    const Clock& clock = session.GetEngine().GetClock();
    // The small slack absorbs rounding: if ten 0.1 s frames add up to 0.9999999999999999, a 1 s
    // run does not take an eleventh.
    const double end = clock.RealTimePrecise() + seconds - 1e-9;
    while (!Stopped() && clock.RealTimePrecise() < end) {
        StepFrame();
        if (done()) return true;
    }
    return false;
}

DriveResult GameDriver::RunFor(double seconds) {
    const Clock& clock = session.GetEngine().GetClock();
    const double end = clock.RealTimePrecise() + seconds - 1e-9;
    // As the session's own Wait: at least one frame, then until the time has passed.
    if (!Stopped()) {
        do {
            StepFrame();
        } while (!Stopped() && clock.RealTimePrecise() < end);
    }
    // A quit is no failure and gives the default OK result.
    if (loadFailure) return {DriveResult::BAD_INPUT, *loadFailure};
    return {};
}

DriveResult GameDriver::RunScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    ScriptPlayer player(*this, commands, scriptName);
    while (player.StepFrame()) {
    }
    return *player.Result();
}

void GameDriver::TakeFinger() { autopilot.LiftFinger(session); }

bool GameDriver::TakeShot(const std::string& file) {
    if (shotTaker) return shotTaker(session.GetEngine(), file);
    if (!shotSkipLogged) Log("shot: a headless run has no window to take a picture of; shots are skipped");
    shotSkipLogged = true;
    return true;
}

}  // namespace cornered
