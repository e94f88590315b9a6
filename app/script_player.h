// Plays a script (app/script.h) on a game driver one frame at a time, so a front end that
// must hand control back every frame (the browser) runs it as the headless runner does:
// the same commands on the same frames. A command that waits (wait, frames, wait-scene,
// wait-widget) keeps its place across calls; the others run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/script.h"

namespace cornered {

class ScriptPlayer {
public:
    // `scriptName` prefixes the messages ("FILE:LINE: ...").
    ScriptPlayer(GameDriver& driver, std::vector<ScriptCommand> commands, std::string scriptName);

    // Runs the script up to the end of its next frame, or to its end. Answers whether it
    // still runs. It ends at the first failure, when the game quits or when a scene fails
    // to load.
    bool StepFrame();
    bool Running() const { return !result.has_value(); }
    // The outcome once it has ended.
    const std::optional<DriveResult>& Result() const { return result; }

private:
    // The next piece of work: starts a command or runs one frame of the one that waits.
    void Advance();
    // A command's outcome once it is over; nothing while it still waits. A waiting command
    // runs at most one frame a call.
    std::optional<DriveResult> Start(const ScriptCommand& command);
    std::optional<DriveResult> Continue(const ScriptCommand& command);
    // Whether the waiting command is over before its next frame.
    std::optional<DriveResult> WaitOver(const ScriptCommand& command);
    // The commands that run at once.
    DriveResult Apply(const ScriptCommand& command);
    DriveResult TimedOut(const ScriptCommand& command);
    void Finish(DriveResult outcome) { result = std::move(outcome); }

    GameDriver& driver;
    std::vector<ScriptCommand> commands;
    std::string scriptName;
    size_t position = 0;    // the command under way or next to start
    bool waiting = false;   // the command at `position` has started and waits
    double waitEnd = 0;     // game time at which a timed wait ends
    int64_t framesRun = 0;  // by the waiting command
    std::optional<DriveResult> result;
};

}  // namespace cornered
