// A headless game for match-controller tests: every chase scene "ChaseScene_Level1" to
// "ChaseScene_Level15" is a small scene with the controller on "GameManager" and every
// object and widget it is wired to, the buttons, slider and toggle bound to its handlers as
// a scene would bind them. "MainMenuScene" and "LevelsScene" are empty.
//
// The chaser carries a ChaserScript and the escapers, when asked for, an EscaperScript;
// their objects stay inactive so that only the controller runs (the controller reaches
// both scripts whether their objects are active or not). Without scripted escapers the
// escapers are plain active objects, which is all the match report looks at.
#pragma once

#include <optional>
#include <string>

#include "match/game_manager_script.h"
#include "platform/headless/headless_session.h"

namespace cornered::testing {

struct MatchSceneOptions {
    int escaperCount = 1;
    bool scriptedEscapers = false;
    bool withHints = true;
};

class MatchTestGame {
public:
    static constexpr double FRAME_TIME = 0.125;  // exact in binary, so timings add up exactly

    explicit MatchTestGame(MatchSceneOptions options = {}, std::optional<uint64_t> seed = 7);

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
