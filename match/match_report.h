// The match report: one analytics event per match, with the level, the outcome, the chase
// time, the aids used and the player's stored choices, read from the store when it is sent.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/analytics_client.h"
#include "platform/vec3.h"

namespace cornered {

class SceneObject;
class SettingsStore;

// What the match itself knows at the moment of the report.
struct MatchFacts {
    int32_t gameStatus = 0;
    float chaseTime = 0.0f;
    int32_t speedUpCount = 0;
    int32_t slowDownCount = 0;
    // The level the scene was loaded for, which a win has moved the stored one past.
    int32_t playedLevel = 0;
    // Where the escaper that got away stood, when one did.
    std::optional<Vec3> escapePosition;
    std::vector<SceneObject*> escapers;
};

AnalyticsParameters BuildMatchReport(const SettingsStore& settings, const MatchFacts& facts);

}  // namespace cornered
