// A headless game for match-controller tests on the real chase scenes "ChaseScene_Level1"
// to "ChaseScene_Level15", built from the source resource folder; "MainMenuScene" and
// "LevelsScene" are empty. The levels decide the escapers (levels 1 to 5 have one, the
// others two) and the hints (levels 1 to 3).
//
// Once a chase scene is built its chaser and escapers are made inactive, so that only the
// controller runs (it reaches their scripts whether their objects are active or not). The
// match report reads an inactive escaper of two as caught: a test about that brings the
// escapers back on the board right before the match ends.
#pragma once

#include <optional>
#include <string>

#include "match/game_manager_script.h"
#include "platform/headless/headless_session.h"

namespace cornered::testing {

class MatchTestGame {
public:
    static constexpr double FRAME_TIME = 0.125;  // exact in binary, so timings add up exactly

    explicit MatchTestGame(std::optional<uint64_t> seed = 7);

    HeadlessSession& Session() { return session; }
    SettingsStore& Settings() { return session.GetEngine().Settings(); }
    GameManagerScript& Controller();
    std::string SceneName() { return session.CurrentScene().Name(); }
    float RealTime() { return session.GetEngine().GetClock().RealTime(); }
    SceneObject& Object(const std::string& name);

    // Settings a match sees once the main menu has run, outside the tutorial: level 3 of 3,
    // the connectivity gate open.
    void StoreAfterMainMenu(int32_t selectedLevel = 3, int32_t maxUnlockedLevel = 3);

    // Loads the chase scene of the level and runs its first frame (the set-ups).
    void LoadLevel(int32_t level);
    // The primary escaper's call once the map is ready, then frames until play begins.
    void StartAndPlay();
    // Frames until the controller's status is `status` (at most `maxSeconds`).
    void RunUntilStatus(int32_t status, double maxSeconds = 20.0);

private:
    HeadlessSession session;
};

}  // namespace cornered::testing
