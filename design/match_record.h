// Matches as the play report counts them, read from the game's match reports: the
// "ChaseLevelEvent" lines of analytics.jsonl (platform/file_analytics_client.h) or the
// parameters of one report. The file comes from players' devices, so every line is checked:
// a damaged line is skipped and counted, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics_client.h"
#include "platform/vec3.h"

namespace cornered {

enum class MatchEnd { Won, Lost, Left };  // Left: abandoned through the back dialog

struct MatchRecord {
    int32_t level = 0;
    MatchEnd end = MatchEnd::Lost;
    float chaseTime = 0.0f;
    int32_t speedUps = 0;
    int32_t slowDowns = 0;
    std::optional<Vec3> escapePosition;  // where the escaper of a lost match got away
};

struct MatchReportRead {
    std::optional<MatchRecord> record;
    // Why there is no record: a value that cannot be read, or (levelUnclear) a report from
    // before the played level was sent, of a win that may be of level 14 or of 15.
    std::string problem;
    bool levelUnclear = false;
};

// One match report's parameters.
MatchReportRead ReadMatchReport(const AnalyticsParameters& parameters);

struct MatchRecordsRead {
    std::vector<MatchRecord> records;
    size_t damagedLines = 0;   // not an event line, or a match report with a bad value
    size_t otherEvents = 0;    // events of other names, skipped
    size_t unclearLevels = 0;  // see MatchReportRead::levelUnclear
    std::string firstDamage;   // "line N: PROBLEM" of the first damaged line
};

// Every line of an analytics file; blank lines are skipped.
MatchRecordsRead ReadMatchRecords(std::string_view jsonLines);

}  // namespace cornered
