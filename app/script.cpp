/*
 * Turns the text of a script into a list of commands, or into one message about the first bad
 * line. ParseScript cuts the text into lines, looks the first word of a line up in CommandWords
 * and hands the rest to a CommandReader, which fills the command's fields by its kind. Words are
 * views into the script text, and what a command or a message keeps is copied, so the text has to
 * stay alive only until ParseScript returns.
 */
#include "app/script.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "platform/message_text.h"
#include "platform/number_text.h"

namespace cornered {
namespace {

constexpr std::string_view BLANKS = " \t";

// What a message quotes of a bad word: `"WORD"`, cut short.
std::string QuotedWord(std::string_view word) { return "\"" + ShortForMessage(word) + "\""; }

// ` (found "WORD")`, or nothing when the word is missing.
std::string Found(std::string_view word) { return word.empty() ? "" : " (found " + QuotedWord(word) + ")"; }

// A cursor over one line that shrinks from the front as words are taken. It holds only a view, so
// a copy moves on without changing the original.
struct Line {
    std::string_view rest;  // after the command word

    // The next blank-separated word, or an empty view at the end.
    std::string_view NextWord() {
        const size_t start = rest.find_first_not_of(BLANKS);
        if (start == std::string_view::npos) {
            rest = {};
            return {};
        }
        // With `rest` as "  wait 5" the two leading blanks go, "wait" is answered and " 5" stays
        // for the next call.
        rest.remove_prefix(start);
        const size_t end = rest.find_first_of(BLANKS);
        const std::string_view word = rest.substr(0, end);
        // substr reads npos as "up to the end", but remove_prefix with more than the size is
        // undefined, so the last word of a line removes exactly what is left.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        return word;
    }

    // What follows the blanks after the last word taken.
    std::string_view Remainder() const {
        // `rest` stays as it is, and blanks inside the text survive: once NextWord has taken
        // "Title" from "Title Game  over", this answers "Game  over" with both inner blanks.
        const size_t start = rest.find_first_not_of(BLANKS);
        return start == std::string_view::npos ? std::string_view{} : rest.substr(start);
    }
};

// The match is exact, so with "on" and "off" the word "On" answers nothing; neither does an empty
// word, which lets a caller treat a missing argument like a wrong one.
std::optional<bool> ParseSwitch(std::string_view word, std::string_view onWord, std::string_view offWord) {
    if (word == onWord) return true;
    if (word == offWord) return false;
    return std::nullopt;
}

std::optional<Key> ParseKey(std::string_view word) {
    // Built on the first call; its views point at string literals, which live as long as the
    // program.
    static const std::map<std::string_view, Key> KEYS = {
        {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down}, {"Escape", Key::Escape}};
    const auto found = KEYS.find(word);
    if (found == KEYS.end()) return std::nullopt;
    return found->second;
}

std::optional<TouchPhase> ParsePhase(std::string_view word) {
    static const std::map<std::string_view, TouchPhase> PHASES = {{"began", TouchPhase::Began},
                                                                  {"moved", TouchPhase::Moved},
                                                                  {"stationary", TouchPhase::Stationary},
                                                                  {"ended", TouchPhase::Ended},
                                                                  {"cancelled", TouchPhase::Cancelled}};
    const auto found = PHASES.find(word);
    if (found == PHASES.end()) return std::nullopt;
    return found->second;
}

// A new command needs its enumerator, an entry here and a case in CommandReader::Read.
const std::map<std::string_view, ScriptCommandKind>& CommandWords() {
    static const std::map<std::string_view, ScriptCommandKind> WORDS = {
        {"wait", ScriptCommandKind::Wait},
        {"wait-scene", ScriptCommandKind::WaitScene},
        {"wait-widget", ScriptCommandKind::WaitWidget},
        {"frames", ScriptCommandKind::Frames},
        {"frame-time", ScriptCommandKind::FrameTime},
        {"click", ScriptCommandKind::Click},
        {"press", ScriptCommandKind::Press},
        {"release", ScriptCommandKind::Release},
        {"key", ScriptCommandKind::Key},
        {"touch", ScriptCommandKind::Touch},
        {"scroll", ScriptCommandKind::Scroll},
        {"slider", ScriptCommandKind::Slider},
        {"toggle", ScriptCommandKind::Toggle},
        {"select", ScriptCommandKind::Select},
        {"autopilot", ScriptCommandKind::Autopilot},
        {"expect-scene", ScriptCommandKind::ExpectScene},
        {"expect-active", ScriptCommandKind::ExpectActive},
        {"expect-inactive", ScriptCommandKind::ExpectInactive},
        {"expect-text", ScriptCommandKind::ExpectText},
        {"shot", ScriptCommandKind::Shot},
    };
    return WORDS;
}

// Reads the arguments of one command; the first problem is kept.
class CommandReader {
public:
    CommandReader(std::string_view commandWord, Line arguments) : word(commandWord), line(arguments) {}

    const std::string& Problem() const { return problem; }

    // Arguments are read from left to right and && stops at the first that fails, since each read
    // moves the line on. End, where it is used, comes last to refuse leftovers. On false the
    // command may be half filled and must be dropped; Problem then says why.
    bool Read(ScriptCommand& command) {
        switch (command.kind) {
            case ScriptCommandKind::Wait:
                return Seconds(command.number, 0.0, ScriptCommand::MAX_WAIT_SECONDS, false) && End();
            case ScriptCommandKind::WaitScene:
            case ScriptCommandKind::WaitWidget:
                // `wait-scene Menu 90000` fails here with "needs TIMEOUT seconds from 0 to 86400"
                // and the word found.
                return Name(command.name) &&
                       Seconds(command.number, 0.0, ScriptCommand::MAX_WAIT_SECONDS, false, "TIMEOUT seconds") && End();
            case ScriptCommandKind::Frames:
                return Count(command.count, 0, ScriptCommand::MAX_FRAMES, "N (a whole number of frames)") && End();
            case ScriptCommandKind::FrameTime:
                return Seconds(command.number, ScriptCommand::MIN_FRAME_TIME, ScriptCommand::MAX_FRAME_TIME, false) &&
                       End();
            case ScriptCommandKind::Click:
            case ScriptCommandKind::Press:
            case ScriptCommandKind::Release:
            case ScriptCommandKind::ExpectScene:
            case ScriptCommandKind::ExpectActive:
            case ScriptCommandKind::ExpectInactive:
                return Name(command.name) && End();
            case ScriptCommandKind::Key:
                return KeyArguments(command) && End();
            case ScriptCommandKind::Touch:
                return TouchArguments(command) && End();
            case ScriptCommandKind::Scroll:
                return Number(command.number, "DY (a number)") && End();
            case ScriptCommandKind::Slider:
                return Name(command.name) && Number(command.number, "VALUE (a number)") && End();
            case ScriptCommandKind::Toggle:
                return Name(command.name) && Switch(command.on, "on", "off") && End();
            case ScriptCommandKind::Select:
                // The upper bound keeps the index within int32_t although `count` is an int64_t.
                return Name(command.name) &&
                       Count(command.count, 0, std::numeric_limits<int32_t>::max(), "INDEX (a whole number from 0)") &&
                       End();
            case ScriptCommandKind::Autopilot:
                return Switch(command.on, "on", "off") && End();
            case ScriptCommandKind::ExpectText:
                if (!Name(command.name)) return false;
                // The text may hold blanks, so it is taken in one piece and End is not asked. It
                // may also be empty: `expect-text Title` is a valid command.
                command.text = std::string(line.Remainder());
                return true;
            case ScriptCommandKind::Shot:
                // A file name may hold blanks too, but unlike the expected text it must not be
                // empty.
                command.text = std::string(line.Remainder());
                return !command.text.empty() || Fail("needs a FILE");
        }
        // Reached only by a kind that has no case above. The switch has no default, so a compiler
        // can warn about a forgotten enumerator.
        return Fail("is not a command");
    }

private:
    // Answers false so that callers can return it directly. The first problem wins and is prefixed
    // with the command word: "needs a NAME" becomes "click needs a NAME".
    bool Fail(const std::string& what) {
        if (problem.empty()) problem = std::string(word) + " " + what;
        return false;
    }

    // For `frames 5 6` the count takes "5" and this finds "6", so the line is refused instead of
    // the extra word being dropped silently.
    bool End() {
        const std::string_view extra = line.NextWord();
        return extra.empty() || Fail("takes no more arguments" + Found(extra));
    }

    bool Name(std::string& out) {
        const std::string_view name = line.NextWord();
        if (name.empty()) return Fail("needs a NAME");
        out = std::string(name);
        return true;
    }

    // Checks no range: scroll, slider and the touch position take whatever ParseDecimalNumber
    // accepts. `out` is written only on success.
    bool Number(double& out, const char* what) {
        const std::string_view text = line.NextWord();
        const std::optional<double> value = ParseDecimalNumber(text);
        if (!value) return Fail("needs " + std::string(what) + Found(text));
        out = *value;
        return true;
    }

    bool Seconds(double& out, double min, double max, bool aboveMin, const char* what = "SECONDS") {
        const std::string_view text = line.NextWord();
        const std::optional<double> value = ParseDecimalNumber(text);
        // With aboveMin false both limits are valid values, so wait takes 0 as well as 86400.
        // Asking whether the value is inside the range, not outside it, also refuses a NaN, for
        // which these comparisons are false.
        const bool inRange = value && (aboveMin ? *value > min : *value >= min) && *value <= max;
        if (!inRange) {
            const std::string range = (aboveMin ? "above " : "from ") + ShortNumber(min) + " to " + ShortNumber(max);
            return Fail("needs " + std::string(what) + " " + range + Found(text));
        }
        out = *value;
        return true;
    }

    // Both limits are valid values. The message does not print them, so `what` has to tell the
    // reader what is wanted.
    bool Count(int64_t& out, int64_t min, int64_t max, const char* what) {
        const std::string_view text = line.NextWord();
        const std::optional<int64_t> value = ParseWholeNumber<int64_t>(text);
        if (!value || *value < min || *value > max) {
            return Fail("needs " + std::string(what) + Found(text));
        }
        out = *value;
        return true;
    }

    bool Switch(bool& out, std::string_view onWord, std::string_view offWord) {
        const std::string_view text = line.NextWord();
        const std::optional<bool> value = ParseSwitch(text, onWord, offWord);
        if (!value) {
            return Fail("needs " + std::string(onWord) + " or " + std::string(offWord) + Found(text));
        }
        out = *value;
        return true;
    }

    bool KeyArguments(ScriptCommand& command) {
        const std::string_view keyText = line.NextWord();
        const std::optional<Key> key = ParseKey(keyText);
        if (!key) return Fail("needs Left, Right, Up, Down or Escape (found " + QuotedWord(keyText) + ")");
        command.key = *key;
        // "down" sets `on` to true and "up" sets it to false.
        return Switch(command.on, "down", "up");
    }

    bool TouchArguments(ScriptCommand& command) {
        const std::string_view phaseText = line.NextWord();
        const std::optional<TouchPhase> phase = ParsePhase(phaseText);
        if (!phase) {
            return Fail("needs began, moved, stationary, ended or cancelled (found " + QuotedWord(phaseText) + ")");
        }
        command.phase = *phase;
        double x = 0;
        double y = 0;
        if (!Number(x, "X Y (pixels from the bottom left)") || !Number(y, "X Y (pixels from the bottom left)"))
            return false;
        // Narrowed only after both numbers were read, because the command holds its position as
        // floats.
        command.x = static_cast<float>(x);
        command.y = static_cast<float>(y);
        return true;
    }

    static std::string ShortNumber(double value) {
        char text[32] = {};
        // %g drops trailing zeros, so the limits read as "0.0001", "1" and "86400" in a message.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    std::string_view word;
    Line line;
    std::string problem;
};

}  // namespace

ParsedScript ParseScript(std::string_view text, std::string_view fileName) {
    ParsedScript script;
    // Blank lines and comments are counted as well, so the number in a message matches the one an
    // editor shows.
    int lineNumber = 0;
    size_t position = 0;
    while (position < text.size()) {
        ++lineNumber;
        // A last line without '\n' makes find answer npos, which min turns into the size;
        // `position` then passes the end and the loop stops. For "wait 1\nshot a" (13 characters)
        // lineEnd is 6 and then 13, and position 7 and then 14.
        const size_t lineEnd = std::min(text.find('\n', position), text.size());
        std::string_view content = text.substr(position, lineEnd - position);
        position = lineEnd + 1;
        // '\r' is trimmed for files with Windows line ends; otherwise it would stick to the last
        // word, and "on\r" is not "on".
        const size_t last = content.find_last_not_of(" \t\r");
        content = last == std::string_view::npos ? std::string_view{} : content.substr(0, last + 1);

        Line line{content};
        const std::string_view word = line.NextWord();
        // '#' opens a comment only at the start of a line's first word: `click Play # go` is
        // refused, since End finds "#".
        if (word.empty() || word.front() == '#') continue;
        const auto found = CommandWords().find(word);
        ScriptCommand command;
        command.line = lineNumber;
        std::string problem;
        if (found == CommandWords().end()) {
            problem = "unknown command " + QuotedWord(word);
        } else {
            command.kind = found->second;
            // The reader gets its own copy of the line, already past the command word.
            CommandReader reader(word, line);
            if (!reader.Read(command)) problem = reader.Problem();
        }
        if (!problem.empty()) {
            // An error leaves no commands behind, so a caller cannot run the part before the bad
            // line by mistake.
            script.commands.clear();
            script.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace cornered
