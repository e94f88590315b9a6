/*
 * Reads match reports in two layers. ReadMatchRecords cuts the text into lines, picks out the
 * chase-level events and turns their parameters into name and value texts; ReadMatchReport checks
 * those texts and builds one MatchRecord or says why it cannot. The small readers return an empty
 * optional for bad input, which their callers turn into a message. A bad line adds to a counter
 * and the reading goes on with the next one.
 */
#include "design/match_record.h"

#include <cmath>
#include <cstdlib>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "platform/json_fields.h"
#include "platform/message_text.h"
#include "platform/number_text.h"

namespace cornered {
namespace {

// Longer than any match: a chase time beyond it is not a real one.
constexpr double MAX_CHASE_TIME = 86400.0;
// The limit itself is still accepted, one more is refused.
constexpr int32_t MAX_AID_COUNT = 1'000'000;
// Position texts are in tenths of world units.
constexpr float POSITION_TEXT_UNITS = 10.0f;

// The first parameter of that name wins if it occurs twice. The pointer leads into `parameters`,
// so it is good only while that list lives unchanged.
const std::string* Find(const AnalyticsParameters& parameters, std::string_view name) {
    for (const auto& [parameterName, value] : parameters) {
        if (parameterName == name) return &value;
    }
    return nullptr;
}

// A float text of the report, with "." or "," (the device's separator) as the point.
std::optional<double> ReadDecimal(std::string_view text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    // strtod needs a text that ends in a zero character, which a string_view does not promise.
    std::string copy(text);
    for (char& c : copy) {
        if (c == ',') c = '.';
        // Letters other than e and E are refused because strtod would also read "nan", "inf" and
        // hexadecimal numbers; leading spaces, which it would skip, are refused too.
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!allowed) return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The whole text must be used up: "12,5" has become "12.5" and passes, while "1,234.5" has
    // become "1.234.5", stops at the second point and fails. An overflow such as "1e999" gives
    // infinity and is refused here.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "X,Y,Z" in tenths of world units.
std::optional<Vec3> ReadPositionText(std::string_view text) {
    float parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The first two numbers must end in a comma; the third takes all that is left, so surplus
        // text reaches ParseWholeNumber instead of being dropped. "125,-25,400" gives 12.5, -2.5,
        // 40.
        const size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        const auto value = ParseWholeNumber<int32_t>(text.substr(0, comma));
        if (!value) return std::nullopt;
        parts[i] = static_cast<float>(*value) / POSITION_TEXT_UNITS;
        text = i < 2 ? text.substr(comma + 1) : std::string_view();
    }
    return Vec3{parts[0], parts[1], parts[2]};
}

std::string Quoted(std::string_view text) { return "\"" + ShortForMessage(text) + "\""; }

// Reports from before the played level was sent give only the selected level, which a win
// has already advanced (to at most the last level; a win of the tutorial keeps level 1).
std::optional<int32_t> InferredLevel(MatchEnd end, int32_t selected) {
    // Lost and left matches do not move the selection, so the selected level is the one played. A
    // win reported with level 5 selected was played on level 4.
    if (end != MatchEnd::Won || selected == 1) return selected;
    // A win of the last level and a win of the one before it both leave the last level selected,
    // so the two cannot be told apart.
    if (selected == Constants::MAX_LEVEL) return std::nullopt;
    return selected - 1;
}

}  // namespace

// Checks the values one after the other and stops at the first problem. The status has to come
// first, because the inferred level and the use of the escape position depend on how the match
// ended. The record is built apart and put into the result only at the end, so a failure never
// hands out a half-filled one.
MatchReportRead ReadMatchReport(const AnalyticsParameters& parameters) {
    MatchReportRead read;
    const auto fail = [&](std::string_view name, const std::string& problem) {
        read.problem = "\"" + std::string(name) + "\" " + problem;
        return read;
    };
    const auto required = [&](const char* name) -> const std::string* { return Find(parameters, name); };

    const std::string* status = required(AnalyticsConstants::GAME_STATUS);
    if (status == nullptr) return fail(AnalyticsConstants::GAME_STATUS, "is missing");
    MatchRecord record;
    if (*status == AnalyticsConstants::GAME_WON) {
        record.end = MatchEnd::Won;
    } else if (*status == AnalyticsConstants::GAME_LOST) {
        record.end = MatchEnd::Lost;
    } else if (*status == AnalyticsConstants::GAME_PAUSED) {
        record.end = MatchEnd::Left;
    } else {
        return fail(AnalyticsConstants::GAME_STATUS, "is no end of a match (found " + Quoted(*status) + ")");
    }

    const std::string* chaseTime = required(AnalyticsConstants::CHASE_TIME);
    if (chaseTime == nullptr) return fail(AnalyticsConstants::CHASE_TIME, "is missing");
    const auto seconds = ReadDecimal(*chaseTime);
    if (!seconds || *seconds < 0.0 || *seconds > MAX_CHASE_TIME) {
        return fail(AnalyticsConstants::CHASE_TIME, "is no chase time (found " + Quoted(*chaseTime) + ")");
    }
    record.chaseTime = static_cast<float>(*seconds);

    // Each name is paired with the field it fills, so both counts go through the same checks.
    for (const auto& [name, into] : {std::pair{AnalyticsConstants::SPEED_UP_COUNT, &record.speedUps},
                                     std::pair{AnalyticsConstants::SLOW_DOWN_COUNT, &record.slowDowns}}) {
        const std::string* text = required(name);
        if (text == nullptr) return fail(name, "is missing");
        const auto count = ParseWholeNumber<int32_t>(*text);
        if (!count || *count < 0 || *count > MAX_AID_COUNT) {
            return fail(name, "is no count (found " + Quoted(*text) + ")");
        }
        *into = *count;
    }

    // The played level is preferred when it was sent. If it is present but bad, the report fails;
    // there is no falling back to the selected level.
    if (const std::string* played = Find(parameters, AnalyticsConstants::PLAYED_LEVEL)) {
        const auto level = ParseWholeNumber<int32_t>(*played);
        if (!level || !StoredProgress::IsLevel(*level)) {
            return fail(AnalyticsConstants::PLAYED_LEVEL, "is no level (found " + Quoted(*played) + ")");
        }
        record.level = *level;
    } else {
        const std::string* selected = required(AnalyticsConstants::SELECTED_LEVEL);
        if (selected == nullptr) return fail(AnalyticsConstants::SELECTED_LEVEL, "is missing");
        const auto level = ParseWholeNumber<int32_t>(*selected);
        if (!level || !StoredProgress::IsLevel(*level)) {
            return fail(AnalyticsConstants::SELECTED_LEVEL, "is no level (found " + Quoted(*selected) + ")");
        }
        const auto inferred = InferredLevel(record.end, *level);
        if (!inferred) {
            // Set apart from the failures above so that ReadMatchRecords counts the report under
            // unclearLevels and not as damage.
            read.levelUnclear = true;
            read.problem = "a win reported as level 15 without the level played";
            return read;
        }
        record.level = *inferred;
    }

    const std::string* escape = Find(parameters, AnalyticsConstants::ESCAPE_POSITION);
    // An empty text means that there is no position and is not an error.
    if (escape != nullptr && !escape->empty()) {
        const auto position = ReadPositionText(*escape);
        if (!position) {
            return fail(AnalyticsConstants::ESCAPE_POSITION, "is no position (found " + Quoted(*escape) + ")");
        }
        // A malformed position fails the report whatever the end was, but a well-formed one is
        // kept only for a lost match.
        if (record.end == MatchEnd::Lost) record.escapePosition = position;
    }
    read.record = record;
    return read;
}

MatchRecordsRead ReadMatchRecords(std::string_view jsonLines) {
    MatchRecordsRead read;
    size_t lineNumber = 0;
    while (!jsonLines.empty()) {
        const size_t end = jsonLines.find('\n');
        const std::string_view line = jsonLines.substr(0, end);
        // The last line is read with or without a line break after it. A final line break leaves
        // an empty rest, so it does not produce an extra line.
        jsonLines = end == std::string_view::npos ? std::string_view() : jsonLines.substr(end + 1);
        ++lineNumber;
        // Blank lines are skipped after the counting, so the numbers in messages match the file.
        // "\r" is included for files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;

        const std::string where = "line " + std::to_string(lineNumber);
        const auto damaged = [&](const std::string& problem) {
            if (read.damagedLines++ == 0) read.firstDamage = where + ": " + problem;
        };
        JsonFieldReader reader(where);
        const auto event = reader.Parse(line);
        if (!event) {
            if (read.damagedLines++ == 0) read.firstDamage = reader.Error();  // names the line itself
            continue;
        }
        if (!event->is_object() || !event->contains("event") || !(*event)["event"].is_string()) {
            damaged("is no event (no \"event\" name)");
            continue;
        }
        // Other events are set aside before their parameters are looked at, so their shape cannot
        // count as damage.
        if ((*event)["event"].get_ref<const std::string&>() != AnalyticsConstants::CHASE_LEVEL_EVENT) {
            ++read.otherEvents;
            continue;
        }
        const auto parametersField = event->find("parameters");
        if (parametersField == event->end() || !parametersField->is_array()) {
            damaged("\"parameters\" is not a list");
            continue;
        }
        AnalyticsParameters parameters;
        bool shaped = true;
        for (const auto& parameter : *parametersField) {
            // Only an object may be searched by key; for anything else the end iterator fills the
            // place, and the is_object test below comes first so that it is never compared.
            const auto name = parameter.is_object() ? parameter.find("name") : parameter.end();
            const auto value = parameter.is_object() ? parameter.find("value") : parameter.end();
            if (!parameter.is_object() || name == parameter.end() || value == parameter.end() || !name->is_string() ||
                !value->is_string()) {
                // One misshapen parameter drops the whole line, not just that parameter.
                shaped = false;
                break;
            }
            parameters.emplace_back(name->get<std::string>(), value->get<std::string>());
        }
        if (!shaped) {
            damaged("a parameter is not a name and a text value");
            continue;
        }
        const MatchReportRead report = ReadMatchReport(parameters);
        if (report.record) {
            read.records.push_back(*report.record);
        } else if (report.levelUnclear) {
            ++read.unclearLevels;
        } else {
            damaged(report.problem);
        }
    }
    return read;
}

}  // namespace cornered
