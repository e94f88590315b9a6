// The headless runner's script language: one command a line, blank lines and lines starting
// with '#' ignored, trailing blanks dropped. The commands (README, "Headless runner"):
//
//   wait SECONDS           frames N               frame-time SECONDS
//   wait-scene NAME TIMEOUT                       wait-widget NAME TIMEOUT
//   click NAME             press NAME             release NAME
//   key Left|Right|Up|Down|Escape down|up
//   touch began|moved|stationary|ended|cancelled X Y
//   scroll DY              slider NAME VALUE      toggle NAME on|off
//   select NAME INDEX      autopilot on|off
//   expect-scene NAME      expect-active NAME     expect-inactive NAME
//   expect-text NAME TEXT  (TEXT is the rest of the line)
//   shot FILE              (a PNG of the frame, in a window; FILE is the rest of the line)
//
// The whole script is read before anything runs, so a typo on the last line stops the run
// before the first frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace cornered {

enum class ScriptCommandKind {
    Wait,
    WaitScene,
    WaitWidget,
    Frames,
    FrameTime,
    Click,
    Press,
    Release,
    Key,
    Touch,
    Scroll,
    Slider,
    Toggle,
    Select,
    Autopilot,
    ExpectScene,
    ExpectActive,
    ExpectInactive,
    ExpectText,
    Shot,
};

struct ScriptCommand {
    static constexpr double MAX_WAIT_SECONDS = 86400.0;
    static constexpr int64_t MAX_FRAMES = 100'000'000;
    // Below the least frame time a run of minutes would take billions of frames.
    static constexpr double MIN_FRAME_TIME = 1e-4;
    static constexpr double MAX_FRAME_TIME = 1.0;

    int line = 0;
    ScriptCommandKind kind = ScriptCommandKind::Wait;
    std::string name;   // widget or scene name
    std::string text;   // expect-text: the expected text; shot: the file
    double number = 0;  // seconds (wait-scene, wait-widget: the time-out), slider value, scroll delta
    int64_t count = 0;  // frames, option index
    bool on = false;    // key down, toggle on, autopilot on
    Key key = Key::Left;
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: problem", empty when the script was read
};

ParsedScript ParseScript(std::string_view text, std::string_view fileName);

}  // namespace cornered
