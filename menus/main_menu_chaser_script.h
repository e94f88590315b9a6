// The computer-steered chaser of the demo chase behind the main menu. It drives the whole
// demo: it places both characters from a random start record, plans a breadth-first path
// toward the escaper at every grid position (shown with floor segments), ends the chase on
// a catch or an escape, and restarts from a new record a little later, for as long as the
// menu is shown. It shares nothing with the chase scenes' maps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_model.h"
#include "menus/demo_chase_common.h"
#include "platform/component.h"
#include "platform/random.h"
#include "platform/vec3.h"

namespace cornered {

class MainMenuEscaperScript;
class SceneObject;

class MainMenuChaserScript : public ClonableComponent<MainMenuChaserScript, Behaviour> {
public:
    // Seconds of real time between the end of a chase and the restart.
    static constexpr float RESET_INTERVAL = 2.0f;
    static constexpr size_t PATH_HIGHLIGHT_SLOT_COUNT = 100;
    static constexpr size_t START_RECORD_COUNT = 6;

    // Scene wiring.
    SceneObject* escaper = nullptr;  // carries the MainMenuEscaperScript
    std::vector<SceneObject*> obstacles;
    std::vector<SceneObject*> characters;
    SceneObject* redGlowDisc = nullptr;
    SceneObject* pathHighlightSegment = nullptr;

    void Start() override;
    void Update() override;

    // Places the chaser and makes it ready to run.
    void Reset(const Vec3& position, float speed);
    // Ends the chase from outside; the restart follows after RESET_INTERVAL.
    void Stop();
    void UpdateRedGlow();

    // Read by tests and the scene.
    bool IsStopped() const { return stop; }
    float Speed() const { return speed; }
    SceneObject* Character() const { return character; }
    // The demo start records: chaser position text, chaser speed, escaper position text and
    // escaper speed, separated by COLON.
    static const std::array<const char*, START_RECORD_COUNT>& StartRecords() { return initDataList; }

private:
    // Each start layout twice: once with the faster chaser, once with the faster escaper.
    static constexpr std::array<const char*, START_RECORD_COUNT> initDataList = {
        "-400,-25,900:5:400,-25,900:8", "-400,-25,700:7:200,-25,600:5", "-300,-25,300:7:100,-25,700:5",
        "-400,-25,900:8:400,-25,900:5", "-400,-25,700:5:200,-25,600:7", "-300,-25,300:5:100,-25,700:7"};

    void RestartFromRandomRecord();
    // True when the chase ended in this frame.
    bool EndChaseIfOver(const Vec3& chaserPosition, const Vec3& escaperPosition);
    void Run(const Vec3& chaserPosition, const Vec3& escaperPosition);
    Vec3 GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition);
    Vec3 GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition);
    void UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition);
    void HighlightPath(const std::vector<Vec3>& path);
    MainMenuEscaperScript* DemoEscaper() const;

    SceneObject* character = nullptr;
    Vec3 bestMove;
    Vec3 nextPositionToReach;
    const Vec3 destination = DemoChase::EXIT;
    BoardModel board;
    const float closenessDistance = 10.0f;
    const int32_t resolutionFactor = 5;
    float speed = 0.0f;
    bool stop = false;
    float stopTime = 0.0f;
    std::optional<Random> random;
    std::vector<SceneObject*> pathHighlightSegments;
};

}  // namespace cornered
